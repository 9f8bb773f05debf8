#include "Unit1.h"

#include "Accessibility.h"
#include "Containers.h"
#include "Fonts.h"

#include <QScreen>
#include <QWindow>

using quintaro::ExerciseKind;
using quintaro::window::ControlRole;

TForm1* Form1 = nullptr;

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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
        behaviour_->PageShown(pageKinds_[static_cast<std::size_t>(index)]);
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
        const std::size_t page = quintaro::IndexOf(row.page);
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
        case ControlRole::Verdict:
            MarkAsVerdict(label);
            break;
        case ControlRole::Question:
        case ControlRole::RightCaption:
        case ControlRole::WrongCaption:
            ReadOnlyWithValue(label);
            break;
        case ControlRole::Level:
            if (levels_[page].size() < row.level) {
                levels_[page].resize(row.level);
            }
            levels_[page][row.level - 1] = qobject_cast<TRadioButton*>(control);
            break;
        case ControlRole::LevelFrame:
            frames[page] = qobject_cast<TRadioGroup*>(control);
            break;
        case ControlRole::Frame:
            if (row.kind == ControlKind::TabSheet) {
                pageKinds_[static_cast<std::size_t>(pageControl_->indexOf(control))] = row.page;
            }
            break;
        case ControlRole::TaskHeading:
        case ControlRole::TaskNumber:
        case ControlRole::SecondNumber:
        case ControlRole::Sign:
        case ControlRole::PanelHeading:
        case ControlRole::RightCount:
        case ControlRole::WrongCount:
        case ControlRole::Reset:
        case ControlRole::Check:
        case ControlRole::EntryField:
        case ControlRole::Yes:
        case ControlRole::No:
            break;
        }
    }
    // The level buttons lie on the page, not inside the frame drawn around them, so each
    // carries the frame's question.
    for (std::size_t page = 0; page < levels_.size(); ++page) {
        for (TRadioButton* level : std::as_const(levels_[page])) {
            level->setAccessibleDescription(frames[page]->title());
        }
    }
}

void TForm1::FormCreate(QObject* /*Sender*/) {
    if (!random_) {
        random_ = std::make_unique<quintaro::SeededRandom>(); // seeded once, from the clock
    }
    behaviour_.emplace(static_cast<quintaro::window::Screen&>(*this), *random_);
    for (const ControlRow& row : LayoutRows()) {
        if (row.role == ControlRole::EntryField) {
            qobject_cast<TEdit*>(Named(row.name))->SetNumbersOnly(true);
        }
        if (row.role == ControlRole::Verdict && row.page == ExerciseKind::Prim) {
            qobject_cast<TLabel*>(Named(row.name))->BringToFront();
        }
    }
    timer_->SetInterval(quintaro::window::kVerdictMilliseconds);
    behaviour_->Start();
}

// Check buttons, and the Enter key in the entry fields.
void TForm1::Button1Click(QObject*) { behaviour_->Check(ExerciseKind::Add); }
void TForm1::Button4Click(QObject*) { behaviour_->Check(ExerciseKind::Sub); }
void TForm1::Button6Click(QObject*) { behaviour_->Check(ExerciseKind::Mul); }
void TForm1::Button8Click(QObject*) { behaviour_->Check(ExerciseKind::Div); }
void TForm1::Button10Click(QObject*) { behaviour_->Check(ExerciseKind::Wurzel); }
void TForm1::Button12Click(QObject*) { behaviour_->Check(ExerciseKind::Quad); }
void TForm1::Edit1KeyPress(QObject*, char16_t& Key) { CheckOnEnter(ExerciseKind::Add, Key); }
void TForm1::Edit2KeyPress(QObject*, char16_t& Key) { CheckOnEnter(ExerciseKind::Sub, Key); }
void TForm1::Edit3KeyPress(QObject*, char16_t& Key) { CheckOnEnter(ExerciseKind::Mul, Key); }
void TForm1::Edit4KeyPress(QObject*, char16_t& Key) { CheckOnEnter(ExerciseKind::Div, Key); }
void TForm1::Edit5KeyPress(QObject*, char16_t& Key) { CheckOnEnter(ExerciseKind::Wurzel, Key); }
void TForm1::Edit6KeyPress(QObject*, char16_t& Key) { CheckOnEnter(ExerciseKind::Quad, Key); }

// "JA" and "NEIN" on the prime page.
void TForm1::Button14Click(QObject*) { behaviour_->AnswerPrime(true); }
void TForm1::Button15Click(QObject*) { behaviour_->AnswerPrime(false); }

