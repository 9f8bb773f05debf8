#pragma once
// The window's fonts and colours. Every font is one family at a height in pixels; the
// window scales the heights itself, so the toolkit must not scale them again.

#include <QColor>
#include <QFont>

#include "quintaro/window/Table.h"

using quintaro::window::FontRole;

inline QColor ToQColor(quintaro::window::Colour colour) {
    return {colour.red, colour.green, colour.blue};
}
inline const QColor clGreen = ToQColor(quintaro::window::kGreen);
inline const QColor clRed = ToQColor(quintaro::window::kRed);

// Height in pixels at 120 pixels per inch, and whether the role is bold.
inline int DesignPixelHeight(FontRole role) { return quintaro::window::FontPixelHeight(role); }
using quintaro::window::IsBold;

QFont MakeFont(FontRole role, int pixelHeight);

// Where the system lacks "Segoe UI", puts Lato in its place, regular and bold, so bold is
// never synthesised: the copy compiled into the program where it carries one (the resources
// :/fonts/Lato-Regular.ttf and -Bold.ttf), else the Lato the system knows, else the files of
// Debian's fonts-lato. Where none of these is found, the system's fallback family draws the
// text, wider than the layout was made for. Call once, after the application object exists.
void InstallFonts();
