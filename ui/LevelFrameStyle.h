#pragma once
// Draws the frame of the level frames under the Fusion style with the painter: a faint line
// with rounded corners in the text colour, below the caption, around a faintly shaded inside,
// as Fusion's own group boxes look. Fusion draws that frame from a picture, which it reads
// through a format guess that loads every image plugin installed. The caption is the style's
// own. Under any other style the whole level frame is the style's own.
// FIXME(Qt unknown, check with each upgrade): Fusion still reads that picture with a guess in
// sources of Qt 6.9 and later; once it draws the frame with the painter or names the format,
// drop this style.

#include <QProxyStyle>

class QStyleOptionGroupBox;

class LevelFrameStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // One style for every level frame; it lives as long as the application.
    static LevelFrameStyle* Instance();

    // True where the style is Fusion: the frames are then drawn here, otherwise by the style.
    bool DrawsFrameItself() const { return fusion_; }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;

private:
    LevelFrameStyle();
    // The row of the frame's line in `box`.
    int LineTop(const QStyleOptionGroupBox& box, const QWidget* widget) const;

    bool fusion_;
};
