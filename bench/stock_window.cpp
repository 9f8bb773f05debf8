// The stock shape on its own, for startup.sh to time against Quintaro.

#include "StockWindow.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Stock"));
    BuildStockWindow(window);
    window.show();
    return application.exec();
}
