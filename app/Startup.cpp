#include "Startup.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QPixmap>
#include <QResource>
#include <QTranslator>

#include <memory>

namespace {

// The toolkit asks for the session bus to reach screen readers. Where none is announced,
// libdbus would "autolaunch" one through dbus-launch: a daemon that outlives the program and a
// file in the child's home. A program that saves nothing must not leave either behind, so an
// address that cannot be reached is named instead: the toolkit then goes on without the bus,
// exactly as where dbus-launch is missing. A bus that is announced, by the variable or by the
// socket in the runtime folder, is used as it is.
void KeepSessionBusUnstarted() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
#endif
}

// One square picture of the window icon: its pixels as red, green, blue and alpha bytes, row
// after row (Assets.cmake); its side is the number in its name. Null if the bytes do not fit.
QImage IconPicture(const QString& path) {
    const QByteArray pixels = QResource(path).uncompressedData();
    const QString name = QFileInfo(path).completeBaseName();
    const int side = name.sliced(name.lastIndexOf(u'-') + 1).toInt();
    if (side <= 0 || pixels.size() != qsizetype(side) * side * 4) {
        return {};
    }
    QImage picture(reinterpret_cast<const uchar*>(pixels.constData()), side, side, side * 4,
                   QImage::Format_RGBA8888);
    return picture.copy(); // its own pixels, also where the resource was stored compressed
}

} // namespace

void PrepareEnvironment() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    KeepSessionBusUnstarted();
}

void PresentApplication() {
    QApplication::setApplicationName(QStringLiteral("Quintaro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quintaro"));
    QApplication::setApplicationVersion(QStringLiteral(QUINTARO_VERSION));
    QApplication::setOrganizationDomain(QStringLiteral("quintaro.de"));
    QApplication::setDesktopFileName(QStringLiteral("de.quintaro.Quintaro"));
}

void SetApplicationIcon() {
    QIcon icon;
    // Every size the build compiled in, as undecoded pixels: decoding the same pictures from
    // PNG took a tenth of the whole start.
    QDirIterator pictures(QStringLiteral(":/icons"), {QStringLiteral("quintaro-*.rgba")},
                          QDir::Files);
    while (pictures.hasNext()) {
        const QImage picture = IconPicture(pictures.next());
        if (!picture.isNull()) {
            icon.addPixmap(QPixmap::fromImage(picture));
        }
    }
    QApplication::setWindowIcon(icon);
}

void TranslateQt() {
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    const QString name = QStringLiteral("qtbase_de");
    if (translator->load(name, QStringLiteral(":/translations")) ||
        translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.release()); // the application owns it
    }
}
