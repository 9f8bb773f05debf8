/*
 * Hangs an object on the window that answers its signals by rewriting labels, which it looks up by
 * name in the given table. Enter and a click on Button1 run one shared handler, which shows the
 * verdict, raises the count, draws a new task and starts the timer that hides the verdict again.
 * The table must be complete beforehand, because the constructor already looks up controls and
 * draws the first task.
 */
#include "StockResponses.h"

#include "Fonts.h"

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
    // Read before the text changes, since adjustSize keeps the left edge and moves the right one.
    const int right = label->geometry().right();
    const bool keepsRight = label->alignment().testFlag(Qt::AlignRight);
    label->setText(text);
    label->adjustSize();
    if (keepsRight) {
        // QRect's right edge is x + width - 1, hence the + 1: with the edge at 149 and a new width
        // of 30, x becomes 120.
        label->move(right - label->width() + 1, label->y());
    }
}

class StockResponses final : public QObject {
public:
    StockResponses(QWidget& window, const QHash<QString, QWidget*>& controls)
        : QObject(&window), controls_(controls) {
        verdictTimer_.setSingleShot(true);
        verdictTimer_.setInterval(1000);
        connect(&verdictTimer_, &QTimer::timeout, this, [this] { Get<QLabel>("Label11")->hide(); });
        Get<QLabel>("Label11")->hide();
        NewTask();

        auto* edit = Get<QLineEdit>("Edit1");
        // The pattern also accepts an empty field. That matters because returnPressed is only
        // emitted for input the validator accepts.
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
            // Starting a running timer begins its interval anew, so a quick second answer keeps
            // the verdict up for another full second.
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
                // Changing the level toggles two buttons, one off and one on; reacting only to the
                // one switched on draws a single task.
                if (checked) {
                    NewTask();
                }
            });
        }
        edit->setFocus();
    }

private:
    template <class T> T* Get(const char* name) const {
        // Gives null for an unknown name or another widget type. Callers use the result unchecked,
        // so names and types here must match the table.
        return qobject_cast<T*>(controls_.value(QString::fromLatin1(name)));
    }

    void NewTask() {
        const int bound = Get<QRadioButton>("RadioButton1")->isChecked() ? 10 : 20;
        auto* random = QRandomGenerator::global();
        // The upper bound of bounded() is excluded, so the + 1 makes the numbers run from 0 to 10
        // or from 0 to 20 inclusive.
        SetLabelText(Get<QLabel>("Label7"), QString::number(random->bounded(bound + 1)));
        SetLabelText(Get<QLabel>("Label9"), QString::number(random->bounded(bound + 1)));
    }

    QHash<QString, QWidget*> controls_;
    QTimer verdictTimer_;
    int right_ = 0;
};

} // namespace

void GiveStockResponses(QWidget& window, const QHash<QString, QWidget*>& controls) {
    new StockResponses(window, controls); // the window owns it
}
