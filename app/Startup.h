#pragma once
// What the program does before and right after the application object exists.

// The window scales itself to the screen's resolution, so the toolkit's own scaling is
// switched off, and the variables that would scale it anyway are dropped. Where no session
// bus runs, none is started for us either (see KeepSessionBusUnstarted).
void PrepareEnvironment();

// Name, version, desktop entry and icon by which the desktop shows the program.
void PresentApplication();
