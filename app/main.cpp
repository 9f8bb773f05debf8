// Quintaro's entry: the application object, the one window, the message loop.

#include "Fonts.h"
#include "Unit1.h"

#include "OwnNameOnly.h"
#include "Startup.h"
#include "WaylandFrame.h"
#include "WindowPlacement.h"

#include <QApplication>

int main(int /*argc*/, char* argv[]) {
    PrepareEnvironment();
    OwnNameOnly arguments(argv);
    QApplication application(arguments.count(), arguments.values());
    PresentApplication();
    TranslateQt();
    InstallFonts();

    TForm1 window;
    PlaceNewWindow(window);
    const auto frame = ShowMainWindow(window);
    SetApplicationIcon();
    return application.exec();
}
