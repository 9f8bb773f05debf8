#include "Unit1.h"

#include "Accessibility.h"
#include "Containers.h"
#include "Fonts.h"

#include <QScreen>
#include <QWindow>

using quintaro::CheckResult;
using quintaro::Counter;
using quintaro::ExerciseKind;
using quintaro::ShownTask;
using quintaro::Verdict;

TForm1* Form1 = nullptr;

namespace {

constexpr char16_t kEnterKey = 13;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// What a blind child hears is what the engine holds, not what the labels happen to show.
ShownTally TallyOf(const quintaro::Trainer& trainer, ExerciseKind kind) {
    const quintaro::ShownScore score = trainer.ScoreOf(kind);
    return {Text(score.correctText), Text(score.wrongText)};
}

QString SpokenTask(const quintaro::Trainer& trainer, ExerciseKind kind) {
    return TaskSentence(kind, trainer.TaskOf(kind));
}

} // namespace

TForm1::TForm1(std::unique_ptr<quintaro::RandomSource> random) : random_(std::move(random)) {
    Form1 = this;
    InstallAccessibility();
    setObjectName(QStringLiteral("Form1"));
    // A fixed single border: close and minimise, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Quintaro"));
    // The background is the colour of three-dimensional faces; the pages inherit it.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);

    // The controls are made at the scale of the screen the window will open on, which gives
    // them the values that scaling the table's afterwards would, without loading and
    // measuring every font twice. From then on the window follows its screen.
    create();
    BuildLayout(qRound(windowHandle()->screen()->logicalDotsPerInch()));
    BuildPages();
    timer_ = new TTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->OnTimer = [this] { Timer1Timer(timer_); };
    FollowScreen(windowHandle()->screen());
    connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
        FollowScreen(screen);
        if (screen != nullptr) {
            ChangeResolution(qRound(screen->logicalDotsPerInch()));
        }
    });

    FormCreate(this);
    connect(pageControl_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index < 0) {
            return;
        }
        const ExerciseKind kind = pages_[static_cast<std::size_t>(index)].kind;
        Announce(this, PageAnnouncement(pageControl_->tabText(index), SpokenTask(*trainer_, kind)));
    });
}

