// The verdict timer against the clock: TTimer on its own, and the verdicts of the real window,
// which all vanish together once the second after the first of them is up. Every time is
// read from the steady clock while the event loop runs, never from the timer.
//
// A right tick comes within kEarly before and kLate after its moment; every wrong behaviour
// these tests look for (a countdown started again, a tick lost or left running) is at least
// 600 ms away from the right one, so a loaded machine delays nothing into a false verdict.

#include "Pages.h"
#include "TestMain.h"
#include "WindowTesting.h"

#include "Containers.h"

#include "quintaro/Generators.h"

#include <QtTest>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

using namespace quintaro::testing;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

constexpr Ms kEarly = 100ms;
constexpr Ms kLate = 300ms;

long long Millis(Clock::duration span) { return std::chrono::duration_cast<Ms>(span).count(); }

// Runs the event loop, as the program's own loop would, until `until`, and calls `look`
// after every pass.
template <class Look> void RunUntil(Clock::time_point until, Look look) {
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        look();
        if (Clock::now() >= until) {
            return;
        }
        std::this_thread::sleep_for(1ms);
    }
}

// ---- TTimer on its own --------------------------------------------------------------------

struct TimerStep {
    enum class What { On, Off, Interval };
    int at = 0; // ms after the first step
    What what = What::On;
    int interval = 0;
};
TimerStep On(int at) { return {at, TimerStep::What::On, 0}; }
TimerStep Off(int at) { return {at, TimerStep::What::Off, 0}; }
TimerStep NewInterval(int at, int interval) { return {at, TimerStep::What::Interval, interval}; }

// A tick expected `delay` ms after the step with the index `after`.
struct ExpectedTick {
    int after = 0;
    int delay = 0;
};

// ---- The window's verdicts ----------------------------------------------------------------

constexpr int kPrimeTab = 6;

TLabel* ResultLabel(const TForm1& window, int tab) {
    return Find<TLabel>(window, PageAt(tab).result);
}

