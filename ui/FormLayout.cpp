// Builds the window from the layout table and rescales it when the resolution changes.

#include "Containers.h"
#include "Layout.h"
#include "Unit1.h"
#include "quintaro/window/Scaling.h"

#include <QScreen>
#include <QTabBar>
#include <QWindow>

#include <algorithm>
#include <array>
#include <vector>

namespace {

struct NamedClick {
    std::string_view name;
    ClickHandler handler;
};
struct NamedKeyPress {
    std::string_view name;
    KeyPressHandler handler;
};

// #handler turns the identifier itself into text, so CLICK(Button1Click) pairs "Button1Click" with
// &TForm1::Button1Click, and name and function cannot drift apart.
#define CLICK(handler)                                                                             \
    NamedClick { #handler, &TForm1::handler }
#define KEY_PRESS(handler)                                                                         \
    NamedKeyPress { #handler, &TForm1::handler }
// A handler missing here is not found by name, and BuildLayout then leaves its control's OnClick
// unset without a message.
const std::array kClickHandlers{
    CLICK(Button1Click),         CLICK(Button2Click),           CLICK(Button3Click),
    CLICK(Button4Click),         CLICK(Button5Click),           CLICK(Button6Click),
    CLICK(Button7Click),         CLICK(Button8Click),           CLICK(Button9Click),
    CLICK(Button10Click),        CLICK(Button11Click),          CLICK(Button12Click),
    CLICK(Button13Click),        CLICK(Button14Click),          CLICK(Button15Click),
    CLICK(RadioButtonClick),     CLICK(RadioButtonSubClick),    CLICK(RadioButtonMulClick),
    CLICK(RadioButtonDivClick),  CLICK(RadioButtonWurzelClick), CLICK(RadioButtonQuadClick),
    CLICK(RadioButtonPrimClick),
};
const std::array kKeyPressHandlers{
    KEY_PRESS(Edit1KeyPress), KEY_PRESS(Edit2KeyPress), KEY_PRESS(Edit3KeyPress),
    KEY_PRESS(Edit4KeyPress), KEY_PRESS(Edit5KeyPress), KEY_PRESS(Edit6KeyPress),
};
#undef KEY_PRESS
#undef CLICK

// Searches linearly and returns the first match. nullptr converts to the entries' member pointer
// type, so one template serves both tables; an empty name matches no entry and gives null.
template <class Named> auto HandlerNamed(const Named& handlers, std::string_view name) {
    const auto found = std::find_if(handlers.begin(), handlers.end(),
                                    [&](const auto& named) { return named.name == name; });
    return found != handlers.end() ? found->handler : nullptr;
}

struct TabStop {
    int order;
    QWidget* control;
    ControlKind kind;
};

} // namespace

ClickHandler ClickHandlerNamed(std::string_view name) { return HandlerNamed(kClickHandlers, name); }
KeyPressHandler KeyPressHandlerNamed(std::string_view name) {
    return HandlerNamed(kKeyPressHandlers, name);
}

// Walks the table once to make, place and register the controls, then derives the focus chain and
// the stacking of the labels from them. Each call makes new controls, so it belongs to the set-up
// of the form; later changes of resolution go through ChangeResolution.
void TForm1::BuildLayout(int pixelsPerInch) {
    const int target = LayoutResolution(pixelsPerInch);
    const auto s = [&](int value) { return ScaleValue(value, target, kDesignPixelsPerInch); };
    const auto fontOf = [&](FontRole role) { return MakeFont(role, s(DesignPixelHeight(role))); };
    // Set before the controls are made: those without a font of their own inherit it, while labels
    // and edits get theirs below.
    setFont(fontOf(FontRole::Window));

    std::vector<std::pair<QWidget*, TabStop>> stops;
    for (const ControlRow& row : LayoutRows()) {
        const QString name = FromTable(row.name);
        // A parent is found only if its row came earlier; value() gives null for an unknown name,
        // which the assertion reports in debug builds only.
        QWidget* parent = row.parent.empty() ? this : controls_.value(FromTable(row.parent));
        Q_ASSERT(parent != nullptr);
        const QRect rect = RowRect(row, target);
        QWidget* control = nullptr;
        switch (row.kind) {
        case ControlKind::PageControl:
            pageControl_ = new TPageControl(parent);
            control = pageControl_;
            break;
        case ControlKind::TabSheet: {
            // Made without a parent because addTab takes the page over. The tabs stand in the
            // order of the rows, and pageControl_ has to be set by now.
            auto* page = new TTabSheet(nullptr);
            pageControl_->addTab(page, FromTable(row.text));
            control = page;
            break;
        }
        case ControlKind::Label: {
            auto* label = new TLabel(FromTable(row.text), row.anchor, parent);
            label->setFont(fontOf(row.font));
            if (row.font == FontRole::GreenCounter || row.font == FontRole::RedCounter) {
                label->SetTextColor(row.font == FontRole::GreenCounter ? clGreen : clRed);
            }
            // A right-anchored label is placed by its right edge: Label9, with left 251 and width
            // 72, goes to the scaled 323.
            label->PlaceAt(s(row.anchor == TLabel::Anchor::Right ? row.left + row.width : row.left),
                           s(row.top));
            control = label;
            break;
        }
        case ControlKind::RadioGroup:
            control = new TRadioGroup(FromTable(row.text), parent);
            break;
        case ControlKind::RadioButton: {
            auto* button = new TRadioButton(FromTable(row.text), parent);
            // OnClick is still unset here, so checking the initial level cannot run its handler.
            button->setChecked(row.checked);
            if (const ClickHandler handler = ClickHandlerNamed(row.handler)) {
                button->OnClick = [this, button, handler] { (this->*handler)(button); };
            }
            control = button;
            break;
        }
        case ControlKind::Panel:
            control = new TPanel(parent);
            break;
        case ControlKind::Button: {
            auto* button = new TButton(FromTable(row.text), parent);
            if (const ClickHandler handler = ClickHandlerNamed(row.handler)) {
                button->OnClick = [this, button, handler] { (this->*handler)(button); };
            }
            control = button;
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new TEdit(parent);
            edit->setFont(fontOf(row.font));
            if (const KeyPressHandler handler = KeyPressHandlerNamed(row.handler)) {
                edit->OnKeyPress = [this, edit, handler](char16_t& key) {
                    (this->*handler)(edit, key);
                };
            }
            control = edit;
            break;
        }
        }
        control->setObjectName(name);
        // Labels were placed by PlaceAt, and a page's row has an empty rectangle because the page
        // control lays its pages out.
        if (row.kind != ControlKind::Label && row.kind != ControlKind::TabSheet) {
            control->setGeometry(rect);
        }
        controls_.insert(name, control);
        if (row.tabOrder != kNoTabStop) {
            // The page control is recorded too, but with the form as parent, which appendStops is
            // not asked for; its row of tabs heads the chain instead.
            stops.push_back({parent, {row.tabOrder, control, row.kind}});
        }
    }

    // The focus chain: the row of tabs, then each page's stops in their order; a panel's
    // place is taken by the controls inside it, a level frame takes none.
    std::vector<QWidget*> chain{pageControl_->TabRow()};
    // Takes itself as an argument so that it can recurse into panels. TabSheet1 gives RadioGroup1
    // (0, skipped), RadioButton2 to RadioButton5 (1 to 4), Panel1 (5, replaced by Button2),
    // Button1 (6), Edit1 (7) and RadioButton1 (8).
    const auto appendStops = [&](auto& self, QWidget* parent) -> void {
        std::vector<TabStop> children;
        for (const auto& [owner, stop] : stops) {
            if (owner == parent) {
                children.push_back(stop);
            }
        }
        // Stable, so stops with equal orders keep the order of the table.
        std::stable_sort(children.begin(), children.end(),
                         [](const TabStop& a, const TabStop& b) { return a.order < b.order; });
        for (const TabStop& stop : children) {
            if (stop.kind == ControlKind::Panel) {
                self(self, stop.control);
            } else if (stop.kind != ControlKind::RadioGroup) {
                chain.push_back(stop.control);
            }
        }
    };
    for (int index = 0; index < pageControl_->count(); ++index) {
        appendStops(appendStops, pageControl_->widget(index));
    }
    // Each call puts the second widget behind the first, so the pairs have to be linked from the
    // front.
    for (std::size_t index = 1; index < chain.size(); ++index) {
        QWidget::setTabOrder(chain[index - 1], chain[index]);
    }

    // Labels lie beneath the windowed controls of their page or panel. Lowered from the last
    // row to the first, they keep the table's order among themselves, which is the order a
    // screen reader walks them in: heading, then the task from left to right.
    const std::span<const ControlRow> rows = LayoutRows();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (row->kind == ControlKind::Label) {
            controls_.value(FromTable(row->name))->lower();
        }
    }
    // Chosen after the pages are added, since the first page added becomes the current one.
    pageControl_->setCurrentWidget(Control("TabSheet7"));
    setFixedSize(s(kDesignClientWidth), s(kDesignClientHeight));
    pixelsPerInch_ = target;
}

// Scales from what the controls hold now, not from the table, so pixelsPerInch_ has to be the
// resolution they were last laid out at. From 96 to 144 a width of 270 becomes 405; a target below
// 96 or equal to the current one changes nothing.
void TForm1::ChangeResolution(int target) {
    const int current = pixelsPerInch_;
    if (target == current || target < 96) {
        return;
    }
    const auto s = [&](int value) { return ScaleValue(value, target, current); };

    QFont windowFont = font();
    windowFont.setPixelSize(s(windowFont.pixelSize()));
    setFont(windowFont);
    // FIXME(Qt unknown, check with each upgrade): the loop below.
    // Once the window has moved to a screen of another resolution, Qt (6.4) no longer passes
    // a new window font on to the widgets that inherit it: the tabs, level frames, radio
    // buttons and push buttons would keep the old size. Make every widget without a font of
    // its own inherit the window font again.
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (!widget->testAttribute(Qt::WA_SetFont)) {
            // An empty QFont sets no property of its own, so WA_SetFont stays clear and the loop
            // below does not scale the inherited font a second time.
            widget->setFont(QFont());
        }
    }

