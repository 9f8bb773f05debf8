#pragma once
// The program takes no arguments. The application object is handed the program's own name
// and nothing else, so Qt's own options (-reverse, -style, -platform, -qwindowgeometry ...)
// change nothing either; the environment (QT_QPA_PLATFORM, WAYLAND_DISPLAY, DISPLAY) still
// chooses where the window opens. The name stays, since the desktop knows the window by it.

class OwnNameOnly {
public:
    explicit OwnNameOnly(char** argv);

    // What QApplication takes; both live as long as this object.
    int& count() { return count_; }
    char** values() { return values_; }

private:
    int count_ = 1;
    char* values_[2];
};
