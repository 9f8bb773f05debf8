// Quintaro's entry: the application object, the one window, the message loop.

#include "Fonts.h"
#include "Unit1.h"

#include "OwnNameOnly.h"
#include "Startup.h"
#include "WaylandFrame.h"
#include "WindowPlacement.h"
#ifdef Q_OS_WASM
#include "BrowserPage.h"
#include "PageSignals.h"
#endif

#include <QApplication>

int main(int /*argc*/, char* argv[]) {
#ifdef Q_OS_WASM
    MarkStartStep("main");
#endif
    PrepareEnvironment();
    OwnNameOnly arguments(argv);
    QApplication application(arguments.count(), arguments.values());
#ifdef Q_OS_WASM
    MarkStartStep("qt-started");
#endif
    PresentApplication();
    TranslateQt();
    InstallFonts();

    TForm1 window;
#ifdef Q_OS_WASM
    MarkStartStep("window-built");
    PlaceInBrowserPage(window);
    TellPageWhenUsable(window);
#else
    PlaceNewWindow(window);
#endif
    const auto frame = ShowMainWindow(window);
    return application.exec();
}
