// The stock shape for response_watch.py: the controls of the layout table as plain Qt widgets
// (BuildStockWindow), and on "Addition" just enough behaviour to change the same pixels as
// Quintaro does: Enter in the entry field shows a green verdict for a second, counts it and
// puts new numbers into the task; a level button puts new numbers into the task;
// "zurücksetzen" clears the counters. It judges nothing: every answer is right.

#include "Fonts.h"
#include "StockWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

// A label keeps its anchored edge while it fits itself to its text.
void SetLabelText(QLabel* label, const QString& text) {
    const int right = label->geometry().right();
    const bool keepsRight = label->alignment().testFlag(Qt::AlignRight);
    label->setText(text);
    label->adjustSize();
    if (keepsRight) {
        label->move(right - label->width() + 1, label->y());
    }
}

class ResponsiveStockWindow final : public QWidget {
public:
    ResponsiveStockWindow() : controls_(BuildStockWindow(*this)) {
        setWindowTitle(QStringLiteral("Stock shape"));
        Wire();
    }

private:
    template <class T> T* Get(const char* name) const {
        return qobject_cast<T*>(controls_.value(QString::fromLatin1(name)));
    }

    void Wire() {
        verdictTimer_.setSingleShot(true);
        verdictTimer_.setInterval(1000);
        connect(&verdictTimer_, &QTimer::timeout, this, [this] { Get<QLabel>("Label11")->hide(); });
        Get<QLabel>("Label11")->hide();
        NewTask();

        auto* edit = Get<QLineEdit>("Edit1");
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        const auto answer = [this, edit] {
            auto* verdict = Get<QLabel>("Label11");
            QPalette palette = verdict->palette();
            palette.setColor(QPalette::WindowText, clGreen);
            verdict->setPalette(palette);
            SetLabelText(verdict, QStringLiteral("RICHTIG GERECHNET!"));
            verdict->show();
            SetLabelText(Get<QLabel>("Label3"), QString::number(++right_));
            NewTask();
            edit->clear();
            edit->setFocus();
            verdictTimer_.start();
        };
        connect(edit, &QLineEdit::returnPressed, this, answer);
        connect(Get<QPushButton>("Button1"), &QPushButton::clicked, this, answer);
        connect(Get<QPushButton>("Button2"), &QPushButton::clicked, this, [this] {
            right_ = 0;
            SetLabelText(Get<QLabel>("Label3"), QStringLiteral("noch keine"));
            SetLabelText(Get<QLabel>("Label5"), QStringLiteral("noch keine"));
        });
        for (const char* name :
             {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton5"}) {
            connect(Get<QRadioButton>(name), &QRadioButton::toggled, this, [this](bool checked) {
                if (checked) {
                    NewTask();
                }
            });
        }
        edit->setFocus();
    }

    void NewTask() {
        const int bound = Get<QRadioButton>("RadioButton1")->isChecked() ? 10 : 20;
        auto* random = QRandomGenerator::global();
        SetLabelText(Get<QLabel>("Label7"), QString::number(random->bounded(bound + 1)));
        SetLabelText(Get<QLabel>("Label9"), QString::number(random->bounded(bound + 1)));
    }

    QHash<QString, QWidget*> controls_;
    QTimer verdictTimer_;
    int right_ = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ResponsiveStockWindow window;
    window.show();
    return application.exec();
}
