#pragma once
// Where the main window opens.

#include <QPoint>
#include <QRect>

class QWidget;

// The top-left corner at which `frame` (the window with its border) lies fully within
// `available`, moved from where it is by as little as possible; where the window is larger
// than `available`, its top-left corner, with the title bar, stays on the screen.
QPoint PlaceInside(const QRect& frame, const QRect& available);

// Moves the window, created but not yet shown, fully onto the free area of its screen (without
// the taskbar). Windows places a new window by the size it was created with, before the layout
// fixed its final size, and at a high resolution the window then runs past the screen's edge.
void KeepOnScreen(QWidget& window);
