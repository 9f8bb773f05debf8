// A stock Qt 6 window of Quintaro's shape for response_watch.py: the controls of the layout
// table as plain QTabWidget, QLabel, QGroupBox, QRadioButton, QFrame, QPushButton and
// QLineEdit, in the same fonts and places, and on "Addition" just enough behaviour to change
// the same pixels as Quintaro does: Enter in the entry field shows a green verdict for a
// second, counts it and puts new numbers into the task; a level button puts new numbers into
// the task; "zurücksetzen" clears the counters. It judges nothing: every answer is right.

#include "Fonts.h"
#include "Layout.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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

class StockWindow final : public QWidget {
public:
    StockWindow() {
        setWindowTitle(QStringLiteral("Stock shape"));
        setFont(MakeFont(FontRole::Window, DesignPixelHeight(FontRole::Window)));
        for (const ControlRow& row : LayoutRows()) {
            Build(row);
        }
        setFixedSize(kDesignClientWidth, kDesignClientHeight);
        qobject_cast<QTabWidget*>(controls_.value(QStringLiteral("PageControl1")))
            ->setCurrentIndex(0);
        Wire();
    }

private:
    template <class T> T* Get(const char* name) const {
        return qobject_cast<T*>(controls_.value(QString::fromLatin1(name)));
    }

    void Build(const ControlRow& row) {
        QWidget* parent = row.parent.empty() ? this : controls_.value(Text(row.parent));
        const QRect rect(row.left, row.top, row.width, row.height);
        QWidget* control = nullptr;
        switch (row.kind) {
        case ControlKind::PageControl:
            control = new QTabWidget(parent);
            break;
        case ControlKind::TabSheet:
            control = new QWidget;
            qobject_cast<QTabWidget*>(parent)->addTab(control, Text(row.text));
            break;
        case ControlKind::Label: {
            auto* label = new QLabel(Text(row.text), parent);
            label->setFont(MakeFont(row.font, DesignPixelHeight(row.font)));
            if (row.font == FontRole::GreenCounter || row.font == FontRole::RedCounter) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText,
                                 row.font == FontRole::GreenCounter ? clGreen : clRed);
                label->setPalette(palette);
            }
            label->setGeometry(rect);
            if (row.anchor == TLabel::Anchor::Right) {
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            SetLabelText(label, label->text());
            control = label;
            break;
        }
        case ControlKind::RadioGroup:
            control = new QGroupBox(Text(row.text), parent);
            break;
        case ControlKind::RadioButton: {
            auto* button = new QRadioButton(Text(row.text), parent);
            button->setChecked(row.checked);
            control = button;
            break;
        }
        case ControlKind::Panel: {
            auto* panel = new QFrame(parent);
            panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
            control = panel;
            break;
        }
        case ControlKind::Button:
            control = new QPushButton(Text(row.text), parent);
            break;
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(parent);
            edit->setFont(MakeFont(row.font, DesignPixelHeight(row.font)));
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), edit));
            control = edit;
            break;
        }
        }
        control->setObjectName(Text(row.name));
        if (row.kind != ControlKind::Label && row.kind != ControlKind::TabSheet) {
            control->setGeometry(rect);
        }
        controls_.insert(Text(row.name), control);
    }

    void Wire() {
        verdictTimer_.setSingleShot(true);
        verdictTimer_.setInterval(1000);
        connect(&verdictTimer_, &QTimer::timeout, this, [this] { Get<QLabel>("Label11")->hide(); });
        Get<QLabel>("Label11")->hide();
        NewTask();

        auto* edit = Get<QLineEdit>("Edit1");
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
    InstallFonts();
    StockWindow window;
    window.show();
    return application.exec();
}
