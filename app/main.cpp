// Quintaro's entry: the application object, the one window, the message loop.

#include "Fonts.h"
#include "Unit1.h"

#include "Startup.h"
#include "WindowPlacement.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    PrepareEnvironment();
    QApplication application(argc, argv);
    PresentApplication();
    InstallFonts();

    TForm1 window;
    KeepOnScreen(window);
    window.show();
    return application.exec();
}
