// The stock shape in a web page, as a stock Qt program for the browser would show it: the
// window fills the page's drawing area; the focus goes where Qt puts it first. It marks the same
// steps of its start as Quintaro and tells its page the same way when the window takes input.

#include "PageSignals.h"
#include "StockWindow.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

int main(int argc, char* argv[]) {
    MarkStartStep("main");
    QApplication application(argc, argv);
    MarkStartStep("qt-started");
    // The browser has no fonts for Qt: the program carries the window's Lato.
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Lato-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Lato-Bold.ttf"));
    QWidget window;
    BuildStockWindow(window);
    MarkStartStep("window-built");
    TellPageWhenUsable(window);
    window.showFullScreen();
    return application.exec();
}
