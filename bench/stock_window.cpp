// The stock shape as a program (StockWindow.h): the yardstick that startup.sh holds Quintaro's
// start against. With --respond it also answers on "Addition" (StockResponses.h), for
// response.sh.
//
//   stock_window [--respond]

#include "StockResponses.h"
#include "StockWindow.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Stock"));
    const QHash<QString, QWidget*> controls = BuildStockWindow(window);
    if (application.arguments().contains(QStringLiteral("--respond"))) {
        GiveStockResponses(window, controls);
    }
    window.show();
    return application.exec();
}
