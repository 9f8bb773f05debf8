#pragma once
// Sizes the level buttons' circular mark to their font, as the classic desktop does
// (13 px at 96 pixels per inch, a gap of 4 px to the caption). The toolkit's own marks are
// larger and would crowd the captions out of the buttons' designed widths.

#include <QProxyStyle>

class LevelButtonStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // One style for every level button; it lives as long as the application.
    static LevelButtonStyle* Instance();

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;

private:
    LevelButtonStyle() = default;
};
