#pragma once
// The window's fonts and colours. Every font is one family at a height in pixels; the
// window scales the heights itself, so the toolkit must not scale them again.

#include <QColor>
#include <QFont>

enum class FontRole { Window, Heading, GreenCounter, RedCounter, Task, Entry, Result };

inline const QColor clGreen{0, 128, 0};
inline const QColor clRed{255, 0, 0};

// The family every control asks for; where the system lacks it, InstallFonts puts Lato in
// its place and the fonts name Lato.
inline constexpr const char* kFontFamily = "Segoe UI";

// Height in pixels at 120 pixels per inch, and whether the role is bold.
int DesignPixelHeight(FontRole role);
bool IsBold(FontRole role);

QFont MakeFont(FontRole role, int pixelHeight);

// Where the system lacks "Segoe UI", puts Lato in its place, regular and bold, so bold is
// never synthesised: the copy compiled into the program where it carries one (the resources
// :/fonts/Lato-Regular.ttf and -Bold.ttf), else the Lato the system knows, else the files of
// Debian's fonts-lato. Where none of these is found, the system's fallback family draws the
// text, wider than the layout was made for. Call once, after the application object exists.
void InstallFonts();