void ClickOn(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

void OpenTab(TForm1& window, int tab) {
    if (window.PageControl1()->currentIndex() != tab) {
        ClickTab(window, tab);
    }
}

// When a verdict was given: just before the click that gave it, and just after. The verdict
// went on show in between.
struct Moment {
    Clock::time_point before;
    Clock::time_point after;
};

// Gives a wrong answer on the page of `tab` as a child would: the empty field checked, or on
// the prime page the answer that does not fit the number.
Moment GiveVerdict(TForm1& window, int tab) {
    OpenTab(window, tab);
    QWidget* button = nullptr;
    if (tab == kPrimeTab) {
        const int number = Find<TLabel>(window, PageAt(6).first)->text().toInt();
        button = Find<TButton>(window, quintaro::IsPrime(number) ? PageAt(6).no : PageAt(6).yes);
    } else {
        button = Find<TButton>(window, PageAt(tab).check);
    }
    Moment moment;
    moment.before = Clock::now();
    ClickOn(button);
    moment.after = Clock::now();
    return moment;
}

// The window of a verdict that is on show for its full second: it goes within the margins
// of 1000 ms after it was given.
constexpr Ms kSecondLow = 1000ms - kEarly;
constexpr Ms kSecondHigh = 1000ms + kLate;

// Keeps an eye on result labels while the event loop runs: when each, once seen on show,
// was first seen gone, and whether it came back on show afterwards.
class VerdictWatch {
public:
    explicit VerdictWatch(std::vector<const TLabel*> labels)
        : labels_(std::move(labels)), seen_(labels_.size(), false), goneAt_(labels_.size()),
          cameBack_(labels_.size(), false) {}

    void RunUntil(Clock::time_point until) {
        ::RunUntil(until, [this] { Look(); });
    }

    std::optional<Clock::time_point> GoneAt(std::size_t index) const { return goneAt_[index]; }

    // Before a step that must come while label `index` is on show: whether it is gone. Gone
    // before its second was up is a fault, which `early` then tells; gone later, the machine
    // held the test up past the tick, and the scenario has to start again.
    bool Gone(std::size_t index, Moment moment, QString& early) {
        Look();
        if (!goneAt_[index]) {
            return false;
        }
        if (*goneAt_[index] - moment.before < kSecondLow) {
            early = QStringLiteral("%1 vanished %2 ms after the verdict, before its second was up")
                        .arg(labels_[index]->objectName())
                        .arg(Millis(*goneAt_[index] - moment.after));
        }
        return true;
    }

    // Notes the labels as they are now; call it right after a verdict is given.
    void Look() {
        const Clock::time_point now = Clock::now();
        for (std::size_t index = 0; index < labels_.size(); ++index) {
            const bool onShow = !labels_[index]->isHidden();
            if (onShow && !seen_[index]) {
                seen_[index] = true;
            } else if (!onShow && seen_[index] && !goneAt_[index]) {
                goneAt_[index] = now;
            } else if (onShow && goneAt_[index]) {
                cameBack_[index] = true;
            }
        }
    }

    // Empty when label `index` vanished between `low` and `high` ms after `moment`, else what
    // was seen instead.
    QString VanishedBetween(std::size_t index, Moment moment, Ms low, Ms high) const {
        const QString name = labels_[index]->objectName();
        if (!seen_[index]) {
            return QStringLiteral("%1 was never seen on show").arg(name);
        }
        if (!goneAt_[index]) {
            return QStringLiteral("%1 was still on show %2 ms after the verdict")
                .arg(name)
                .arg(Millis(Clock::now() - moment.after));
        }
        const Clock::time_point gone = *goneAt_[index];
        if (gone - moment.before < low || gone - moment.after > high) {
            return QStringLiteral("%1 vanished %2 ms after the verdict, not between %3 and %4 ms")
                .arg(name)
                .arg(Millis(gone - moment.after))
                .arg(low.count())
                .arg(high.count());
        }
        if (cameBack_[index]) {
            return QStringLiteral("%1 came back on show after it had vanished").arg(name);
        }
        qInfo("%s vanished %lld ms after the verdict", qPrintable(name),
              Millis(gone - moment.after));
        return {};
    }

private:
    std::vector<const TLabel*> labels_;
    std::vector<bool> seen_;
    std::vector<std::optional<Clock::time_point>> goneAt_;
    std::vector<bool> cameBack_;
};

// Runs a timed scenario again when the machine held it up so long that a step meant to come
// before a tick came after it (the scenario sets `heldUp`); fails only when that happens
// every time.
template <class Scenario> void WithRetries(Scenario scenario) {
    constexpr int kAttempts = 3;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        bool heldUp = false;
        scenario(heldUp);
        if (QTest::currentTestFailed() || !heldUp) {
            return;
        }
        qInfo("attempt %d: the machine held the test up past a tick; once more", attempt);
    }
    QFAIL("the machine held the test up past a tick in every attempt");
}

} // namespace

Q_DECLARE_METATYPE(TimerStep)
Q_DECLARE_METATYPE(ExpectedTick)

class TimerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- TTimer on its own ------------------------------------------------------------------

    void ticksCountFromTheLastStart_data() {
        QTest::addColumn<QList<TimerStep>>("steps");
        QTest::addColumn<QList<ExpectedTick>>("ticks");
        QTest::addColumn<int>("end"); // ms after the first step

        QTest::newRow("on: one tick after the interval")
            << QList<TimerStep>{On(0)} << QList<ExpectedTick>{{0, 1000}} << 1600;
        QTest::newRow("on again at 600 ms: the countdown goes on")
            << QList<TimerStep>{On(0), On(600)} << QList<ExpectedTick>{{0, 1000}} << 1500;
        QTest::newRow("the same interval again at 600 ms: the countdown goes on")
            << QList<TimerStep>{On(0), NewInterval(600, 1000)} << QList<ExpectedTick>{{0, 1000}}
            << 1500;
        QTest::newRow("off at 300 ms: no tick")
            << QList<TimerStep>{On(0), Off(300)} << QList<ExpectedTick>{} << 1600;
        QTest::newRow("off and on at 500 ms: a new countdown")
            << QList<TimerStep>{On(0), Off(500), On(500)} << QList<ExpectedTick>{{2, 1000}} << 2000;
        QTest::newRow("a new interval of 1500 ms at 300 ms: a new countdown of that length")
            << QList<TimerStep>{On(0), NewInterval(300, 1500)} << QList<ExpectedTick>{{1, 1500}}
            << 2100;
        QTest::newRow("left on: a tick after every further interval")
            << QList<TimerStep>{On(0)} << QList<ExpectedTick>{{0, 1000}, {0, 2000}} << 2600;
    }

    void ticksCountFromTheLastStart() {
        QFETCH(QList<TimerStep>, steps);
        QFETCH(QList<ExpectedTick>, ticks);
        QFETCH(int, end);

        WithRetries([&](bool& heldUp) {
            TTimer timer(nullptr);
            QCOMPARE(timer.Interval(), 1000);
            QVERIFY(!timer.Enabled());
            std::vector<Clock::time_point> ticked;
            timer.OnTimer = [&ticked] { ticked.push_back(Clock::now()); };

            std::vector<Moment> done;
            const Clock::time_point zero = Clock::now();
            for (const TimerStep& step : steps) {
                RunUntil(zero + Ms(step.at), [] {});
                Moment moment;
                moment.before = Clock::now();
                switch (step.what) {
                case TimerStep::What::On:
                    timer.SetEnabled(true);
                    break;
                case TimerStep::What::Off:
                    timer.SetEnabled(false);
                    break;
                case TimerStep::What::Interval:
                    timer.SetInterval(step.interval);
                    break;
                }
                moment.after = Clock::now();
                done.push_back(moment);
                // A step held up by 200 ms may come after a tick it was meant to precede.
                if (moment.before - (zero + Ms(step.at)) > 200ms) {
                    heldUp = true;
                    return;
                }
            }
            RunUntil(zero + Ms(end), [] {});

            QStringList seen;
            for (const Clock::time_point tick : ticked) {
                seen << QStringLiteral("%1 ms").arg(Millis(tick - zero));
            }
            qInfo("ticks at %s", seen.isEmpty() ? "none" : qPrintable(seen.join(", ")));
            QVERIFY2(ticked.size() == static_cast<std::size_t>(ticks.size()),
                     qPrintable(QStringLiteral("ticks at %1, %2 expected")
                                    .arg(seen.isEmpty() ? QStringLiteral("none") : seen.join(", "))
                                    .arg(ticks.size())));
            for (qsizetype index = 0; index < ticks.size(); ++index) {
                const Moment anchor = done[static_cast<std::size_t>(ticks[index].after)];
                const Ms delay(ticks[index].delay);
                const Clock::time_point tick = ticked[static_cast<std::size_t>(index)];
                QVERIFY2(
                    tick - anchor.before >= delay - kEarly && tick - anchor.after <= delay + kLate,
                    qPrintable(QStringLiteral("tick %1 came %2 ms after step %3, not about %4 ms")
                                   .arg(index + 1)
                                   .arg(Millis(tick - anchor.after))
                                   .arg(ticks[index].after + 1)
                                   .arg(delay.count())));
            }
        });
    }

    // ---- The window's verdicts --------------------------------------------------------------

    // Verdicts given within the second after a first one, on its page or others, do not
    // start the countdown again: all vanish about a second after the first, keep their text
    // and colour, and none is on show when its page comes up again.
    void verdictsWithinTheSecondVanishTogether_data() {
        QTest::addColumn<QList<int>>("tabs");
        QTest::addColumn<QList<int>>("at"); // ms after the first verdict
        QTest::newRow("0 and 600 ms on Addition") << QList<int>{0, 0} << QList<int>{0, 600};
        QTest::newRow("0 ms on Addition, 600 ms on Primzahlen")
            << QList<int>{0, kPrimeTab} << QList<int>{0, 600};
        QTest::newRow("0 ms on Primzahlen, 300 ms on Addition, 600 ms on Division")
            << QList<int>{kPrimeTab, 0, 3} << QList<int>{0, 300, 600};
    }

    void verdictsWithinTheSecondVanishTogether() {
        QFETCH(QList<int>, tabs);
        QFETCH(QList<int>, at);

        WithRetries([&](bool& heldUp) {
            auto window = ShowWindow();
            std::vector<const TLabel*> labels;
            for (const int tab : tabs) {
                const TLabel* label = ResultLabel(*window, tab);
                if (std::find(labels.cbegin(), labels.cend(), label) == labels.cend()) {
                    labels.push_back(label);
                }
            }
            VerdictWatch watch(labels);

            const Moment first = GiveVerdict(*window, tabs[0]);
            watch.Look();
            for (qsizetype index = 1; index < tabs.size(); ++index) {
                watch.RunUntil(first.before + Ms(at[index]));
                QString early;
                if (watch.Gone(0, first, early)) {
                    QVERIFY2(early.isEmpty(), qPrintable(early));
                    heldUp = true;
                    return;
                }
                GiveVerdict(*window, tabs[index]);
                watch.Look();
                QVERIFY(!ResultLabel(*window, tabs[index])->isHidden());
            }
            watch.RunUntil(first.after + 1500ms);

            for (std::size_t index = 0; index < labels.size(); ++index) {
                const QString problem =
                    watch.VanishedBetween(index, first, kSecondLow, kSecondHigh);
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
            }
            for (const int tab : tabs) {
                const TLabel* label = ResultLabel(*window, tab);
                QCOMPARE(label->text(), tab == kPrimeTab ? QStringLiteral("FALSCH!")
                                                         : QStringLiteral("FALSCH GERECHNET!"));
                QCOMPARE(TextColour(label), QColor(255, 0, 0));
                OpenTab(*window, tab);
                QVERIFY2(!label->isVisible(), qPrintable(label->objectName()));
            }
        });
    }

    // A verdict given once the tick has hidden the one before is on show for a second of its
    // own.
    void verdictAfterTheTickHasItsOwnSecond_data() {
        QTest::addColumn<int>("tab");
        QTest::newRow("on the same page") << 0;
        QTest::newRow("on another page") << kPrimeTab;
    }

    void verdictAfterTheTickHasItsOwnSecond() {
        QFETCH(int, tab);

        auto window = ShowWindow();
        VerdictWatch first({ResultLabel(*window, 0)});
        const Moment firstVerdict = GiveVerdict(*window, 0);
        first.Look();
        first.RunUntil(firstVerdict.after + 1400ms);
        const QString firstProblem =
            first.VanishedBetween(0, firstVerdict, kSecondLow, kSecondHigh);
        QVERIFY2(firstProblem.isEmpty(), qPrintable(firstProblem));

        OpenTab(*window, tab);
        VerdictWatch second({ResultLabel(*window, tab)});
        const Moment secondVerdict = GiveVerdict(*window, tab);
        second.Look();
        second.RunUntil(secondVerdict.after + 1500ms);
        const QString problem = second.VanishedBetween(0, secondVerdict, kSecondLow, kSecondHigh);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // A reset on another page stops the shared timer: the verdict on show stays beyond its
    // second, until a later verdict's second is up and takes both.
    void resetOnAnotherPageKeepsAVerdict() {
        WithRetries([&](bool& heldUp) {
            auto window = ShowWindow();
            const TLabel* addition = ResultLabel(*window, 0);
            const TLabel* division = ResultLabel(*window, 3);
            VerdictWatch kept({addition});

            const Moment verdict = GiveVerdict(*window, 0);
            kept.Look();
            kept.RunUntil(verdict.before + 300ms);
            OpenTab(*window, 3);
            QString early;
            if (kept.Gone(0, verdict, early)) {
                QVERIFY2(early.isEmpty(), qPrintable(early));
                heldUp = true;
                return;
            }
            ClickOn(Find<TButton>(*window, PageAt(3).reset));
            kept.RunUntil(verdict.after + 1700ms);
            if (const auto gone = kept.GoneAt(0)) {
                QFAIL(qPrintable(
                    QStringLiteral("the Addition verdict vanished %1 ms after it was given")
                        .arg(Millis(*gone - verdict.after))));
            }
            QCOMPARE(addition->text(), QStringLiteral("FALSCH GERECHNET!"));

            VerdictWatch both({addition, division});
            const Moment later = GiveVerdict(*window, 3);
            both.Look();
            both.RunUntil(later.after + 1500ms);
            for (std::size_t index = 0; index < 2; ++index) {
                const QString problem = both.VanishedBetween(index, later, kSecondLow, kSecondHigh);
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
            }
        });
    }

    // A reset on the verdict's own page empties and hides it at once, and nothing shows it
    // again.
    void resetOnTheSamePageHidesAtOnce_data() {
        QTest::addColumn<int>("tab");
        QTest::newRow("Multiplikation") << 2;
        QTest::newRow("Primzahlen") << kPrimeTab;
    }

    void resetOnTheSamePageHidesAtOnce() {
        QFETCH(int, tab);

        WithRetries([&](bool& heldUp) {
            auto window = ShowWindow();
            const TLabel* label = ResultLabel(*window, tab);
            VerdictWatch watch({label});
            const Moment verdict = GiveVerdict(*window, tab);
            watch.Look();
            watch.RunUntil(verdict.before + 300ms);
            QString early;
            if (watch.Gone(0, verdict, early)) {
                QVERIFY2(early.isEmpty(), qPrintable(early));
                heldUp = true;
                return;
            }
            ClickOn(Find<TButton>(*window, PageAt(tab).reset));
            QVERIFY(label->isHidden());
            QCOMPARE(label->text(), QString());

            bool cameBack = false;
            RunUntil(verdict.after + 1500ms, [&] { cameBack = cameBack || !label->isHidden(); });
            QVERIFY(!cameBack);
        });
    }

    // A level change hides its own page's verdict at once and leaves the countdown alone: the
    // other page's verdict still vanishes a second after the first verdict.
    void levelChangeHidesAtOnceAndLeavesTheCountdown_data() {
        QTest::addColumn<int>("tab");   // where the level changes
        QTest::addColumn<int>("other"); // whose verdict waits for the tick
        QTest::newRow("on Addition") << 0 << kPrimeTab;
        QTest::newRow("on Primzahlen") << kPrimeTab << 0;
    }

    void levelChangeHidesAtOnceAndLeavesTheCountdown() {
        QFETCH(int, tab);
        QFETCH(int, other);

        WithRetries([&](bool& heldUp) {
            auto window = ShowWindow();
            TLabel* changed = ResultLabel(*window, tab);
            const TLabel* waiting = ResultLabel(*window, other);
            VerdictWatch watch({changed, waiting});

            const Moment first = GiveVerdict(*window, tab);
            GiveVerdict(*window, other);
            watch.Look();
            watch.RunUntil(first.before + 500ms);
            OpenTab(*window, tab);
            QString early;
            if (watch.Gone(0, first, early)) {
                QVERIFY2(early.isEmpty(), qPrintable(early));
                heldUp = true;
                return;
            }
            const QString text = changed->text();
            ClickOn(Find<TRadioButton>(*window, PageAt(tab).levels[1]));
            QVERIFY(changed->isHidden());
            QCOMPARE(changed->text(), text);
            QCOMPARE(TextColour(changed), QColor(255, 0, 0));

            watch.RunUntil(first.after + 1500ms);
            const QString problem = watch.VanishedBetween(1, first, kSecondLow, kSecondHigh);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QVERIFY(changed->isHidden());
        });
    }
};

QUINTARO_WINDOW_TEST_MAIN(TimerTest)
#include "TimerTest.moc"
