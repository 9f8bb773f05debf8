/*
 * Sorts the control table into one record per exercise kind, then uses those records to carry each
 * event from screen to trainer and back. An event looks up its page, asks the trainer where
 * something has to be judged or drawn, and passes the result to the Show helpers, which store it
 * in the page before sending it to the screen. Announcements are built last, from that stored
 * state, so they speak of the new tally and task. Start has to run before other events, since it
 * fills in the first tasks and tallies. All pages share one timer.
 */
#include "quintaro/window/Behaviour.h"

#include "quintaro/window/Sentences.h"

#include <algorithm>

namespace quintaro::window {

namespace {

std::string_view SpokenNameOf(const ControlRow& row) {
    return row.spoken.empty() ? row.text : row.spoken;
}

} // namespace

// Only the ASCII digits 0 to 9 pass, so "-1 2,5" gives "125"; a text without digits gives an empty
// string.
std::u16string DigitsOf(std::u16string_view typed) {
    std::u16string digits;
    std::copy_if(typed.begin(), typed.end(), std::back_inserter(digits),
                 [](char16_t c) { return c >= u'0' && c <= u'9'; });
    return digits;
}

// Pages keep views of the rows' names and pointers to the level rows, so the table has to outlive
// this object.
WindowBehaviour::WindowBehaviour(Screen& screen, RandomSource& random)
    : screen_(screen), trainer_(random) {
    for (const ControlRow& row : Rows()) {
        Page& page = PageOf(row.page);
        page.kind = row.page;
        switch (row.role) {
        case ControlRole::TaskNumber:
            page.first = row.name;
            break;
        case ControlRole::SecondNumber:
            page.second = row.name;
            break;
        case ControlRole::Verdict:
            page.verdict = row.name;
            break;
        case ControlRole::RightCount:
            page.rightCount = row.name;
            break;
        case ControlRole::WrongCount:
            page.wrongCount = row.name;
            break;
        case ControlRole::Level:
            // The list grows to the highest level met so far, so level rows may come in any order.
            // Level 3 coming first makes three slots and fills index 2; levels have to start at 1
            // and leave no gap, or a slot stays null.
            if (page.levels.size() < static_cast<std::size_t>(row.level)) {
                page.levels.resize(static_cast<std::size_t>(row.level));
            }
            page.levels[static_cast<std::size_t>(row.level - 1)] = &row;
            break;
        case ControlRole::EntryField:
            page.entry = row.name;
            page.answerControls = {row.name};
            break;
        case ControlRole::Yes:
        case ControlRole::No:
            page.answerControls.push_back(row.name);
            break;
        case ControlRole::Frame:
            // The page control is a Frame too and carries a page value, so only a tab sheet may
            // set the sheet and its caption.
            if (row.kind == ControlKind::TabSheet) {
                page.sheet = row.name;
                page.caption = row.text;
            }
            break;
        case ControlRole::TaskHeading:
        case ControlRole::Sign:
        case ControlRole::Question:
        case ControlRole::LevelFrame:
        case ControlRole::PanelHeading:
        case ControlRole::RightCaption:
        case ControlRole::WrongCaption:
        case ControlRole::Reset:
        case ControlRole::Check:
            break;
        }
    }
    // Runs after the table is read, because each page's kind is known only then.
    for (Page& page : pages_) {
        page.rightText = VerdictsOf(page.kind).right;
        page.wrongText = VerdictsOf(page.kind).wrong;
    }
}

void WindowBehaviour::Start() {
    for (const Page& page : pages_) {
        screen_.SetVisible(page.verdict, false);
    }
    StopTimer();
    // One call yields the first score and task of every page; both loops below draw on this same
    // result.
    const StartResult start = trainer_.StartExercises();
    for (Page& page : pages_) {
        ShowScore(page, start[IndexOf(page.kind)].score);
    }
    screen_.ShowPage(PageOf(ExerciseKind::Add).sheet);
    for (Page& page : pages_) {
        page.level = 1;
        screen_.SetChecked(page.levels.front()->name, true);
    }
    for (Page& page : pages_) {
        ShowTask(page, start[IndexOf(page.kind)].task);
    }
}

void WindowBehaviour::Check(ExerciseKind kind) {
    Page& page = PageOf(kind);
    if (page.entry.empty()) {
        return; // the prime page is answered with its two buttons
    }
    // The text has to be read before ShowVerdict, because showing a new task empties the field.
    const std::string text = screen_.FieldText(page.entry);
    const CheckResult result = trainer_.CheckAnswer(kind, text, page.level);
    ShowVerdict(page, result);
    // Needed even though ShowTask empties the field, since a result without a new task never gets
    // there.
    screen_.EmptyField(page.entry);
    screen_.FocusIfPossible(page.entry);
    StartTimer();
    // ShowVerdict has already updated the page, so the tally includes this answer and the task is
    // the one now on show.
    screen_.Announce(AnswerAnnouncement(
        kind, result.verdict == Verdict::Right ? page.rightText : page.wrongText,
        result.verdict == Verdict::Right, page.score, TaskSentence(kind, page.task)));
}

void WindowBehaviour::AnswerPrime(bool saysPrime) {
    Page& page = PageOf(ExerciseKind::Prim);
    const CheckResult result = trainer_.CheckPrimeAnswer(saysPrime, page.level);
    ShowVerdict(page, result);
    StartTimer();
    const bool right = result.verdict == Verdict::Right;
    screen_.Announce(AnswerAnnouncement(page.kind, right ? page.rightText : page.wrongText, right,
                                        page.score, TaskSentence(page.kind, page.task)));
}

void WindowBehaviour::ChooseLevel(ExerciseKind kind, int level) {
    Page& page = PageOf(kind);
    // With three level buttons, 0 and 4 are ignored and the page keeps its level and task.
    if (level < 1 || static_cast<std::size_t>(level) > page.levels.size()) {
        return;
    }
    page.level = level;
    ShowTask(page, trainer_.ChangeLevel(kind, level));
    screen_.SetVisible(page.verdict, false);
    screen_.Announce(
        LevelAnnouncement(kind, SpokenNameOf(*page.levels[static_cast<std::size_t>(level - 1)]),
                          TaskSentence(kind, page.task)));
}

void WindowBehaviour::Reset(ExerciseKind kind) {
    Page& page = PageOf(kind);
    ShowScore(page, trainer_.ResetScore(kind));
    StopTimer();
    screen_.SetCaption(page.verdict, "");
    screen_.SetVisible(page.verdict, false);
    // The prime page has no entry field, so there is nothing to empty or focus.
    if (!page.entry.empty()) {
        screen_.EmptyField(page.entry);
        screen_.FocusIfPossible(page.entry);
    }
    screen_.Announce(ResetAnnouncement(kind, page.score, TaskSentence(kind, page.task)));
}

void WindowBehaviour::PageShown(ExerciseKind kind) {
    const Page& page = PageOf(kind);
    screen_.Announce(PageAnnouncement(page.caption, TaskSentence(kind, page.task)));
}

// Hides the verdict on every page, because the child may have changed pages since answering. The
// screen's timer repeats until stopped, hence the StopTimer at the end.
void WindowBehaviour::TimerTicked() {
    for (const Page& page : pages_) {
        screen_.SetVisible(page.verdict, false);
    }
    StopTimer();
}

bool WindowBehaviour::KeyTyped(ExerciseKind kind, char16_t key) {
    // On a page without an entry field even Enter is reported as not consumed.
    if (key != kEnterKey || PageOf(kind).entry.empty()) {
        return false;
    }
    Check(kind);
    return true;
}

bool WindowBehaviour::Clicked(std::string_view name) {
    const ControlRow* row = RowNamed(name);
    if (row == nullptr) {
        return false;
    }
    // Every role is listed and there is no default, so a compiler can warn when a new role is not
    // handled here.
    switch (row->role) {
    case ControlRole::Check:
        Check(row->page);
        return true;
    case ControlRole::Yes:
        // The row's page is not needed, as AnswerPrime works on the prime page alone.
        AnswerPrime(true);
        return true;
    case ControlRole::No:
        AnswerPrime(false);
        return true;
    case ControlRole::Reset:
        Reset(row->page);
        return true;
    case ControlRole::Level:
        ChooseLevel(row->page, row->level);
        return true;
    case ControlRole::Frame:
    case ControlRole::TaskHeading:
    case ControlRole::TaskNumber:
    case ControlRole::SecondNumber:
    case ControlRole::Sign:
    case ControlRole::Question:
    case ControlRole::Verdict:
    case ControlRole::LevelFrame:
    case ControlRole::PanelHeading:
    case ControlRole::RightCaption:
    case ControlRole::RightCount:
    case ControlRole::WrongCaption:
    case ControlRole::WrongCount:
    case ControlRole::EntryField:
        return false;
    }
    return false;
}

int WindowBehaviour::LevelOn(ExerciseKind kind) const { return PageOf(kind).level; }

void WindowBehaviour::ShowVerdict(Page& page, const CheckResult& result) {
    const bool right = result.verdict == Verdict::Right;
    // Text and colour are set before the label becomes visible, so the previous verdict does not
    // appear first.
    screen_.SetCaption(page.verdict, right ? page.rightText : page.wrongText);
    screen_.SetTextColour(page.verdict, right ? kGreen : kRed);
    screen_.SetVisible(page.verdict, true);
    // The result carries just the one tally that changed, and the trainer says which; the other
    // keeps its stored text.
    if (result.counter.which == Counter::Correct) {
        page.score.correctText = result.counter.text;
        screen_.SetCaption(page.rightCount, page.score.correctText);
    } else {
        page.score.wrongText = result.counter.text;
        screen_.SetCaption(page.wrongCount, page.score.wrongText);
    }
    // Without a new task the current one stays on show and in the page's record.
    if (result.newTask) {
        ShowTask(page, *result.newTask);
    }
}

void WindowBehaviour::ShowTask(Page& page, const ShownTask& task) {
    page.task = task;
    screen_.SetCaption(page.first, task.first);
    if (!page.second.empty()) {
        screen_.SetCaption(page.second, task.second);
    }
    const std::string sentence = TaskSentence(page.kind, task);
    // The entry field, or both buttons on the prime page, gets the task as its description, so a
    // screen reader can read it with the focused control.
    for (std::string_view control : page.answerControls) {
        screen_.SetDescription(control, sentence);
    }
    if (!page.entry.empty()) {
        screen_.EmptyField(page.entry);
    }
}

void WindowBehaviour::ShowScore(Page& page, const ShownScore& score) {
    page.score = score;
    screen_.SetCaption(page.rightCount, score.correctText);
    screen_.SetCaption(page.wrongCount, score.wrongText);
}

void WindowBehaviour::StartTimer() {
    // The flag also keeps the screen's rule that a timer is started only while stopped. With
    // answers at 0 and 700 milliseconds, the second verdict is hidden at about 1000, after some
    // 300 on show.
    if (!timerRunning_) { // a verdict shown again keeps the first one's deadline
        timerRunning_ = true;
        screen_.StartTimer(kVerdictMilliseconds);
    }
}

void WindowBehaviour::StopTimer() {
    timerRunning_ = false;
    screen_.StopTimer();
}

} // namespace quintaro::window