    for (QWidget* control : std::as_const(controls_)) {
        if (qobject_cast<TTabSheet*>(control) != nullptr) {
            continue; // the page control lays its pages out anew
        }
        if (control->testAttribute(Qt::WA_SetFont)) {
            QFont own = control->font();
            own.setPixelSize(s(own.pixelSize()));
            control->setFont(own);
        }
        if (auto* label = qobject_cast<TLabel*>(control)) {
            // The anchor point is scaled and not the rectangle, so a right-anchored label stays
            // aligned by its right edge.
            label->PlaceAt(s(label->anchorX()), s(label->y()));
            continue;
        }
        // Geometry is relative to the parent, so the order in which the controls come up does not
        // matter.
        control->setGeometry(ScaleRect(control->geometry(), target, current));
    }
    setFixedSize(s(width()), s(height()));
    pixelsPerInch_ = target;
}

// Drops the old connection first, so a screen left behind can no longer rescale the window; a null
// screen leaves none. It only listens for later changes: the new screen's present resolution is
// not applied here.
void TForm1::FollowScreen(QScreen* screen) {
    disconnect(screenConnection_);
    if (screen == nullptr) {
        return;
    }
    screenConnection_ = connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                                [this](qreal dpi) { ChangeResolution(qRound(dpi)); });
}
