#pragma once
// Draws the frame of the level frames as the Fusion style does, from the same picture, but reads
// that picture as PNG by name: Fusion reads it through a format guess that loads every image
// plugin installed. Under any other style the frame is the style's own.

#include <QPixmap>
#include <QProxyStyle>

class LevelFrameStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // One style for every level frame; it lives as long as the application.
    static LevelFrameStyle* Instance();

    // True where the style is Fusion and its frame picture could be read: the frames are then
    // drawn here, otherwise by the style itself.
    bool DrawsFrameItself() const { return fusion_ && !frame_.isNull(); }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    LevelFrameStyle();

    bool fusion_;
    QPixmap frame_;
};
