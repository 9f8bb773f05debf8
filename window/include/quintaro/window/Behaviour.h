#pragma once
// What the window does, without a toolkit: each event a child causes (an answer, a level
// button, a reset, a page on show, the verdict's second) goes to the engine once, and what it
// hands back goes to the screen once: captions, the verdict's colour and its second, the
// focus, the emptied field and the sentence a screen reader hears. It keeps what each page
// shows, so it never asks the engine again for what it already told the screen.
// It does not know where the controls are, how they look or how events reach it.

#include "quintaro/Trainer.h"
#include "quintaro/window/Screen.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quintaro::window {

// How long a verdict stays on show.
inline constexpr int kVerdictMilliseconds = 1000;

// The character an Enter key types.
inline constexpr char16_t kEnterKey = 13;

// The characters that a field of digits takes of `typed`: its digits, in their order.
std::u16string DigitsOf(std::u16string_view typed);

class WindowBehaviour {
public:
    WindowBehaviour(Screen& screen, RandomSource& random);

    // The window's first state: tallies at "noch keine", every verdict hidden, level 1
    // chosen everywhere, the first page on show and every page's first task.
    void Start();

    // "überprüfen" on an answer page, or Enter in its field: judges the field's text.
    void Check(ExerciseKind kind);
    // "JA" (saysPrime) or "NEIN" on the prime page.
    void AnswerPrime(bool saysPrime);
    // A level button was chosen (1 first): a new task at that level.
    void ChooseLevel(ExerciseKind kind, int level);
    // "zurücksetzen": both tallies back to "noch keine", the task stays.
    void Reset(ExerciseKind kind);
    // The page of `kind` came on show: says which, with its task.
    void PageShown(ExerciseKind kind);
    // The verdict's second is up: hides every verdict.
    void TimerTicked();

    // A key typed into the entry field of `kind`: Enter checks the answer and is consumed
    // (returns true), any other key is left to the field.
    bool KeyTyped(ExerciseKind kind, char16_t key);

    // The event a click on the table's control `name` causes; false where it causes none.
    bool Clicked(std::string_view name);

    // The level chosen on the page of `kind`, 1 first.
    int LevelOn(ExerciseKind kind) const;

private:
    // What one page shows, and the table's names of its controls.
    struct Page {
        ExerciseKind kind{};
        std::string_view sheet;   // the page itself
        std::string_view caption; // its tab caption
        std::string_view entry;   // none on the prime page
        std::string_view first;   // the number, or the first of two
        std::string_view second;  // none on one-number pages
        std::string_view verdict;
        std::string_view rightCount;
        std::string_view wrongCount;
        std::vector<const ControlRow*> levels;        // level 1 first
        std::vector<std::string_view> answerControls; // what the child answers with
        std::string_view rightText;
        std::string_view wrongText;
        ShownTask task;
        ShownScore score;
        int level = 1;
    };

    Page& PageOf(ExerciseKind kind) { return pages_[IndexOf(kind)]; }
    const Page& PageOf(ExerciseKind kind) const { return pages_[IndexOf(kind)]; }
    void ShowVerdict(Page& page, const CheckResult& result);
    void ShowTask(Page& page, const ShownTask& task);
    void ShowScore(Page& page, const ShownScore& score);
    void StartTimer();
    void StopTimer();

    Screen& screen_;
    Trainer trainer_;
    std::array<Page, kExerciseCount> pages_{};
    bool timerRunning_ = false;
};

} // namespace quintaro::window
