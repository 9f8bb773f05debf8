#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

int Clamp(int start, int length, int freeStart, int freeLength) {
    const int last = std::max(freeStart, freeStart + freeLength - length);
    return std::clamp(start, freeStart, last);
}

// The window with its border. Until the window is shown, the widget takes its border to be
// empty; the native window, once created, already knows the border the system will draw.
// FIXME(Qt unknown, check with each upgrade): the clamp to no border at all.
// Qt 6.4 for Windows takes an invisible resize border off every side of that border, even
// for a window of fixed size, which under Wine leaves a border narrower than nothing (the
// window then opened 2 pixels past the screen's edge at 144 dpi); a border is never less
// than none.
QRect FrameOf(const QWidget& window) {
    const QWindow* native = window.windowHandle();
    if (window.isVisible() || native == nullptr || native->handle() == nullptr) {
        return window.frameGeometry();
    }
    const QMargins border = native->frameMargins();
    return window.geometry().marginsAdded(
        QMargins(std::max(border.left(), 0), std::max(border.top(), 0), std::max(border.right(), 0),
                 std::max(border.bottom(), 0)));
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
    const QRect frame = FrameOf(window);
    const QPoint place = PlaceInside(frame, screen->availableGeometry());
    if (place != frame.topLeft()) {
        // A move places the window by the border Qt itself assumes, which may differ from the
        // one taken here: shifting the window by the difference is right either way.
        window.move(window.pos() + (place - frame.topLeft()));
    }
}

void PlaceNewWindow(QWidget& window) {
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        KeepOnScreen(window);
    }
}
