#include "LevelFrameStyle.h"

#include "PngImage.h"

#include <QApplication>
#include <QGroupBox>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// Fusion's picture of a group box frame, and the room it leaves above the frame for the title.
const char* const kFusionFrame = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
constexpr int kFusionTitleGap = 3;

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
    : fusion_(baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {
    if (fusion_) {
        frame_ = ReadPng(QString::fromLatin1(kFusionFrame));
    }
}

void LevelFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameGroupBox || !DrawsFrameItself()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The frame starts below the taller of the title and a check mark; a frame without title
    // or check mark leaves only the gap.
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    const bool untitled = box != nullptr && !box->isCheckable() && box->title().isEmpty();
    const int titleHeight = untitled
                                ? 0
                                : std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                                           option->fontMetrics.height());
    const QRect frame = option->rect.adjusted(0, titleHeight + kFusionTitleGap, 0, 0);
    qDrawBorderPixmap(painter, frame, QMargins(6, 6, 6, 6), frame_);
}
