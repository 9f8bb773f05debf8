#include "LevelButtonStyle.h"

#include <QApplication>
#include <QWidget>

LevelButtonStyle* LevelButtonStyle::Instance() {
    static LevelButtonStyle* style = [] {
        auto* made = new LevelButtonStyle;
        made->setParent(qApp); // destroyed with the application
        return made;
    }();
    return style;
}

int LevelButtonStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                  const QWidget* widget) const {
    if (widget != nullptr) {
        // The window font is 12 px at 96 pixels per inch, so the font height gives the scale.
        const int fontPixels = widget->font().pixelSize();
        if (fontPixels > 0) {
            switch (metric) {
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight:
                return (fontPixels * 13 + 6) / 12;
            case PM_RadioButtonLabelSpacing:
                return (fontPixels + 1) / 3;
            default:
                break;
            }
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}
