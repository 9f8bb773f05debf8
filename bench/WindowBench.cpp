// The window's response, in process on the offscreen platform: the time from a real key or
// click event to the labels updated, for a check (Enter in Edit1 with a right and with a wrong
// answer), a level change, a reset and the verdict timer's tick. The "painted" variants also
// take the repaint that the event causes. Each iteration is timed on its own; the counters give
// the median, the 90th percentile and the slowest event.

#include "Fonts.h"
#include "Startup.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TRadioButton.h"
#include "Unit1.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

TForm1* window = nullptr;

template <class T> T* Get(const char* name) {
    T* control = window->Control<T>(QString::fromLatin1(name));
    if (control == nullptr) {
        qFatal("no control %s", name);
    }
    return control;
}

// The answer to the task on "Addition", as a child reads it off the labels.
int AdditionAnswer() {
    return Get<TLabel>("Label7")->text().toInt() + Get<TLabel>("Label9")->text().toInt();
}

// A second has passed since the last verdict: the tick has hidden it and the timer is off.
void SecondLater() {
    if (window->Timer1()->Enabled()) {
        window->Timer1Timer(window->Timer1());
    }
}

void EnterAnswer(int answer) {
    TEdit* edit = Get<TEdit>("Edit1");
    edit->setFocus(Qt::OtherFocusReason);
    edit->setText(QString::number(answer));
}

// Untimed `prepare` (and the repaint it causes), then the timed `act`, once per iteration.
template <class Prepare, class Act>
void Respond(benchmark::State& state, Prepare prepare, Act act) {
    using Clock = std::chrono::steady_clock;
    const bool painted = state.range(0) != 0;
    std::vector<double> seconds;
    for (auto _ : state) {
        prepare();
        QCoreApplication::processEvents();
        const Clock::time_point start = Clock::now();
        act();
        if (painted) {
            QCoreApplication::processEvents();
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds.push_back(elapsed);
    }
    std::sort(seconds.begin(), seconds.end());
    const auto at = [&](double share) {
        return seconds[static_cast<std::size_t>(share * static_cast<double>(seconds.size() - 1))] *
               1e6;
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p90_us"] = at(0.9);
    state.counters["max_us"] = seconds.back() * 1e6;
    state.SetLabel(painted ? "event, labels and repaint" : "event to labels updated");
}

void BM_CheckRight(benchmark::State& state) {
    Respond(
        state,
        [] {
            SecondLater();
            EnterAnswer(AdditionAnswer());
        },
        [] { QTest::keyClick(Get<TEdit>("Edit1"), Qt::Key_Return); });
}

void BM_CheckWrong(benchmark::State& state) {
    Respond(
        state,
        [] {
            SecondLater();
            EnterAnswer(AdditionAnswer() + 1);
        },
        [] { QTest::keyClick(Get<TEdit>("Edit1"), Qt::Key_Return); });
}

// The first or second level button of "Addition", whichever is not checked.
TRadioButton* OtherAdditionLevel() {
    auto* first = Get<TRadioButton>("RadioButton1");
    return first->isChecked() ? Get<TRadioButton>("RadioButton2") : first;
}

void BM_LevelChange(benchmark::State& state) {
    TRadioButton* next = nullptr;
    Respond(
        state, [&] { next = OtherAdditionLevel(); },
        [&] { QTest::mouseClick(next, Qt::LeftButton); });
}

// The same level change set from code, without the mouse: what the handler itself costs,
// apart from the repaints that the toolkit makes on press and release of the button.
void BM_LevelChangeFromCode(benchmark::State& state) {
    TRadioButton* next = nullptr;
    const auto pickOther = [&] { next = OtherAdditionLevel(); };
    Respond(state, pickOther, [&] { next->setChecked(true); });
}

void BM_Reset(benchmark::State& state) {
    Respond(
        state,
        [] { // a wrong answer first, so there is a count and a verdict to clear
            SecondLater();
            EnterAnswer(AdditionAnswer() + 1);
            QTest::keyClick(Get<TEdit>("Edit1"), Qt::Key_Return);
        },
        [] { QTest::mouseClick(Get<QWidget>("Button2"), Qt::LeftButton); });
}

void BM_TimerTick(benchmark::State& state) {
    Respond(
        state,
        [] {
            SecondLater();
            EnterAnswer(AdditionAnswer() + 1);
            QTest::keyClick(Get<TEdit>("Edit1"), Qt::Key_Return);
        },
        [] { window->Timer1Timer(window->Timer1()); });
}

void Register(const char* name, void (*function)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, function)
        ->ArgName("painted")
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    PrepareEnvironment();
    QApplication application(argc, argv);
    PresentApplication();
    InstallFonts();

    TForm1 form(std::make_unique<quintaro::SeededRandom>(20261216));
    form.show();
    SetApplicationIcon();
    if (!QTest::qWaitForWindowExposed(&form)) {
        qFatal("the window was never exposed");
    }
    form.activateWindow();
    (void)QTest::qWaitForWindowActive(&form);
    window = &form;

    Register("check_right_enter", BM_CheckRight);
    Register("check_wrong_enter", BM_CheckWrong);
    Register("level_change_click", BM_LevelChange);
    Register("level_change_from_code", BM_LevelChangeFromCode);
    Register("reset_click", BM_Reset);
    Register("timer_tick", BM_TimerTick);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
