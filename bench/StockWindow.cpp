/*
 * Builds the window from plain Qt widgets in one pass over the layout table, creating one control
 * per row, placing it and filing it under its name. Later rows find their parent through that same
 * table of names, so a parent's row must come before those of its children. The widgets belong to
 * their Qt parents; the returned hash only points to them.
 */
#include "StockWindow.h"

#include "Fonts.h"
#include "Layout.h"
#include "quintaro/window/Scaling.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QWidget>

namespace {

// The fonts the window asks for, by the name of the family installed on the system.
QFont StockFont(FontRole role, int pixelHeight) {
    QFont font(QStringLiteral("Lato"));
    // The height comes in already scaled. A point size would be converted by the screen's
    // resolution once more.
    font.setPixelSize(pixelHeight);
    font.setBold(IsBold(role));
    return font;
}

} // namespace

QHash<QString, QWidget*> BuildStockWindow(QWidget& window) {
    // The table is given at 120 pixels per inch; the window is built at the screen's, as
    // Quintaro builds its own.
    const int dpi = qRound(QApplication::primaryScreen()->logicalDotsPerInch());
    // Fonts, control rectangles and the window's size all use this one target, which keeps them in
    // proportion.
    const int target = LayoutResolution(dpi);
    const auto s = [&](int value) { return ScaleValue(value, target, kDesignPixelsPerInch); };
    const auto fontOf = [&](FontRole role) { return StockFont(role, s(DesignPixelHeight(role))); };
    // Controls that get no font of their own below, such as the buttons, inherit this one.
    window.setFont(fontOf(FontRole::Window));

    QHash<QString, QWidget*> controls;
    QTabWidget* tabs = nullptr;
    for (const ControlRow& row : LayoutRows()) {
        // A name not filed yet yields null, and a widget created with a null parent would become a
        // separate top-level window.
        QWidget* parent = row.parent.empty() ? &window : controls.value(FromTable(row.parent));
        const QString text = FromTable(row.text);
        QWidget* control = nullptr;
        switch (row.kind) {
        case ControlKind::PageControl:
            // Remembered because the tab sheets are added to it directly, without using their
            // parent lookup; its row must precede theirs.
            tabs = new QTabWidget(parent);
            control = tabs;
            break;
        case ControlKind::TabSheet:
            // Created without a parent, since addTab takes the page over.
            control = new QWidget;
            tabs->addTab(control, text);
            break;
        case ControlKind::Label:
            control = new QLabel(text, parent);
            control->setFont(fontOf(row.font));
            if (row.font == FontRole::GreenCounter || row.font == FontRole::RedCounter) {
                QPalette palette = control->palette();
                palette.setColor(QPalette::WindowText,
                                 row.font == FontRole::GreenCounter ? clGreen : clRed);
                control->setPalette(palette);
            }
            break;
        case ControlKind::RadioGroup:
            control = new QGroupBox(text, parent);
            break;
        case ControlKind::RadioButton:
            control = new QRadioButton(text, parent);
            break;
        case ControlKind::Panel: {
            auto* panel = new QFrame(parent);
            panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
            control = panel;
            break;
        }
        case ControlKind::Button:
            control = new QPushButton(text, parent);
            break;
        case ControlKind::Edit:
            control = new QLineEdit(parent);
            control->setFont(fontOf(row.font));
            break;
        }
        control->setObjectName(FromTable(row.name));
        // The tab widget sizes its pages itself, so a rectangle set here would not last.
        if (row.kind != ControlKind::TabSheet) {
            control->setGeometry(RowRect(row, target));
        }
        controls.insert(control->objectName(), control);
    }
    // Controls sit at fixed rectangles with no Qt layout to move them, so the window must not be
    // resized.
    window.setFixedSize(s(kDesignClientWidth), s(kDesignClientHeight));
    return controls;
}
