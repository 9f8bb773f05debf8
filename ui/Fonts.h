#pragma once
// The window's fonts and colours. Every font is one family at a height in pixels; the
// window scales the heights itself, so the toolkit must not scale them again.

#include <QColor>
#include <QFont>

enum class FontRole { Window, Heading, GreenCounter, RedCounter, Task, Entry, Result };

inline const QColor clGreen{0, 128, 0};
inline const QColor clRed{255, 0, 0};

// The family every control uses.
inline constexpr const char* kFontFamily = "Segoe UI";

// Height in pixels at 120 pixels per inch, and whether the role is bold.
int DesignPixelHeight(FontRole role);
bool IsBold(FontRole role);

QFont MakeFont(FontRole role, int pixelHeight);

// Where the system lacks "Segoe UI", loads Lato (regular and bold, so bold is never
// synthesised) and puts it in its place. Call once, after the application object exists.
void InstallFonts();
