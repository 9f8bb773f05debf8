#pragma once
// The trainer's one window: seven pages, each with its task, entry field or answer buttons,
// level buttons and tally. It is the Qt screen of the window layer: its handlers hand each
// event to the layer's behaviour (quintaro/window/Behaviour.h), which tells the window, as
// its Screen, what to show.

#include "Layout.h"
#include "TButton.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TRadioButton.h"
#include "TTimer.h"

#include "quintaro/Trainer.h"
#include "quintaro/window/Behaviour.h"
#include "quintaro/window/Screen.h"

#include <QHash>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TPageControl;
class QScreen;

class TForm1 final : public QWidget, private quintaro::window::Screen {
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
    // Makes the controls from the layout table, scaled to `pixelsPerInch`.
    void BuildLayout(int pixelsPerInch);
    void BuildPages();
    void FollowScreen(QScreen* screen);

    // The routines the handlers share, one per role.
    void CheckOnEnter(quintaro::ExerciseKind kind, char16_t& Key);
    void ChangeLevelOn(quintaro::ExerciseKind kind);
    int SelectedLevel(quintaro::ExerciseKind kind) const;

    // What the behaviour does to the controls.
    void SetCaption(std::string_view control, std::string_view text) override;
    void SetVisible(std::string_view control, bool visible) override;
    void SetTextColour(std::string_view control, quintaro::window::Colour colour) override;
    void SetDescription(std::string_view control, std::string_view text) override;
    void SetChecked(std::string_view control, bool checked) override;
    void ShowPage(std::string_view page) override;
    std::string FieldText(std::string_view field) const override;
    void EmptyField(std::string_view field) override;
    void FocusIfPossible(std::string_view control) override;
    void StartTimer(int milliseconds) override;
    void StopTimer() override;
    void Announce(std::string_view message) override;
    QWidget* Named(std::string_view name) const;

    std::unique_ptr<quintaro::RandomSource> random_;
    std::optional<quintaro::window::WindowBehaviour> behaviour_;
    QHash<QString, QWidget*> controls_;
    TPageControl* pageControl_ = nullptr;
    TTimer* timer_ = nullptr;
    // Each page's level buttons, level 1 first; each page's kind in the page control's order.
    std::array<QList<TRadioButton*>, quintaro::kExerciseCount> levels_{};
    std::array<quintaro::ExerciseKind, quintaro::kExerciseCount> pageKinds_{};
    int pixelsPerInch_ = kDesignPixelsPerInch;
    QMetaObject::Connection screenConnection_;
};

// The one window of the program, from its creation to its destruction.
extern TForm1* Form1;
