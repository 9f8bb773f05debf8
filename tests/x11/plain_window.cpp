// A stock Qt window with a title and a fixed client size, and nothing else: it opens wherever
// the window manager puts a new window of that size.
//
//     plain_window TITLE WIDTH HEIGHT

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 4) {
        return 2;
    }
    QWidget window;
    window.setWindowTitle(arguments[1]);
    window.setFixedSize(arguments[2].toInt(), arguments[3].toInt());
    window.show();
    return application.exec();
}
