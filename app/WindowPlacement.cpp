#include "WindowPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

int Clamp(int start, int length, int freeStart, int freeLength) {
    const int last = std::max(freeStart, freeStart + freeLength - length);
    return std::clamp(start, freeStart, last);
}

} // namespace

QPoint PlaceInside(const QRect& frame, const QRect& available) {
    return {Clamp(frame.x(), frame.width(), available.x(), available.width()),
            Clamp(frame.y(), frame.height(), available.y(), available.height())};
}

void KeepOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect frame = window.frameGeometry();
    const QPoint place = PlaceInside(frame, screen->availableGeometry());
    if (place != frame.topLeft()) {
        window.move(place);
    }
}
