#pragma once
// What the program does before and right after the application object exists.

// The window scales itself to the screen's resolution, so the toolkit's own scaling is
// switched off, and the variables that would scale it anyway are dropped. Where no session
// bus runs, none is started for us either (see KeepSessionBusUnstarted).
void PrepareEnvironment();

// Name, version and desktop entry by which the desktop shows the program.
void PresentApplication();

// The icon by which the desktop shows the program's windows, set once the window is shown: for
// a window it makes after the icon was set, Qt converts the icon for the window system twice,
// for a window that exists once; and the window is on its way to the screen meanwhile.
void SetApplicationIcon();

// Qt's own words, such as the entry field's context menu and the names of keys, in German
// like every other word of the window, whatever language the system speaks. The translation
// comes from the program itself where the build compiled it in (Windows, the browser: no
// system translation exists there), else from the system's Qt translations.
void TranslateQt();
