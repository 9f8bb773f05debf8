#include "Startup.h"

#include "PngImage.h"

#include <QApplication>
#include <QIcon>

void PrepareEnvironment() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
}

void PresentApplication() {
    QApplication::setApplicationName(QStringLiteral("Quintaro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quintaro"));
    QApplication::setApplicationVersion(QStringLiteral(QUINTARO_VERSION));
    QApplication::setOrganizationDomain(QStringLiteral("quintaro.de"));
    QApplication::setDesktopFileName(QStringLiteral("de.quintaro.Quintaro"));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(ReadPng(QStringLiteral(":/icons/quintaro-%1.png").arg(size)));
    }
    QApplication::setWindowIcon(icon);
}
