// A bare Qt 6 window of Quintaro's size and nothing else: the yardstick that startup.sh holds
// Quintaro's start-up against. With --text it also shows one line of text, so that the cost of
// bringing up the fonts at all can be told apart from what Quintaro adds.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize(847, 456);
    if (QApplication::arguments().contains(QStringLiteral("--text"))) {
        auto* label = new QLabel(QStringLiteral("Deine Aufgabe lautet:"), &window);
        label->move(20, 20);
    }
    window.show();
    return application.exec();
}
