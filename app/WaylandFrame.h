#pragma once
// On Wayland the program draws its window's title bar itself, since Qt 6.4's own title bar
// always offers a maximise button, even on a window of fixed size. The window is shown
// inside a frame whose title bar holds the icon, the title, minimise and close: dragging it
// moves the window, and nothing maximises it. The icon, a right click on the bar and
// Alt+Space open the window menu ("Minimieren", "Schließen"). Elsewhere the desktop draws
// the title bar and the window is shown as it is.
// FIXME(Qt unknown, check with each upgrade): drop the frame once Qt's title bar leaves out
// maximise for a window of fixed size.

#include <QWidget>

#include <memory>

// Shows `window`, in a frame where the platform needs one. Returns that frame, or null; it
// must be destroyed before `window`, which it gives back when it goes.
std::unique_ptr<QWidget> ShowMainWindow(QWidget& window);
