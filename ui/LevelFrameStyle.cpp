#include "LevelFrameStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace {

// Alpha of the text colour for the line, for the line just inside it and for the inside: on
// the usual light grey they give a light line and an inside a shade darker than the page.
constexpr int kLineAlpha = 24;
constexpr int kInnerLineAlpha = 4;
constexpr int kInsideAlpha = 3;

QColor TextColour(const QPalette& palette, int alpha) {
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlpha(alpha);
    return colour;
}

// The frame around `area`, whose outermost pixels carry the line.
void DrawFrame(QPainter* painter, const QRect& area, const QPalette& palette) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Pixel centres: a one-pixel line through them covers whole pixels, but at the corners.
    const QRectF line = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(TextColour(palette, kLineAlpha), 1.0));
    painter->setBrush(TextColour(palette, kInsideAlpha));
    painter->drawRoundedRect(line, 1.5, 1.5);
    painter->setPen(QPen(TextColour(palette, kInnerLineAlpha), 1.0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(line.adjusted(1.0, 1.0, -1.0, -1.0));
    painter->restore();
}

} // namespace

LevelFrameStyle* LevelFrameStyle::Instance() {
    static LevelFrameStyle* style = [] {
        auto* made = new LevelFrameStyle;
        made->setParent(qApp); // destroyed with the application
        return made;
    }();
    return style;
}

LevelFrameStyle::LevelFrameStyle()
    : fusion_(baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {}

int LevelFrameStyle::LineTop(const QStyleOptionGroupBox& box, const QWidget* widget) const {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Fusion's own frame starts below the caption (its frame rectangle says where), and the
    // line lies one pixel in, as at the left.
    return subControlRect(CC_GroupBox, &box, SC_GroupBoxFrame, widget).top() + 1;
#else
    // Fusion's frame rectangle is the whole box: the line lies below the caption as the style
    // places it (and a check box, were there one), one pixel in from the top as from the left,
    // with a gap below it.
    constexpr int kGapBelowCaption = 3;
    int top = box.rect.top() + 1;
    if (!box.text.isEmpty()) {
        top =
            std::max(top, subControlRect(CC_GroupBox, &box, SC_GroupBoxLabel, widget).bottom() + 1);
    }
    if (box.subControls & SC_GroupBoxCheckBox) {
        top = std::max(top,
                       subControlRect(CC_GroupBox, &box, SC_GroupBoxCheckBox, widget).bottom() + 1);
    }
    return top + kGapBelowCaption;
#endif
}

void LevelFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr || !fusion_ ||
        !(box->subControls & SC_GroupBoxFrame)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The style draws the caption (and a check box, which no level frame has); the frame
    // follows below what it drew.
    QStyleOptionGroupBox captionOnly = *box;
    captionOnly.subControls &= ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(control, &captionOnly, painter, widget);

    QRect area = box->rect;
    area.setTop(LineTop(*box, widget));
    area.setLeft(area.left() + 1);
    DrawFrame(painter, area, box->palette);
}
