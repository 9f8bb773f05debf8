// Quintaro's entry: the application object, the one window, the message loop.

#include "Fonts.h"
#include "Unit1.h"

#include "Startup.h"
#ifdef Q_OS_WASM
#include "BrowserPage.h"
#endif

#include <QApplication>

int main(int argc, char* argv[]) {
    PrepareEnvironment();
#ifdef Q_OS_WASM
    PrepareBrowserPage();
#endif
    QApplication application(argc, argv);
    PresentApplication();
    InstallFonts();

    TForm1 window;
#ifdef Q_OS_WASM
    PlaceInBrowserPage(window);
#endif
    window.show();
    return application.exec();
}
