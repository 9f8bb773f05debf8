// Quintaro's entry: the application object, the one window, the message loop.

#include "Fonts.h"
#include "Unit1.h"

#include "OwnNameOnly.h"
#include "Startup.h"
#include "WaylandFrame.h"
#include "WindowPlacement.h"
#ifdef Q_OS_WASM
#include "BrowserPage.h"
#endif
#include "browser/PageSignals.h"

#include <QApplication>

int main(int /*argc*/, char* argv[]) {
    MarkStartStep("main");
    PrepareEnvironment();
    OwnNameOnly arguments(argv);
    QApplication application(arguments.count(), arguments.values());
    MarkStartStep("qt-started");
    PresentApplication();
    TranslateQt();
    InstallFonts();

    TForm1 window;
    MarkStartStep("window-built");
#ifdef Q_OS_WASM
    PlaceInBrowserPage(window);
#else
    PlaceNewWindow(window);
#endif
    TellPageWhenUsable(window);
    const auto frame = ShowMainWindow(window);
    SetApplicationIcon();
    return application.exec();
}
