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
// the taskbar), where it lies partly outside it; a window that lies inside is not moved.
void KeepOnScreen(QWidget& window);

// Leaves the first position of the window, created but not yet shown, to the system, as
// every other program does: on X11 and Wayland the window manager places it by its own rules
// (centred on the free area, beside other windows, on the screen with the pointer), and a
// position set by the program would overrule them. Windows places a new window by the size
// it was created with, before the layout fixed its final size, so that at a high resolution
// the window can run past the screen's edge: there, and only where it does, it is pulled back.
void PlaceNewWindow(QWidget& window);
