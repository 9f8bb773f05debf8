#pragma once
// The trainer's one window: seven pages, each with its task, entry field or answer buttons,
// level buttons and tally. The handlers decide nothing: they read the page's controls, call
// the engine and write back what it returned.

#include "Layout.h"
#include "TButton.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TRadioButton.h"
#include "TTimer.h"

#include "quintaro/Trainer.h"

#include <QHash>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class TPageControl;
class QScreen;

class TForm1 final : public QWidget {
    Q_OBJECT

public:
    // Without a random source the window seeds its own from the clock when it starts.
    explicit TForm1(std::unique_ptr<quintaro::RandomSource> random = nullptr);
    ~TForm1() override;

    // Every control of the layout by its name; null for an unknown name. A label is handed
    // out measured, even on a page that has not been on show yet.
    QWidget* Control(const QString& name) const;
    template <class T> T* Control(const QString& name) const {
        return dynamic_cast<T*>(Control(name));
    }
    TPageControl* PageControl1() const { return pageControl_; }
    TTimer* Timer1() const { return timer_; }

    // The resolution the layout has now, in pixels per inch (120 as designed).
    int PixelsPerInch() const { return pixelsPerInch_; }
    // Rescales the whole layout from the current resolution to `target`; below 96 or equal
    // to the current one it does nothing.
    void ChangeResolution(int target);

    // The event handlers, bound to their controls by the layout table.
    void FormCreate(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button8Click(QObject* Sender);
    void Button9Click(QObject* Sender);
    void Button10Click(QObject* Sender);
    void Button11Click(QObject* Sender);
    void Button12Click(QObject* Sender);
    void Button13Click(QObject* Sender);
    void Button14Click(QObject* Sender);
    void Button15Click(QObject* Sender);
    void Edit1KeyPress(QObject* Sender, char16_t& Key);
    void Edit2KeyPress(QObject* Sender, char16_t& Key);
    void Edit3KeyPress(QObject* Sender, char16_t& Key);
    void Edit4KeyPress(QObject* Sender, char16_t& Key);
    void Edit5KeyPress(QObject* Sender, char16_t& Key);
    void Edit6KeyPress(QObject* Sender, char16_t& Key);
    void RadioButtonClick(QObject* Sender);
    void RadioButtonSubClick(QObject* Sender);
    void RadioButtonMulClick(QObject* Sender);
    void RadioButtonDivClick(QObject* Sender);
    void RadioButtonWurzelClick(QObject* Sender);
    void RadioButtonQuadClick(QObject* Sender);
    void RadioButtonPrimClick(QObject* Sender);
    void Timer1Timer(QObject* Sender);

private:
    // The controls one page's handlers work on.
    struct Page {
        quintaro::ExerciseKind kind{};
        TEdit* entry = nullptr;   // none on the prime page
        TLabel* first = nullptr;  // the number, or the first of two
        TLabel* second = nullptr; // none on one-number pages
        TLabel* result = nullptr;
        TLabel* correct = nullptr;
        TLabel* wrong = nullptr;
        QList<TRadioButton*> levels;    // level 1 first
        QList<QWidget*> answerControls; // what the child answers with; it carries the task
        QString rightText;
        QString wrongText;
    };

    // Makes the controls from the layout table, scaled to `pixelsPerInch`.
    void BuildLayout(int pixelsPerInch);
    void BuildPages();
    void FollowScreen(QScreen* screen);
    Page& PageOf(quintaro::ExerciseKind kind) { return pages_[quintaro::IndexOf(kind)]; }

    // The routines the handlers share, one per role.
    void CheckAnswerOn(quintaro::ExerciseKind kind);
    void CheckPrimeAnswer(bool saysPrime);
    void CheckOnEnter(QObject* Sender, char16_t& Key, void (TForm1::*check)(QObject*));
    void ChangeLevelOn(quintaro::ExerciseKind kind);
    void ResetScoreOn(quintaro::ExerciseKind kind);
    void ShowVerdict(const Page& page, const quintaro::CheckResult& result);
    void ShowTask(const Page& page, const quintaro::ShownTask& task);
    static int SelectedLevel(const Page& page);
    static void FocusIfPossible(QWidget* control);

    std::unique_ptr<quintaro::RandomSource> random_;
    std::optional<quintaro::Trainer> trainer_;
    QHash<QString, QWidget*> controls_;
    TPageControl* pageControl_ = nullptr;
    TTimer* timer_ = nullptr;
    std::array<Page, quintaro::kExerciseCount> pages_{};
    int pixelsPerInch_ = kDesignPixelsPerInch;
    QMetaObject::Connection screenConnection_;
};

// The one window of the program, from its creation to its destruction.
extern TForm1* Form1;