// Level buttons.
void TForm1::RadioButtonClick(QObject*) { ChangeLevelOn(ExerciseKind::Add); }
void TForm1::RadioButtonSubClick(QObject*) { ChangeLevelOn(ExerciseKind::Sub); }
void TForm1::RadioButtonMulClick(QObject*) { ChangeLevelOn(ExerciseKind::Mul); }
void TForm1::RadioButtonDivClick(QObject*) { ChangeLevelOn(ExerciseKind::Div); }
void TForm1::RadioButtonWurzelClick(QObject*) { ChangeLevelOn(ExerciseKind::Wurzel); }
void TForm1::RadioButtonQuadClick(QObject*) { ChangeLevelOn(ExerciseKind::Quad); }
void TForm1::RadioButtonPrimClick(QObject*) { ChangeLevelOn(ExerciseKind::Prim); }

// Reset buttons ("zurücksetzen").
void TForm1::Button2Click(QObject*) { behaviour_->Reset(ExerciseKind::Add); }
void TForm1::Button3Click(QObject*) { behaviour_->Reset(ExerciseKind::Sub); }
void TForm1::Button5Click(QObject*) { behaviour_->Reset(ExerciseKind::Mul); }
void TForm1::Button7Click(QObject*) { behaviour_->Reset(ExerciseKind::Div); }
void TForm1::Button9Click(QObject*) { behaviour_->Reset(ExerciseKind::Wurzel); }
void TForm1::Button11Click(QObject*) { behaviour_->Reset(ExerciseKind::Quad); }
void TForm1::Button13Click(QObject*) { behaviour_->Reset(ExerciseKind::Prim); }

// Hides every verdict once the second is up.
void TForm1::Timer1Timer(QObject*) { behaviour_->TimerTicked(); }

void TForm1::CheckOnEnter(ExerciseKind kind, char16_t& Key) {
    if (behaviour_->KeyTyped(kind, Key)) {
        Key = 0; // the field must not see the Enter
    }
}

void TForm1::ChangeLevelOn(ExerciseKind kind) {
    behaviour_->ChooseLevel(kind, SelectedLevel(kind));
}

int TForm1::SelectedLevel(ExerciseKind kind) const {
    // The first checked button in lookup order; with none checked, the last level (on the
    // prime page: level 2 unless "Primzahlen bis 50" is checked).
    const QList<TRadioButton*>& levels = levels_[quintaro::IndexOf(kind)];
    for (qsizetype index = 0; index < levels.size(); ++index) {
        if (levels[index]->isChecked()) {
            return static_cast<int>(index) + 1;
        }
    }
    return static_cast<int>(levels.size());
}

QWidget* TForm1::Named(std::string_view name) const { return controls_.value(FromUtf8(name)); }

void TForm1::SetCaption(std::string_view control, std::string_view text) {
    qobject_cast<TLabel*>(Named(control))->SetCaption(FromUtf8(text));
}

void TForm1::SetVisible(std::string_view control, bool visible) {
    Named(control)->setVisible(visible);
}

void TForm1::SetTextColour(std::string_view control, quintaro::window::Colour colour) {
    qobject_cast<TLabel*>(Named(control))->SetTextColor(ToQColor(colour));
}

void TForm1::SetDescription(std::string_view control, std::string_view text) {
    Named(control)->setAccessibleDescription(FromUtf8(text));
}

void TForm1::SetChecked(std::string_view control, bool checked) {
    // Checked already, so no level handler runs.
    qobject_cast<TRadioButton*>(Named(control))->setChecked(checked);
}

void TForm1::ShowPage(std::string_view page) { pageControl_->setCurrentWidget(Named(page)); }

std::string TForm1::FieldText(std::string_view field) const {
    return qobject_cast<TEdit*>(Named(field))->text().toStdString();
}

void TForm1::EmptyField(std::string_view field) { qobject_cast<TEdit*>(Named(field))->Empty(); }

void TForm1::FocusIfPossible(std::string_view control) {
    // Only a control whose whole chain of parents is on show and enabled can take the focus;
    // the entry field of a page that is not on show cannot.
    QWidget* widget = Named(control);
    if (widget->isVisible() && widget->isEnabled()) {
        widget->setFocus(Qt::OtherFocusReason);
    }
}

void TForm1::StartTimer(int milliseconds) {
    timer_->SetInterval(milliseconds);
    timer_->SetEnabled(true);
}

void TForm1::StopTimer() { timer_->SetEnabled(false); }

void TForm1::Announce(std::string_view message) { ::Announce(this, FromUtf8(message)); }