TForm1::~TForm1() {
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

QWidget* TForm1::Control(const QString& name) const {
    QWidget* control = controls_.value(name);
    if (auto* label = qobject_cast<TLabel*>(control)) {
        label->EnsureMeasured(); // whoever asks may read its size
    }
    return control;
}

void TForm1::BuildPages() {
    // A page is read with its tab's caption.
    for (int index = 0; index < pageControl_->count(); ++index) {
        pageControl_->widget(index)->setAccessibleName(pageControl_->tabText(index));
    }
    std::array<TRadioGroup*, quintaro::kExerciseCount> frames{};
    for (const ControlRow& row : LayoutRows()) {
        QWidget* control = controls_.value(FromTable(row.name)); // labels left unmeasured
        const QString spoken = FromTable(row.spoken);
        Page& page = PageOf(row.page);
        page.kind = row.page;
        // A label that shows only a value ("3", "49") is read after what it counts.
        auto* label = qobject_cast<TLabel*>(control);
        if (label != nullptr && !spoken.isEmpty() &&
            (row.role == ControlRole::TaskNumber || row.role == ControlRole::RightCount ||
             row.role == ControlRole::WrongCount)) {
            label->SetAccessiblePrefix(spoken);
        } else if (!spoken.isEmpty()) {
            control->setAccessibleName(spoken);
        }
        switch (row.role) {
        case ControlRole::TaskNumber:
            page.first = label;
            break;
        case ControlRole::SecondNumber:
            page.second = label;
            break;
        case ControlRole::Verdict:
            page.result = label;
            MarkAsVerdict(label);
            break;
        case ControlRole::RightCount:
            page.correct = label;
            break;
        case ControlRole::WrongCount:
            page.wrong = label;
            break;
        case ControlRole::Question:
        case ControlRole::RightCaption:
        case ControlRole::WrongCaption:
            ReadOnlyWithValue(label);
            break;
        case ControlRole::Level:
            if (page.levels.size() < row.level) {
                page.levels.resize(row.level);
            }
            page.levels[row.level - 1] = qobject_cast<TRadioButton*>(control);
            break;
        case ControlRole::LevelFrame:
            frames[quintaro::IndexOf(row.page)] = qobject_cast<TRadioGroup*>(control);
            break;
        case ControlRole::EntryField:
            page.entry = qobject_cast<TEdit*>(control);
            page.answerControls = {control};
            break;
        case ControlRole::Yes:
        case ControlRole::No:
            page.answerControls.append(control);
            break;
        case ControlRole::Frame:
        case ControlRole::TaskHeading:
        case ControlRole::Sign:
        case ControlRole::PanelHeading:
        case ControlRole::Reset:
        case ControlRole::Check:
            break;
        }
    }
    for (Page& page : pages_) {
        // The level buttons lie on the page, not inside the frame drawn around them, so
        // each carries the frame's question.
        for (TRadioButton* level : std::as_const(page.levels)) {
            level->setAccessibleDescription(frames[quintaro::IndexOf(page.kind)]->title());
        }
        const bool prime = page.kind == ExerciseKind::Prim;
        page.rightText = prime ? QStringLiteral("RICHTIG!") : QStringLiteral("RICHTIG GERECHNET!");
        page.wrongText = prime ? QStringLiteral("FALSCH!") : QStringLiteral("FALSCH GERECHNET!");
    }
}

void TForm1::FormCreate(QObject* /*Sender*/) {
    if (!random_) {
        random_ = std::make_unique<quintaro::SeededRandom>(); // seeded once, from the clock
    }
    trainer_.emplace(*random_);

    for (const Page& page : pages_) {
        if (page.entry != nullptr) {
            page.entry->SetNumbersOnly(true);
        }
    }
    for (const Page& page : pages_) {
        page.result->setVisible(false);
    }
    PageOf(ExerciseKind::Prim).result->BringToFront();
    timer_->SetInterval(1000);
    timer_->SetEnabled(false);

    const quintaro::StartResult start = trainer_->StartExercises();

    for (const Page& page : pages_) {
        const quintaro::ShownScore& score = start[quintaro::IndexOf(page.kind)].score;
        page.correct->SetCaption(Text(score.correctText));
        page.wrong->SetCaption(Text(score.wrongText));
    }
    pageControl_->setCurrentWidget(Control("TabSheet1"));
    for (const Page& page : pages_) {
        page.levels.first()->setChecked(true); // checked already, so no level handler runs
    }
    for (const Page& page : pages_) {
        ShowTask(page, start[quintaro::IndexOf(page.kind)].task);
    }
}

// Check buttons, and the Enter key in the entry fields.
void TForm1::Button1Click(QObject*) { CheckAnswerOn(ExerciseKind::Add); }
void TForm1::Button4Click(QObject*) { CheckAnswerOn(ExerciseKind::Sub); }
void TForm1::Button6Click(QObject*) { CheckAnswerOn(ExerciseKind::Mul); }
void TForm1::Button8Click(QObject*) { CheckAnswerOn(ExerciseKind::Div); }
void TForm1::Button10Click(QObject*) { CheckAnswerOn(ExerciseKind::Wurzel); }
void TForm1::Button12Click(QObject*) { CheckAnswerOn(ExerciseKind::Quad); }
void TForm1::Edit1KeyPress(QObject* Sender, char16_t& Key) {
    CheckOnEnter(Sender, Key, &TForm1::Button1Click);
}
void TForm1::Edit2KeyPress(QObject* Sender, char16_t& Key) {
    CheckOnEnter(Sender, Key, &TForm1::Button4Click);
}
void TForm1::Edit3KeyPress(QObject* Sender, char16_t& Key) {
    CheckOnEnter(Sender, Key, &TForm1::Button6Click);
}
void TForm1::Edit4KeyPress(QObject* Sender, char16_t& Key) {
    CheckOnEnter(Sender, Key, &TForm1::Button8Click);
}
void TForm1::Edit5KeyPress(QObject* Sender, char16_t& Key) {
    CheckOnEnter(Sender, Key, &TForm1::Button10Click);
}
void TForm1::Edit6KeyPress(QObject* Sender, char16_t& Key) {
    CheckOnEnter(Sender, Key, &TForm1::Button12Click);
}

// "JA" and "NEIN" on the prime page.
void TForm1::Button14Click(QObject*) { CheckPrimeAnswer(true); }
void TForm1::Button15Click(QObject*) { CheckPrimeAnswer(false); }

// Level buttons.
void TForm1::RadioButtonClick(QObject*) { ChangeLevelOn(ExerciseKind::Add); }
void TForm1::RadioButtonSubClick(QObject*) { ChangeLevelOn(ExerciseKind::Sub); }
void TForm1::RadioButtonMulClick(QObject*) { ChangeLevelOn(ExerciseKind::Mul); }
void TForm1::RadioButtonDivClick(QObject*) { ChangeLevelOn(ExerciseKind::Div); }
void TForm1::RadioButtonWurzelClick(QObject*) { ChangeLevelOn(ExerciseKind::Wurzel); }
void TForm1::RadioButtonQuadClick(QObject*) { ChangeLevelOn(ExerciseKind::Quad); }
void TForm1::RadioButtonPrimClick(QObject*) { ChangeLevelOn(ExerciseKind::Prim); }

// Reset buttons ("zurücksetzen").
void TForm1::Button2Click(QObject*) { ResetScoreOn(ExerciseKind::Add); }
void TForm1::Button3Click(QObject*) { ResetScoreOn(ExerciseKind::Sub); }
void TForm1::Button5Click(QObject*) { ResetScoreOn(ExerciseKind::Mul); }
void TForm1::Button7Click(QObject*) { ResetScoreOn(ExerciseKind::Div); }
void TForm1::Button9Click(QObject*) { ResetScoreOn(ExerciseKind::Wurzel); }
void TForm1::Button11Click(QObject*) { ResetScoreOn(ExerciseKind::Quad); }
void TForm1::Button13Click(QObject*) { ResetScoreOn(ExerciseKind::Prim); }

// Hides every verdict once the second is up.
void TForm1::Timer1Timer(QObject*) {
    for (const Page& page : pages_) {
        page.result->setVisible(false);
    }
    timer_->SetEnabled(false);
}

void TForm1::CheckOnEnter(QObject* Sender, char16_t& Key, void (TForm1::*check)(QObject*)) {
    if (Key == kEnterKey) {
        Key = 0; // the field must not see the Enter
        (this->*check)(Sender);
    }
}

void TForm1::CheckAnswerOn(ExerciseKind kind) {
    const Page& page = PageOf(kind);
    const std::string text = page.entry->text().toStdString();
    const CheckResult result = trainer_->CheckAnswer(kind, text, SelectedLevel(page));
    ShowVerdict(page, result);
    page.entry->Empty();
    FocusIfPossible(page.entry);
    timer_->SetEnabled(true);
}

void TForm1::CheckPrimeAnswer(bool saysPrime) {
    const Page& page = PageOf(ExerciseKind::Prim);
    ShowVerdict(page, trainer_->CheckPrimeAnswer(saysPrime, SelectedLevel(page)));
    timer_->SetEnabled(true);
}

void TForm1::ChangeLevelOn(ExerciseKind kind) {
    const Page& page = PageOf(kind);
    const int level = SelectedLevel(page);
    ShowTask(page, trainer_->ChangeLevel(kind, level));
    page.result->setVisible(false);
    Announce(this, LevelAnnouncement(kind, SpokenName(page.levels[level - 1]),
                                     SpokenTask(*trainer_, kind)));
}

void TForm1::ResetScoreOn(ExerciseKind kind) {
    const Page& page = PageOf(kind);
    const quintaro::ShownScore score = trainer_->ResetScore(kind);
    page.correct->SetCaption(Text(score.correctText));
    page.wrong->SetCaption(Text(score.wrongText));
    timer_->SetEnabled(false);
    page.result->SetCaption(QString());
    page.result->setVisible(false);
    if (page.entry != nullptr) {
        page.entry->Empty();
        FocusIfPossible(page.entry);
    }
    Announce(this, ResetAnnouncement(kind, TallyOf(*trainer_, kind), SpokenTask(*trainer_, kind)));
}

void TForm1::ShowVerdict(const Page& page, const CheckResult& result) {
    const bool right = result.verdict == Verdict::Right;
    const QString verdict = right ? page.rightText : page.wrongText;
    page.result->SetCaption(verdict);
    page.result->SetTextColor(right ? clGreen : clRed);
    page.result->setVisible(true);
    TLabel* counter = result.counter.which == Counter::Correct ? page.correct : page.wrong;
    counter->SetCaption(Text(result.counter.text));
    if (result.newTask) {
        ShowTask(page, *result.newTask);
    }
    // A sighted child sees the verdict, both tallies and the task at one glance; a blind
    // child hears them in one message.
    Announce(this, AnswerAnnouncement(page.kind, verdict, right, TallyOf(*trainer_, page.kind),
                                      SpokenTask(*trainer_, page.kind)));
}

void TForm1::ShowTask(const Page& page, const ShownTask& task) {
    page.first->SetCaption(Text(task.first));
    if (page.second != nullptr) {
        page.second->SetCaption(Text(task.second));
    }
    const QString sentence = TaskSentence(page.kind, task);
    for (QWidget* control : page.answerControls) {
        control->setAccessibleDescription(sentence);
    }
    if (page.entry != nullptr) {
        page.entry->Empty();
    }
}

int TForm1::SelectedLevel(const Page& page) {
    // The first checked button in lookup order; with none checked, the last level (on the
    // prime page: level 2 unless "Primzahlen bis 50" is checked).
    for (qsizetype index = 0; index < page.levels.size(); ++index) {
        if (page.levels[index]->isChecked()) {
            return static_cast<int>(index) + 1;
        }
    }
    return static_cast<int>(page.levels.size());
}

void TForm1::FocusIfPossible(QWidget* control) {
    // Only a control whose whole chain of parents is on show and enabled can take the focus;
    // the entry field of a page that is not on show cannot.
    if (control->isVisible() && control->isEnabled()) {
        control->setFocus(Qt::OtherFocusReason);
    }
}
