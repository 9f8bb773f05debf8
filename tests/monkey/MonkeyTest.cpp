// The monkey: one window, shown as the program shows it, and a long run of random user actions
// from a seeded generator: clicks on every kind of control, typed keys and input-method
// commits of which the fields must let in only the digits, Enter and keypad Enter, pastes of up to
// a megabyte, Tab and Ctrl+Tab, arrow keys on the level buttons, and the verdict timer's tick.
// After every action the window must still add up: the counters show what a child who kept score
// would have counted, every task lies in the range of its page's checked level, the verdicts are
// the two of their page in their colours, and the action did what it does and nothing else.
//
// QUINTARO_MONKEY_ACTIONS sets the number of actions (2000 unless given), QUINTARO_MONKEY_SEED
// the seed (from the clock unless given; it is printed, and a failure names it with the action
// it broke at). tests/monkey/run-monkey.sh builds this with the sanitizers and runs it.

#include "Pages.h"
#include "ReferenceReader.h"
#include "TestMain.h"
#include "WindowTesting.h"

#include "Containers.h"

#include "quintaro/Generators.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QTabBar>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace quintaro::testing;

namespace {

// ---------------------------------------------------------------------------------------------
// What the pages are: their controls, levels and texts, written down here independently of the
// window's own layout table.

enum class TaskKind { Sum, Difference, Product, Quotient, Root, Square, Prime };

// The numbers one level draws: summands, factors, roots, bases or the number asked about.
struct LevelRange {
    // Both ends belong to the range. Which number it bounds depends on the task: TaskProblem
    // applies it to both factors of a product, to the divisor and the quotient of a division, and
    // to the root rather than the number under it.
    int low;
    int high;
};

// The index into ranges is the index of the checked level button, counted from 0. TaskProblem uses
// it without a bounds check, so a page needs one range for each of its level buttons, in the order
// of the buttons.
struct PageFacts {
    TaskKind task;
    PageControls controls;
    std::vector<LevelRange> ranges;
};

// This and kTimesTables must stand above kPages. All three are filled at run time in the order in
// which they are defined, and kPages copies these two vectors.
const std::vector<LevelRange> kAddSubRanges{{0, 10}, {0, 20}, {0, 50}, {0, 100}, {0, 200}};
const std::vector<LevelRange> kTimesTables{{1, 10}, {1, 20}};

// The position in this array is the page number used throughout, and it has to be the order of the
// tabs as well: ClickTab gets the same number that is then expected as the current page, and
// Ctrl+Tab is expected to go from one entry to the next.
const std::array<PageFacts, 7> kPages{{
    {TaskKind::Sum, PageOf(quintaro::ExerciseKind::Add), kAddSubRanges},
    {TaskKind::Difference, PageOf(quintaro::ExerciseKind::Sub), kAddSubRanges},
    {TaskKind::Product, PageOf(quintaro::ExerciseKind::Mul), kTimesTables},
    {TaskKind::Quotient, PageOf(quintaro::ExerciseKind::Div), kTimesTables},
    {TaskKind::Root, PageOf(quintaro::ExerciseKind::Wurzel), kTimesTables},
    {TaskKind::Square, PageOf(quintaro::ExerciseKind::Quad), kTimesTables},
    {TaskKind::Prime, PageOf(quintaro::ExerciseKind::Prim), {{2, 50}, {50, 200}}},
}};

// size() reads no element, so this is a compile-time constant, usable as an array size, although
// kPages itself is filled at run time.
constexpr int kPageCount = static_cast<int>(kPages.size());
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QString kNone = QStringLiteral("noch keine");

QString RightText(const PageFacts& facts) {
    return facts.task == TaskKind::Prime ? QStringLiteral("RICHTIG!")
                                         : QStringLiteral("RICHTIG GERECHNET!");
}

QString WrongText(const PageFacts& facts) {
    return facts.task == TaskKind::Prime ? QStringLiteral("FALSCH!")
                                         : QStringLiteral("FALSCH GERECHNET!");
}

// A count of 0 is written as words, not as a digit: 0 gives "noch keine", 3 gives "3". Invariants
// relies on this when it refuses a counter that reads "0".
QString CounterText(int count) { return count == 0 ? kNone : QString::number(count); }

// ---------------------------------------------------------------------------------------------
// A child's arithmetic, independent of the engine.

// A number as the task labels show it: plain decimal, no sign, no leading zero.
std::optional<int> ShownNumber(const QString& text) {
    // Six digits at most keep the value at or below 999999, so the sum below cannot overflow an
    // int. "0" passes, "07" and the empty text do not; the empty text is what a page without a
    // second number delivers.
    if (text.isEmpty() || text.size() > 6 || (text.size() > 1 && text.front() == u'0')) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        // Reads from the left: "207" goes through 2 and 20 to 207.
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Tries the squares upwards until one reaches n: 49 ends at 7, while 50 passes 49, stops at 64 and
// gives nothing. A negative n gives nothing either, because the loop never starts.
std::optional<int> WholeRoot(int n) {
    for (int r = 0; r * r <= n; ++r) {
        if (r * r == n) {
            return r;
        }
    }
    return std::nullopt;
}

// What the entry field is expected to keep of a pasted text: everything before the first line
// break, which is nothing if the text begins with one, and the whole text if it has none.
QString FirstLine(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsLineBreak(text[i])) {
            return text.left(i);
        }
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// The window as it stands between two actions.

struct PageState {
    // The values are copied out of the widgets, so a snapshot taken before an action stays as it
    // was while the action changes the window. Pages without a second number or an entry field
    // leave those texts empty.
    QString first, second, entry, result, upper, lower;
    bool resultShown = false;
    QColor resultColour;
    int checked = -1;                 // the checked level button; -1 none, -2 more than one
    bool entryWhollySelected = false; // empty, or all of it selected
};

// The focus pointer belongs to the window and is null when no widget has the focus. The page
// number stays -1 if the sheet on show is none of the known ones, which Invariants reports.
struct WindowState {
    std::array<PageState, kPageCount> pages;
    int current = -1;
    QWidget* focus = nullptr;
    bool timerOn = false;
};

// The controls of one page, found by name.
struct Page : PageWidgets {
    // The pointers are borrowed from the window. A random click picks from one of the two lists; a
    // click on a decoration is expected to change nothing.
    const PageFacts* facts = nullptr;
    std::vector<QWidget*> controls;    // buttons, level buttons, the entry field
    std::vector<QWidget*> decorations; // labels, frames, panels
};

// What an action must have done, worked out from the window before it.
struct Expectation {
    // An action has at most one event. None and SameLevel demand that the tasks, levels, verdicts
    // and timer stay as they were. LevelMoved is an arrow key whose destination is not predicted,
    // so it is judged by whether the level moved and where the focus went.
    enum class Event { None, Check, Reset, LevelChange, SameLevel, LevelMoved, Tick };
    Event event = Event::None;
    int page = -1;
    bool right = false;
    int level = -1;                    // LevelChange: the level clicked
    QWidget* focus = nullptr;          // where the focus must be afterwards, where that is known
    std::optional<int> current;        // the page on show afterwards
    bool mayStay = false;              // LevelMoved: the level may stay as well (Shift+arrow)
    int typedInto = -1;                // the page whose entry field the keys or the paste reached
    std::optional<QString> entryText;  // that field's text afterwards
    // A snapshot knows neither the cursor nor a partial selection, so the exact text after typing
    // a digit cannot be predicted. What can be checked is which characters were added. For one
    // key, at most one of entryText and digitsOnto is set.
    std::optional<QString> digitsOnto; // that field's text before, onto which only digits may go
};

// One user action. Keys and pastes go to the widget that has the focus when they happen.
struct Step {
    // A default-constructed Step is a tick; Next relies on that when it returns Step{}.
    enum class Kind { Click, ClickTab, Key, Commit, Paste, Tick };
    Kind kind = Kind::Tick;
    QWidget* target = nullptr; // Click
    QPoint pos;                // Click: where; null for the middle
    int tab = 0;               // ClickTab
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text; // Key: the typed text; Commit: the input method's; Paste: the clipboard's
    QString what; // Paste: what kind of text it is
};

using Rng = std::mt19937_64;

// Both ends can come up, and low must not be above high. The standard leaves the algorithm of the
// distribution to the library, so one seed gives the same run only with the same standard library.
int Uniform(Rng& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}
// Uniform gives 0 to 99, so 30 percent means the thirty values 0 to 29; 0 never succeeds and 100
// always does.
bool Chance(Rng& rng, int percent) { return Uniform(rng, 0, 99) < percent; }
// The list must not be empty, since the upper end would then be -1, below the lower one. The
// result is a reference into the list, which therefore has to outlive its use.
template <class T> const T& Pick(Rng& rng, const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Uniform(rng, 0, static_cast<int>(items.size()) - 1))];
}
const QString& Pick(Rng& rng, const QStringList& items) {
    return items[Uniform(rng, 0, static_cast<int>(items.size()) - 1)];
}

constexpr qsizetype kMegabyte = qsizetype{1} << 20;

// Mostly a few characters, now and then thousands, rarely up to a megabyte.
qsizetype RandomLength(Rng& rng) {
    // Of 100 rolls, 2 give exactly a megabyte, 58 give 0 to 12 characters, 32 give 13 to 4096, and
    // 8 give 4096 up to a megabyte.
    const int roll = Uniform(rng, 0, 99);
    if (roll < 2) {
        return kMegabyte;
    }
    if (roll < 60) {
        return Uniform(rng, 0, 12);
    }
    // The draw is uniform in the logarithm, so each doubling of the length is equally likely. In
    // the upper band half of the lengths lie below 65536, the geometric mean of 4096 and 1048576;
    // a plain uniform draw would make nearly all of them hundreds of thousands long.
    const double low = std::log(roll < 92 ? 13.0 : 4096.0);
    const double high = std::log(roll < 92 ? 4096.0 : static_cast<double>(kMegabyte));
    return static_cast<qsizetype>(std::exp(std::uniform_real_distribution<double>(low, high)(rng)));
}

// Paste picks from this list with the fixed indices 0 to 7, so a change in the number of entries
// has to be followed there. The pair of carriage return and line feed is one entry of two
// characters.
const QStringList kLineBreaks{QStringLiteral("\n"),     QStringLiteral("\r"),
                              QStringLiteral("\r\n"),   QStringLiteral("\v"),
                              QStringLiteral("\f"),     QStringLiteral("\u0085"),
                              QStringLiteral("\u2028"), QStringLiteral("\u2029")};
// Letters, signs and look-alikes of digits that are no digits to the trainer.
const QStringList kForeign{
    QStringLiteral("ä"),       QStringLiteral("ß"),      QStringLiteral("€"),
    QStringLiteral("\u0663"),  QStringLiteral("\uFF17"), QStringLiteral("\U0001F600"),
    QStringLiteral("e\u0301"), QStringLiteral("\u202E"), QStringLiteral("\u00A0"),
    QStringLiteral("\uFEFF"),  QStringLiteral("\t"),     QString(QChar(0))};
// What keys of other keyboards and input methods type, none of it a digit 0 to 9: letters,
// digits of other scripts and widths, a character outside the basic plane (two UTF-16 units),
// format and private-use characters.
const QStringList kTypedForeign{
    QStringLiteral("ä"),      QStringLiteral("\u0663"),     QStringLiteral("\uFF17"),
    QStringLiteral("\u00B2"), QStringLiteral("\U0001D7D9"), QStringLiteral("\U0001F600"),
    QStringLiteral("\u200D"), QStringLiteral("\u00AD"),     QStringLiteral("\u202E"),
    QStringLiteral("\uE000"), QStringLiteral("\u00A0"),     QStringLiteral("\uFEFF")};

// QChar::isDigit() would not do here: it also accepts digits of other scripts, such as U+0663,
// which count as foreign characters in this test.
bool IsDigit0To9(QChar c) { return c >= u'0' && c <= u'9'; }

// Whether `after` is `before` with nothing but the digits 0 to 9 put in: between their common
// beginning and end, `after` holds no other character more often than `before` did.
bool OnlyDigitsGotIn(const QString& before, const QString& after) {
    // The field may already hold foreign characters from an earlier paste, so looking for them in
    // the new text alone would prove nothing. From "12" to "1a2" the stretch between the common
    // ends gains an "a", which fails; from "1a2" to "192" it gains a digit and loses the "a",
    // which passes.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head]) {
        ++head;
    }
    qsizetype tail = 0;
    // The tail may not run into the head, or characters would be counted twice. From "11" to "111"
    // the head takes both characters, the tail none, and one digit is left as the insertion. The
    // limit also keeps the slice lengths below from going negative.
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    // Counts UTF-16 units, so a character outside the basic plane counts as its two halves,
    // neither of which is a digit.
    std::map<char16_t, qsizetype> gained;
    for (const QChar c : QStringView(after).sliced(head, after.size() - head - tail)) {
        if (!IsDigit0To9(c)) {
            ++gained[c.unicode()];
        }
    }
    // Characters that stood in the replaced stretch before are taken off again, so one that was
    // merely kept does not count as typed.
    for (const QChar c : QStringView(before).sliced(head, before.size() - head - tail)) {
        if (!IsDigit0To9(c)) {
            --gained[c.unicode()];
        }
    }
    return std::all_of(gained.cbegin(), gained.cend(),
                       [](const auto& entry) { return entry.second <= 0; });
}

const QString kAscii = QStringLiteral(" !\"#$%&'()*+,-./:;<=>?@ABCDEFXYZabcdefxyz[]_{}~");

// Qt::Uninitialized leaves the characters undefined, so the loop has to set each of them. A length
// of 0 gives an empty text.
QString Digits(Rng& rng, qsizetype length) {
    QString text(length, Qt::Uninitialized);
    for (QChar& c : text) {
        c = QChar(static_cast<char16_t>(u'0' + Uniform(rng, 0, 9)));
    }
    return text;
}

QString Mixed(Rng& rng, qsizetype length) {
    // The text can end up one character longer than asked, because some entries of the lists are
    // two UTF-16 units long and may be added when a single unit is still wanted. The reserve
    // covers that.
    QString text;
    text.reserve(length + 2);
    while (text.size() < length) {
        const int roll = Uniform(rng, 0, 99);
        // In 100 rolls: 40 digits, 25 ASCII characters, 3 line breaks and 32 foreign characters.
        // Line breaks are rare so that many texts have a first line of some length.
        if (roll < 40) {
            text += QChar(static_cast<char16_t>(u'0' + Uniform(rng, 0, 9)));
        } else if (roll < 65) {
            text += kAscii[Uniform(rng, 0, static_cast<int>(kAscii.size()) - 1)];
        } else if (roll < 68) {
            text += Pick(rng, kLineBreaks);
        } else {
            text += Pick(rng, kForeign);
        }
    }
    return text;
}

// An answer as a child might paste it: mostly plain, sometimes in a form the trainer also
// reads (blanks before it, a sign, leading zeros, hexadecimal), sometimes with a blank after
// it, which makes it wrong.
QString Dressed(Rng& rng, int value) {
    // Whether the text counts as right is not decided here. PredictPress reads what stands in the
    // field with the reference reader, so a form that turns out wrong, or a negative value behind
    // a plus sign, needs no special care.
    const QString plain = QString::number(value);
    switch (Uniform(rng, 0, 9)) {
    case 0:
        return QString(Uniform(rng, 1, 3), u' ') + plain;
    case 1:
        return u'+' + plain;
    case 2:
        return QString(Uniform(rng, 1, 4), u'0') + plain;
    case 3: {
        // The value 63 becomes for example "$3f" or "0X3F"; the case of the prefix and that of the
        // digits are chosen separately.
        static const QStringList prefixes{"$", "x", "X", "0x", "0X"};
        const QString hex = QString::number(value, 16);
        return prefixes[Uniform(rng, 0, 4)] + (Chance(rng, 50) ? hex.toUpper() : hex);
    }
    case 4:
        return plain + u' ';
    // When this replaces the whole field, the part after the line break is expected to be dropped,
    // so the answer in front of it still counts.
    case 5:
        return plain + Pick(rng, kLineBreaks) + Mixed(rng, Uniform(rng, 0, 20));
    default:
        return plain;
    }
}

QString Shown(const QString& text) {
    QString shown;
    for (const QChar c : text.left(24)) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            shown += c;
        } else {
            shown += QStringLiteral("\\u%1").arg(static_cast<uint>(c.unicode()), 4, 16,
                                                 QLatin1Char('0'));
        }
    }
    return text.size() > 24 ? shown + QStringLiteral("...") : shown;
}

// Hides QtTest's warning for every key or click that no control takes (a letter on a push
// button, a click on a label): for a monkey that is the normal case, not news.
QtMessageHandler quietPrevious = nullptr;
// Only a warning with exactly this ending is swallowed. Everything else goes to the handler that
// initTestCase found installed, so quietPrevious has to be set before a message arrives here.
void QuietAboutUntakenInput(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (type == QtWarningMsg &&
        message.endsWith(QLatin1String("not accepted by receiving widget"))) {
        return;
    }
    quietPrevious(type, context, message);
}

// The process's peak resident memory, as the kernel tells it.
QString PeakMemory() {
    // This path exists on Linux. Where it cannot be opened, or has no VmHWM line, the summary says
    // "unknown" and the test goes on.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            // The prefix is six characters long, so mid(6) leaves the padded number and its unit,
            // for example "51200 kB" once trimmed.
            if (line.startsWith("VmHWM:")) {
                return QString::fromLatin1(line.mid(6).trimmed());
            }
        }
    }
    return QStringLiteral("unknown");
}

// ---------------------------------------------------------------------------------------------

class Monkey {
public:
    // The window is borrowed and must outlive the monkey. The first loop has to finish before any
    // control is collected, because PageOf finds a control's page by the sheets that this loop
    // stores.
    Monkey(TForm1& window, std::uint64_t seed) : window_(window), seed_(seed) {
        for (int p = 0; p < kPageCount; ++p) {
            const PageFacts& facts = kPages[static_cast<std::size_t>(p)];
            Page& page = pages_[static_cast<std::size_t>(p)];
            // Assigns just the PageWidgets part of the page, so the members that Page adds stay
            // untouched.
            static_cast<PageWidgets&>(page) = WidgetsOf(window, facts.controls);
            page.facts = &facts;
        }
        // Every control of every page, by its name, sorted to the page it stands on.
        const auto collect = [&](const char* stem, int count) {
            // The names count from 1: the stem "Button" with 15 stands for Button1 to Button15. A
            // name that the window does not know ends the program at once, since without the
            // control the run would test less than it claims.
            for (int n = 1; n <= count; ++n) {
                QWidget* control = window.Control(QString::fromLatin1(stem) + QString::number(n));
                if (control == nullptr) {
                    qFatal("no control %s%d", stem, n);
                }
                if (auto* label = qobject_cast<TLabel*>(control)) {
                    labels_.push_back(label);
                }
                const int p = PageOf(control);
                // Decides which list the control joins. Labels, groups and panels fail all three
                // casts and become decorations.
                const bool takesInput = qobject_cast<TButton*>(control) != nullptr ||
                                        qobject_cast<TRadioButton*>(control) != nullptr ||
                                        qobject_cast<TEdit*>(control) != nullptr;
                Page& page = pages_[static_cast<std::size_t>(p)];
                (takesInput ? page.controls : page.decorations).push_back(control);
            }
        };
        // The numbers are the highest suffix of each kind of control. A control added to the form
        // takes part in the random clicks once its number here is raised.
        collect("Label", 72);
        collect("Button", 15);
        collect("Edit", 6);
        collect("RadioButton", 20);
        collect("RadioGroup", 7);
        collect("Panel", 7);
    }

    // Runs `count` actions; returns what went wrong, or nothing.
    QString Run(int count) {
        // Each round chooses a step from the last snapshot, predicts and performs it, takes a new
        // snapshot, updates the score, and compares. An empty result means that the whole run
        // held.
        QElapsedTimer clock;
        clock.start();
        WindowState before = Read();
        if (QString problem = Invariants(before); !problem.isEmpty()) {
            return Failure(0, count, QStringLiteral("at start: ") + problem);
        }
        for (int index = 1; index <= count; ++index) {
            Rng rng(Mix(index));
            const Step step = Next(rng, before);
            QString description;
            Expectation expected = Perform(step, before, description);
            // Logged before the checks, so that the action that broke something is the last line
            // of the list in the failure message. Only the latest sixteen are kept.
            log_.push_back(QStringLiteral("#%1 %2").arg(index).arg(description));
            if (log_.size() > 16) {
                log_.pop_front();
            }
            const WindowState after = Read();
            // Shift with an arrow key may leave the level alone. In that case the event becomes
            // None before the score and the checks see it: no level change is counted, and Outcome
            // then demands that the task, verdict and timer stayed the same.
            if (expected.mayStay &&
                after.pages[static_cast<std::size_t>(expected.page)].checked ==
                    before.pages[static_cast<std::size_t>(expected.page)].checked) {
                expected.event = Expectation::Event::None;
            }
            // The score has to be updated before Outcome runs, because Outcome compares the
            // counters on show with the score including this action.
            Count(expected);
            QString problem = Outcome(expected, before, after);
            if (problem.isEmpty()) {
                problem = Invariants(after);
            }
            if (!problem.isEmpty()) {
                return Failure(index, count, problem);
            }
            // Paint, deliver what was posted, and let a real tick through if one is due.
            QCoreApplication::processEvents();
            // The events just delivered may have hidden a verdict or stopped the timer. The next
            // action is judged against this new snapshot, so such a change is not blamed on it.
            before = Read();
            if (index % 5000 == 0) {
                qInfo("monkey: %d actions in %.1f s", index,
                      static_cast<double>(clock.elapsed()) / 1000.0);
            }
        }
        // The last round's events were delivered after its checks, so the final state is checked
        // once more here.
        if (QString problem = Invariants(before); !problem.isEmpty()) {
            return Failure(count, count, QStringLiteral("after the last events: ") + problem);
        }
        qInfo("monkey: %d actions in %.1f s: %d right and %d wrong answers, %d level changes, "
              "%d resets, %d ticks, %d pastes (longest %lld characters); peak memory %s",
              count, static_cast<double>(clock.elapsed()) / 1000.0, rights_, wrongs_, levelChanges_,
              resets_, ticks_, pastes_, static_cast<long long>(longestPaste_),
              qPrintable(PeakMemory()));
        return {};
    }

private:
    std::uint64_t Mix(int index) const {
        // Each action draws from a generator of its own, so the run replays from the seed even
        // where a real tick of the timer, which comes when it comes, changed what was on show.
        std::seed_seq sequence{static_cast<std::uint32_t>(seed_),
                               static_cast<std::uint32_t>(seed_ >> 32),
                               static_cast<std::uint32_t>(index)};
        // The seed's two halves and the action number are mixed into two 32-bit words, joined with
        // the first on top: 1 and 2 would give 0x100000002. The standard fixes the algorithm of
        // seed_seq, so this number is the same with every library.
        std::array<std::uint32_t, 2> out{};
        sequence.generate(out.begin(), out.end());
        return (std::uint64_t{out[0]} << 32) | out[1];
    }

    // Climbs from the control through its parents until it meets a page's sheet. qFatal does not
    // return, so the function needs no value for a control that stands on none.
    int PageOf(const QWidget* control) const {
        for (const QWidget* w = control; w != nullptr; w = w->parentWidget()) {
            for (int p = 0; p < kPageCount; ++p) {
                if (w == pages_[static_cast<std::size_t>(p)].sheet) {
                    return p;
                }
            }
        }
        qFatal("control %s stands on no page", qPrintable(control->objectName()));
    }

    int PageOfEntry(const QWidget* widget) const {
        for (int p = 0; p < kPageCount; ++p) {
            // The test for null is needed because the entry of the prime page is null as well:
            // without it, a null widget would count as that page's entry field.
            if (widget != nullptr && widget == pages_[static_cast<std::size_t>(p)].entry) {
                return p;
            }
        }
        return -1;
    }

    const Page& At(int p) const { return pages_[static_cast<std::size_t>(p)]; }

    WindowState Read() const {
        WindowState state;
        for (int p = 0; p < kPageCount; ++p) {
            const Page& page = At(p);
            PageState& s = state.pages[static_cast<std::size_t>(p)];
            s.first = page.first->text();
            s.second = page.second ? page.second->text() : QString();
            if (page.entry != nullptr) {
                s.entry = page.entry->text();
                // When this is true a paste replaces everything, which is the one case in which
                // Perform can foretell the field's exact text. An empty field qualifies because
                // nothing of it can remain.
                s.entryWhollySelected =
                    s.entry.isEmpty() || page.entry->selectionLength() == s.entry.size();
            }
            s.result = page.result->text();
            // isHidden() asks whether the label itself was hidden. isVisible() would be false for
            // each label on a page that is not on show, and a verdict left standing there would go
            // unnoticed.
            s.resultShown = !page.result->isHidden();
            s.resultColour = TextColour(page.result);
            s.upper = page.upper->text();
            s.lower = page.lower->text();
            for (qsizetype level = 0; level < page.levels.size(); ++level) {
                if (page.levels[level]->isChecked()) {
                    // The first checked button sets its index; a second one turns it into -2, and
                    // further ones leave it at -2.
                    s.checked = s.checked == -1 ? static_cast<int>(level) : -2;
                }
            }
        }
        const QWidget* sheet = window_.PageControl1()->currentWidget();
        for (int p = 0; p < kPageCount; ++p) {
            if (At(p).sheet == sheet) {
                state.current = p;
            }
        }
        state.focus = QApplication::focusWidget();
        state.timerOn = window_.Timer1()->Enabled();
        return state;
    }

    // The answer to the task on show: the number, or for the prime page 1 for "prime".
    static std::optional<int> Answer(const PageFacts& facts, const PageState& s) {
        // A text that is no plain number yields no answer, and so does a second number that a
        // two-number task needs but does not show. The callers then treat a given answer as wrong,
        // or use 0 where they need something to type.
        const std::optional<int> a = ShownNumber(s.first);
        const std::optional<int> b = ShownNumber(s.second);
        if (!a) {
            return std::nullopt;
        }
        switch (facts.task) {
        case TaskKind::Sum:
            return b ? std::optional<int>(*a + *b) : std::nullopt;
        case TaskKind::Difference:
            return b ? std::optional<int>(*a - *b) : std::nullopt;
        case TaskKind::Product:
            return b ? std::optional<int>(*a * *b) : std::nullopt;
        case TaskKind::Quotient:
            // The divisor is tested first, so a zero on show gives no answer instead of a division
            // by zero. The division drops no remainder for a valid task, since TaskProblem demands
            // that there is none.
            return b && *b != 0 ? std::optional<int>(*a / *b) : std::nullopt;
        case TaskKind::Root:
            return WholeRoot(*a);
        case TaskKind::Square:
            return *a * *a;
        case TaskKind::Prime:
            return quintaro::IsPrime(*a) ? 1 : 0;
        }
        return std::nullopt;
    }

    // ---- choosing the next action -------------------------------------------------------------

    Step Next(Rng& rng, const WindowState& s) {
        // Steps left over from a plan come first, without using the generator. They were worked
        // out from an earlier snapshot, but each is predicted and judged against the window as it
        // stands when its turn comes.
        if (!plan_.empty()) {
            Step step = plan_.front();
            plan_.pop_front();
            return step;
        }
        const Page& page = At(s.current);
        // One roll picks the kind of action, and the limits are cumulative: "below 56" after
        // "below 48" gives Enter 8 of 100 rolls. Moving one limit changes the share of two
        // neighbours. What remains from 80 up, a fifth, starts an answer.
        const int roll = Uniform(rng, 0, 99);
        if (roll < 20) { // a click on a control of the page on show
            const bool control = Chance(rng, 80);
            QWidget* target = Pick(rng, control ? page.controls : page.decorations);
            QPoint pos;
            // In an entry field the spot decides where the cursor lands, so it is random, one
            // pixel inside the edge. Starting at 1 also keeps it from being the null point, which
            // stands for the middle.
            if (qobject_cast<TEdit*>(target) != nullptr) {
                pos = QPoint(Uniform(rng, 1, target->width() - 2),
                             Uniform(rng, 1, target->height() - 2));
            }
            return Click(target, pos);
        }
        if (roll < 24) {
            Step step;
            step.kind = Step::Kind::ClickTab;
            step.tab = Uniform(rng, 0, kPageCount - 1);
            return step;
        }
        if (roll < 48) {
            return TypedKey(rng);
        }
        if (roll < 56) {
            return Chance(rng, 70) ? Key(Qt::Key_Return) : Key(Qt::Key_Enter, Qt::KeypadModifier);
        }
        if (roll < 63) {
            return Paste(rng, s);
        }
        if (roll < 68) {
            return Chance(rng, 60) ? Key(Qt::Key_Tab) : Key(Qt::Key_Backtab, Qt::ShiftModifier);
        }
        if (roll < 72) { // arrow keys on a level button
            static const std::vector<Qt::Key> arrows{Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,
                                                     Qt::Key_Right};
            // An arrow key moves the level only from a level button that has the focus. If none
            // has it, this action clicks the checked one, or the first if none is checked, and the
            // arrow follows as the next action.
            if (qobject_cast<TRadioButton*>(s.focus) == nullptr) {
                const PageState& ps = s.pages[static_cast<std::size_t>(s.current)];
                plan_.push_back(Key(Pick(rng, arrows)));
                return Click(page.levels[ps.checked >= 0 ? ps.checked : 0], {});
            }
            return Key(Pick(rng, arrows));
        }
        if (roll < 75) {
            return Chance(rng, 60) ? Key(Qt::Key_Tab, Qt::ControlModifier)
                                   : Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        }
        if (roll < 80) {
            // A tick is asked for only while the timer runs. With the timer off this share of the
            // rolls goes to typing instead.
            if (s.timerOn) {
                return Step{};
            }
            return TypedKey(rng);
        }
        return AnswerPlan(rng, s);
    }

    // A null position means the middle of the control. QPoint(0, 0) is null too, so the top left
    // corner cannot be asked for.
    static Step Click(QWidget* target, QPoint pos) {
        Step step;
        step.kind = Step::Kind::Click;
        step.target = target;
        step.pos = pos;
        return step;
    }

    // The text stays empty for keys that type nothing, such as arrows or Backspace. PredictKey
    // takes an empty text as "no characters to check", so a key that does type must pass its text.
    static Step Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    QString text = {}) {
        Step step;
        step.kind = Step::Kind::Key;
        step.key = key;
        step.modifiers = modifiers;
        step.text = std::move(text);
        return step;
    }

    static Step Typed(char c) {
        return Key(QTest::asciiToKey(c), Qt::NoModifier, QString(QLatin1Char(c)));
    }

    static Step TypedKey(Rng& rng) {
        // Limits are cumulative again: 40 digits, 10 letters, 12 signs, 4 foreign characters, 4
        // input-method commits, 24 editing keys, 4 times select all and 2 times undo in 100 rolls.
        // The key goes to whatever has the focus, which need not be an entry field.
        const int roll = Uniform(rng, 0, 99);
        if (roll < 40) {
            return Typed(static_cast<char>('0' + Uniform(rng, 0, 9)));
        }
        if (roll < 50) {
            return Typed(static_cast<char>((Chance(rng, 80) ? 'a' : 'A') + Uniform(rng, 0, 25)));
        }
        if (roll < 62) {
            // The blank matters beyond the entry fields: on a push button or a level button it is
            // a press, and PredictKey reckons with it.
            static const std::vector<char> signs{'-', ' ', ',', '+', '.', '$'};
            return Typed(Pick(rng, signs));
        }
        if (roll < 66) { // characters of other keyboards, now and then with a modifier held
            // Three of the six entries hold no modifier, so half of these characters come plain.
            static const std::vector<Qt::KeyboardModifiers> held{
                Qt::NoModifier,
                Qt::NoModifier,
                Qt::NoModifier,
                Qt::MetaModifier,
                Qt::ControlModifier | Qt::ShiftModifier,
                Qt::ControlModifier | Qt::AltModifier};
            return Key(Qt::Key_unknown, Pick(rng, held), Pick(rng, kTypedForeign));
        }
        if (roll < 70) { // an input method's commit: digits, other characters, or both
            QString text = Chance(rng, 40) ? Digits(rng, Uniform(rng, 1, 3)) : QString();
            // If no digits were drawn a foreign character always goes in, so the commit is never
            // empty. With digits it goes in half of the time, at any place among them.
            if (text.isEmpty() || Chance(rng, 50)) {
                text.insert(Uniform(rng, 0, static_cast<int>(text.size())),
                            Pick(rng, kTypedForeign));
            }
            Step step;
            step.kind = Step::Kind::Commit;
            step.text = std::move(text);
            return step;
        }
        if (roll < 94) {
            static const std::vector<Qt::Key> editing{
                Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right,
                Qt::Key_Up,        Qt::Key_Down,   Qt::Key_Home, Qt::Key_End};
            const Qt::Key key = Pick(rng, editing);
            // Shift is combined just with the cursor keys, where it extends the selection in a
            // field. On a checked level button it leads to the case that Expectation::mayStay
            // covers.
            const Qt::KeyboardModifiers shift =
                Chance(rng, 15) ? Qt::ShiftModifier : Qt::NoModifier;
            return Key(key,
                       key == Qt::Key_Backspace || key == Qt::Key_Delete ? Qt::NoModifier : shift);
        }
        if (roll < 98) {
            return Key(Qt::Key_A, Qt::ControlModifier);
        }
        return Key(Qt::Key_Z, Qt::ControlModifier);
    }

    static Step PasteOf(QString text, QString what) {
        Step step;
        step.kind = Step::Kind::Paste;
        step.text = std::move(text);
        step.what = std::move(what);
        return step;
    }

    Step Paste(Rng& rng, const WindowState& s) const {
        const int roll = Uniform(rng, 0, 99);
        // Of 100 pastes, 30 are digits, 20 the answer in some form, 15 begin with a short line,
        // and 35 are mixed. The lengths of the digits, of what follows the short line and of the
        // mixed texts come from RandomLength and may reach a megabyte.
        if (roll < 30) {
            return PasteOf(Digits(rng, RandomLength(rng)), QStringLiteral("digits"));
        }
        if (roll < 50) {
            const PageState& ps = s.pages[static_cast<std::size_t>(s.current)];
            const std::optional<int> answer = Answer(*At(s.current).facts, ps);
            return PasteOf(Dressed(rng, answer.value_or(0)), QStringLiteral("the answer"));
        }
        if (roll < 65) {
            // Up to four digits and then a line break: of all that follows, nothing may reach the
            // field, however long it is. With no digits the expected first line is empty.
            QString text = Digits(rng, Uniform(rng, 0, 4)) + kLineBreaks[Uniform(rng, 0, 7)];
            return PasteOf(text + Mixed(rng, RandomLength(rng)), QStringLiteral("lines"));
        }
        return PasteOf(Mixed(rng, RandomLength(rng)), QStringLiteral("mixed"));
    }

    // A child answering the task on show: into the field, select what is there, type or paste
    // the answer (now and then a wrong one), then Enter, keypad Enter or "überprüfen". On the
    // prime page, "JA" or "NEIN".
    Step AnswerPlan(Rng& rng, const WindowState& s) {
        const Page& page = At(s.current);
        const PageState& ps = s.pages[static_cast<std::size_t>(s.current)];
        const int answer = Answer(*page.facts, ps).value_or(0);
        if (page.entry == nullptr) {
            const bool right = Chance(rng, 90);
            // The comparison turns the answer round when a wrong one is wanted. For a prime (1)
            // and right it picks the yes button, for a non-prime (0) and right the no button; with
            // right false each goes to the other.
            return Click((answer == 1) == right ? page.yes : page.no, {});
        }
        const QPoint inside(Uniform(rng, 1, page.entry->width() - 2),
                            Uniform(rng, 1, page.entry->height() - 2));
        plan_.push_back(Click(page.entry, inside));
        // In a quarter of the plans the old text is not selected, so the answer may be put into
        // the middle of it. The verdict expected later comes from what the field then holds, not
        // from the number meant here.
        if (Chance(rng, 75)) {
            plan_.push_back(Key(Qt::Key_A, Qt::ControlModifier));
        }
        // The offset can be 0, so of the 15 percent that take this way a fifth still give the
        // right number: about 12 percent of the plans really miss it.
        const int given = Chance(rng, 85) ? answer : answer + Uniform(rng, -2, 2);
        if (Chance(rng, 50)) {
            // Each character is a step of its own, so the whole window is checked after every
            // single key. A negative number starts with the minus key, which must not get in.
            for (const QChar c : QString::number(given)) {
                plan_.push_back(Typed(static_cast<char>(c.unicode())));
            }
        } else {
            plan_.push_back(PasteOf(Dressed(rng, given), QStringLiteral("an answer")));
        }
        const int commit = Uniform(rng, 0, 9);
        // Half of the plans end with Enter, a fifth with keypad Enter and three tenths with a
        // click on the check button.
        plan_.push_back(commit < 5   ? Key(Qt::Key_Return)
                        : commit < 7 ? Key(Qt::Key_Enter, Qt::KeypadModifier)
                                     : Click(page.check, {}));
        // The first step is handed out now and the others stay queued for the following calls of
        // Next. Next gets here only when the queue is empty, so the front is this plan's own click
        // into the field.
        Step first = plan_.front();
        plan_.pop_front();
        return first;
    }

    // ---- doing it ------------------------------------------------------------------------------

    // What pressing a push button or a level button does, by click, Enter or Space.
    void PredictPress(QWidget* target, const WindowState& s, Expectation& e) const {
        // A control belongs to one page, so at most one pass of the loop fills in the event.
        // Buttons that a page lacks are null and match nothing, because the target is never null.
        // A target that is no button of any page leaves the event at None.
        for (int p = 0; p < kPageCount; ++p) {
            const Page& page = At(p);
            const PageState& ps = s.pages[static_cast<std::size_t>(p)];
            // The focus is predicted only for the page on show; for a press on any other page it
            // stays open.
            const bool onShow = p == s.current;
            if (target == page.check) {
                const std::optional<int> answer = Answer(*page.facts, ps);
                const std::optional<std::int32_t> given =
                    quintaro::testing::ReferenceRead(ps.entry.toStdString());
                e.event = Expectation::Event::Check;
                e.page = p;
                // The text read is the one from before the press, since the check empties the
                // field. If the task has no answer or the text is no number, the answer counts as
                // wrong.
                e.right = answer && given && *given == *answer;
                e.focus = onShow ? page.entry : nullptr;
            } else if (target == page.yes || target == page.no) {
                e.event = Expectation::Event::Check;
                e.page = p;
                // Compared as optionals: if the task has no readable number, neither button equals
                // it and both count as wrong.
                e.right = Answer(*page.facts, ps) == std::optional<int>(target == page.yes ? 1 : 0);
                e.focus = onShow ? target : nullptr;
            } else if (target == page.reset) {
                e.event = Expectation::Event::Reset;
                e.page = p;
                // On the prime page there is no field to return to, and a null focus means that
                // Outcome does not check it.
                e.focus = onShow && page.entry != nullptr ? page.entry : nullptr;
            } else if (const qsizetype level =
                           page.levels.indexOf(qobject_cast<TRadioButton*>(target));
                       level >= 0) {
                e.page = p;
                if (ps.checked == level) {
                    // The button is already checked, so this press must not draw a new task, clear
                    // the field or hide a verdict.
                    e.event = Expectation::Event::SameLevel;
                } else {
                    e.event = Expectation::Event::LevelChange;
                    e.level = static_cast<int>(level);
                }
            }
        }
    }

    void PredictKey(QWidget* target, const Step& step, const WindowState& s, Expectation& e) const {
        // The keypad flag is dropped so that keypad Enter passes the comparisons with "no
        // modifier" below just like the main one.
        const Qt::KeyboardModifiers modifiers = step.modifiers & ~Qt::KeypadModifier;
        const bool enter = step.key == Qt::Key_Return || step.key == Qt::Key_Enter;
        const bool space = step.key == Qt::Key_Space && modifiers == Qt::NoModifier;
        if (step.key == Qt::Key_Tab && modifiers == Qt::ControlModifier) {
            e.current = (s.current + 1) % kPageCount;
        } else if (step.key == Qt::Key_Backtab &&
                   modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
            // Adding the count less one steps back without going below zero: from page 0 it gives
            // 6, from page 3 it gives 2.
            e.current = (s.current + kPageCount - 1) % kPageCount;
        }
        if (const int p = PageOfEntry(target); p >= 0) {
            // Set for every key that reaches the field, also for those that type nothing.
            // Backspace, Delete or undo may therefore change the text in ways that are not
            // predicted, while a change in any other field is still a failure.
            e.typedInto = p;
            const PageState& ps = s.pages[static_cast<std::size_t>(p)];
            if (enter) {
                PredictPress(At(p).check, s, e); // Enter in the field is the check button
            } else if (!step.text.isEmpty()) {
                PredictTyping(step.text, ps, e);
            }
        } else if (qobject_cast<TButton*>(target) != nullptr) {
            if ((enter && modifiers == Qt::NoModifier) || space) {
                PredictPress(target, s, e);
            }
        } else if (auto* level = qobject_cast<TRadioButton*>(target)) {
            if (space) {
                PredictPress(target, s, e);
            }
            const bool arrow = step.key == Qt::Key_Up || step.key == Qt::Key_Down ||
                               step.key == Qt::Key_Left || step.key == Qt::Key_Right;
            if (arrow && level->isChecked()) {
                // Plain arrows move through the group; what Shift does to them is left open.
                e.event = Expectation::Event::LevelMoved;
                e.page = PageOf(level);
                e.mayStay = modifiers != Qt::NoModifier;
            }
        }
    }

    // Only the digits 0 to 9 get in when typed: text with none of them leaves the field as
    // it was; text with some lets in nothing else.
    static void PredictTyping(const QString& typed, const PageState& ps, Expectation& e) {
        if (std::none_of(typed.cbegin(), typed.cend(), IsDigit0To9)) {
            e.entryText = ps.entry;
        } else {
            e.digitsOnto = ps.entry;
        }
    }

    // Asks for the focus at the moment of the action. With none, the key goes to the window
    // itself.
    QWidget* KeyTarget() const {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus : &window_;
    }

    // The prediction is always made before the event is sent. It rests on the snapshot, and
    // PredictKey also asks the live level button whether it is checked, which the key itself may
    // change.
    Expectation Perform(const Step& step, const WindowState& s, QString& description) {
        Expectation e;
        switch (step.kind) {
        case Step::Kind::Click:
            description = QStringLiteral("click %1").arg(step.target->objectName());
            if (!step.pos.isNull()) {
                description += QStringLiteral(" at %1,%2").arg(step.pos.x()).arg(step.pos.y());
            }
            PredictPress(step.target, s, e);
            // Clicking into the field must move the focus there and may not touch its text.
            if (const int p = PageOfEntry(step.target); p >= 0) {
                e.typedInto = p;
                e.entryText = s.pages[static_cast<std::size_t>(p)].entry;
                e.focus = step.target;
            }
            QTest::mouseClick(step.target, Qt::LeftButton, Qt::NoModifier, step.pos);
            break;
        case Step::Kind::ClickTab:
            description = QStringLiteral("click tab %1").arg(step.tab);
            e.current = step.tab;
            ClickTab(window_, step.tab);
            break;
        case Step::Kind::Key: {
            QWidget* target = KeyTarget();
            description = QStringLiteral("key %1%2 to %3")
                              .arg(QKeySequence(QKeyCombination(
                                                    step.modifiers & ~Qt::KeypadModifier, step.key))
                                       .toString(),
                                   step.modifiers & Qt::KeypadModifier ? QStringLiteral(" (keypad)")
                                                                       : QString(),
                                   target->objectName());
            if (!step.text.isEmpty()) {
                description += QStringLiteral(" typing \"%1\"").arg(Shown(step.text));
            }
            PredictKey(target, step, s, e);
            // The text is passed along with the key, which is how characters that have no Qt::Key
            // of their own reach the field.
            QTest::sendKeyEvent(QTest::Click, target, step.key, step.text, step.modifiers);
            break;
        }
        case Step::Kind::Commit: {
            QWidget* target = KeyTarget();
            description = QStringLiteral("input method commits \"%1\" to %2")
                              .arg(Shown(step.text), target->objectName());
            if (const int p = PageOfEntry(target); p >= 0) {
                e.typedInto = p;
                PredictTyping(step.text, s.pages[static_cast<std::size_t>(p)], e);
            }
            // A commit arrives without a key press, so a field that filtered only its key events
            // would let foreign characters in by this way.
            QInputMethodEvent commit;
            commit.setCommitString(step.text);
            QApplication::sendEvent(target, &commit);
            break;
        }
        case Step::Kind::Paste: {
            QWidget* target = KeyTarget();
            description = QStringLiteral("paste %1 characters (%2) \"%3\" to %4")
                              .arg(step.text.size())
                              .arg(step.what, Shown(step.text), target->objectName());
            ++pastes_;
            longestPaste_ = std::max(longestPaste_, step.text.size());
            if (const int p = PageOfEntry(target); p >= 0) {
                e.typedInto = p;
                // Unlike typing, a paste may bring any character of its first line. If all old
                // text is replaced, the field must hold that line exactly, at whatever length;
                // otherwise the cursor decides the outcome and no text is predicted.
                if (s.pages[static_cast<std::size_t>(p)].entryWhollySelected) {
                    e.entryText = FirstLine(step.text);
                }
            }
            QApplication::clipboard()->setText(step.text);
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            break;
        }
        case Step::Kind::Tick:
            description = QStringLiteral("tick of Timer1");
            e.event = Expectation::Event::Tick;
            // Calls the timer's handler directly, so the run need not wait for the interval. Real
            // ticks can still come in while Run delivers events.
            window_.Timer1Timer(window_.Timer1());
            break;
        }
        return e;
    }

    // Keeps score as a child would.
    void Count(const Expectation& e) {
        // The page is -1 for None and Tick, which becomes a huge index here. That does no harm as
        // long as only Check and Reset, for which PredictPress sets the page, use it.
        const auto p = static_cast<std::size_t>(e.page);
        switch (e.event) {
        case Expectation::Event::Check:
            ++(e.right ? right_[p] : wrong_[p]);
            ++(e.right ? rights_ : wrongs_);
            break;
        case Expectation::Event::Reset:
            right_[p] = 0;
            wrong_[p] = 0;
            ++resets_;
            break;
        case Expectation::Event::LevelChange:
        case Expectation::Event::LevelMoved:
            ++levelChanges_;
            break;
        case Expectation::Event::Tick:
            ++ticks_;
            break;
        case Expectation::Event::None:
        case Expectation::Event::SameLevel:
            break;
        }
    }

    // ---- checking ------------------------------------------------------------------------------

    // Did the action do what it does, and leave everything else alone?
    QString Outcome(const Expectation& e, const WindowState& before,
                    const WindowState& after) const {
        using Event = Expectation::Event;
        // Looks at all pages after each action, not just the one acted on, so that an effect
        // spilling over to a page out of sight is found.
        for (int p = 0; p < kPageCount; ++p) {
            const Page& page = At(p);
            const QString name = page.facts->controls.sheet;
            const PageState& b = before.pages[static_cast<std::size_t>(p)];
            const PageState& a = after.pages[static_cast<std::size_t>(p)];
            const bool here = p == e.page;
            // On these events the task may change but need not, since a new draw can give the same
            // numbers again. A wrong answer is not among them: the task has to stay for another
            // try.
            const bool newTask =
                here && ((e.event == Event::Check && e.right) || e.event == Event::LevelChange ||
                         e.event == Event::LevelMoved);

            if (a.upper != CounterText(right_[static_cast<std::size_t>(p)]) ||
                a.lower != CounterText(wrong_[static_cast<std::size_t>(p)])) {
                return QStringLiteral(
                           "%1: the counters read \"%2\" and \"%3\", the score is %4 right "
                           "and %5 wrong")
                    .arg(name, a.upper, a.lower)
                    .arg(right_[static_cast<std::size_t>(p)])
                    .arg(wrong_[static_cast<std::size_t>(p)]);
            }
            if (!newTask && (a.first != b.first || a.second != b.second)) {
                return QStringLiteral("%1: the task changed from %2 %3 to %4 %5")
                    .arg(name, b.first, b.second, a.first, a.second);
            }
            const bool levelMoves =
                here && (e.event == Event::LevelChange || e.event == Event::LevelMoved);
            if (!levelMoves && a.checked != b.checked) {
                return QStringLiteral("%1: the checked level went from %2 to %3")
                    .arg(name)
                    .arg(b.checked + 1)
                    .arg(a.checked + 1);
            }
            if (here && e.event == Event::LevelChange && a.checked != e.level) {
                return QStringLiteral("%1: level %2 was clicked, level %3 is checked")
                    .arg(name)
                    .arg(e.level + 1)
                    .arg(a.checked + 1);
            }
            if (here && e.event == Event::LevelMoved) {
                // An arrow with Shift that moved nothing has already become None in Run, so what
                // arrives here unmoved was a plain arrow.
                if (a.checked == b.checked) {
                    return QStringLiteral(
                               "%1: an arrow key on the checked level button left level %2 checked")
                        .arg(name)
                        .arg(a.checked + 1);
                }
                if (a.checked >= 0 && after.focus != page.levels[a.checked]) {
                    return QStringLiteral("%1: the focus is not on the level button just checked")
                        .arg(name);
                }
            }

            // The result label.
            const bool resultAlone = !here || e.event == Event::None || e.event == Event::SameLevel;
            // A tick carries no page, so resultAlone is true for it everywhere; its branch has to
            // come first. It hides the verdicts of all pages but leaves their texts.
            if (e.event == Event::Tick) {
                if (a.resultShown || a.result != b.result) {
                    return QStringLiteral("%1: after the tick the verdict \"%2\" is %3")
                        .arg(name, a.result,
                             a.resultShown ? QStringLiteral("on show") : QStringLiteral("changed"));
                }
            } else if (resultAlone) {
                if (a.resultShown != b.resultShown || a.result != b.result) {
                    return QStringLiteral("%1: the verdict went from \"%2\" (%3) to \"%4\" (%5)")
                        .arg(name, b.result,
                             b.resultShown ? QStringLiteral("shown") : QStringLiteral("hidden"),
                             a.result,
                             a.resultShown ? QStringLiteral("shown") : QStringLiteral("hidden"));
                }
            } else if (e.event == Event::Check) {
                const QString text = e.right ? RightText(*page.facts) : WrongText(*page.facts);
                const QColor colour = e.right ? kGreen : kRed;
                if (!a.resultShown || a.result != text || a.resultColour != colour) {
                    return QStringLiteral("%1: a %2 answer shows \"%3\" in %4, %5")
                        .arg(name, e.right ? QStringLiteral("right") : QStringLiteral("wrong"),
                             a.result, a.resultColour.name(),
                             a.resultShown ? QStringLiteral("shown") : QStringLiteral("hidden"));
                }
            } else if (e.event == Event::Reset) {
                // A reset clears the verdict's text as well as hiding it, while a level change, in
                // the last branch, hides it and keeps the text.
                if (a.resultShown || !a.result.isEmpty()) {
                    return QStringLiteral("%1: after the reset the verdict reads \"%2\"")
                        .arg(name, a.result);
                }
            } else if (a.resultShown || a.result != b.result) { // level change
                return QStringLiteral("%1: after the level change the verdict is \"%2\", %3")
                    .arg(name, a.result,
                         a.resultShown ? QStringLiteral("shown") : QStringLiteral("hidden"));
            }

            // The entry field.
            if (page.entry != nullptr) {
                // True for a check, whether right or wrong, for a reset and for a level change,
                // and just on the page concerned.
                const bool emptied = here && e.event != Event::None &&
                                     e.event != Event::SameLevel && e.event != Event::Tick;
                if (emptied && !a.entry.isEmpty()) {
                    return QStringLiteral("%1: the entry field still holds \"%2\"")
                        .arg(name, Shown(a.entry));
                }
                // The three checks from here on skip a field that the action emptied. Enter in the
                // field sets both a check and typedInto, and then being empty is all that counts.
                if (!emptied && p != e.typedInto && a.entry != b.entry) {
                    return QStringLiteral("%1: the entry field changed from \"%2\" to \"%3\" "
                                          "though nothing went into it")
                        .arg(name, Shown(b.entry), Shown(a.entry));
                }
                if (!emptied && p == e.typedInto && e.digitsOnto &&
                    !OnlyDigitsGotIn(*e.digitsOnto, a.entry)) {
                    return QStringLiteral("%1: a typed character other than 0 to 9 got in: "
                                          "\"%2\" became \"%3\"")
                        .arg(name, Shown(*e.digitsOnto), Shown(a.entry));
                }
                if (!emptied && p == e.typedInto && e.entryText && a.entry != *e.entryText) {
                    return QStringLiteral(
                               "%1: the entry field holds \"%2\" (%3 characters), not \"%4\" (%5)")
                        .arg(name, Shown(a.entry))
                        .arg(a.entry.size())
                        .arg(Shown(*e.entryText))
                        .arg(e.entryText->size());
                }
            }
        }

        // Timer1 is shared by all pages, so it is checked once, outside the loop: a verdict needs
        // it running, a reset and a tick stop it, and anything else leaves it as it was.
        switch (e.event) {
        case Event::Check:
            if (!after.timerOn) {
                return QStringLiteral("Timer1 is off after a verdict");
            }
            break;
        case Event::Reset:
        case Event::Tick:
            if (after.timerOn) {
                return QStringLiteral("Timer1 is still on");
            }
            break;
        case Event::None:
        case Event::SameLevel:
        case Event::LevelChange:
        case Event::LevelMoved:
            if (after.timerOn != before.timerOn) {
                return QStringLiteral("Timer1 went %1")
                    .arg(after.timerOn ? QStringLiteral("on") : QStringLiteral("off"));
            }
            break;
        }
        // A null focus stands for "not predicted", not for "nothing may have the focus".
        if (e.focus != nullptr && after.focus != e.focus) {
            return QStringLiteral("the focus is on %1, not on %2")
                .arg(after.focus ? after.focus->objectName() : QStringLiteral("nothing"),
                     e.focus->objectName());
        }
        if (e.current && after.current != *e.current) {
            return QStringLiteral("page %1 is on show, not page %2")
                .arg(after.current + 1)
                .arg(*e.current + 1);
        }
        return {};
    }

    // What holds at any time, whatever happened before.
    QString Invariants(const WindowState& s) {
        // This function is not const because it remembers the entry texts that it has scanned.
        if (s.current < 0) {
            return QStringLiteral("no page is on show");
        }
        for (int p = 0; p < kPageCount; ++p) {
            const Page& page = At(p);
            const PageFacts& facts = *page.facts;
            const QString name = facts.controls.sheet;
            const PageState& ps = s.pages[static_cast<std::size_t>(p)];

            for (const QString& counter : {ps.upper, ps.lower}) {
                const std::optional<int> count = ShownNumber(counter);
                // The counter must be the words for zero or a positive number, so a plain "0" is
                // refused along with anything unreadable.
                if (counter != kNone && (!count || *count <= 0)) {
                    return QStringLiteral("%1: a counter reads \"%2\"").arg(name, counter);
                }
            }
            // Has to come before TaskProblem, which uses the checked level as an index.
            if (ps.checked < 0) {
                return QStringLiteral("%1: %2 level buttons checked")
                    .arg(name, ps.checked == -1 ? QStringLiteral("no") : QStringLiteral("several"));
            }
            if (QString problem = TaskProblem(facts, ps); !problem.isEmpty()) {
                return QStringLiteral("%1: the task %2 %3 at level %4: %5")
                    .arg(name, ps.first, ps.second)
                    .arg(ps.checked + 1)
                    .arg(problem);
            }
            if (ps.resultShown) {
                // Text and colour are tested as a pair, so the right words in the wrong colour
                // fail. A hidden label is not looked at here.
                const bool right = ps.result == RightText(facts) && ps.resultColour == kGreen;
                const bool wrong = ps.result == WrongText(facts) && ps.resultColour == kRed;
                if (!right && !wrong) {
                    return QStringLiteral("%1: the result label shows \"%2\" in %3")
                        .arg(name, ps.result, ps.resultColour.name());
                }
            }
            if (page.entry != nullptr && !SameText(p, ps.entry)) {
                if (std::any_of(ps.entry.cbegin(), ps.entry.cend(), IsLineBreak)) {
                    return QStringLiteral("%1: the entry field holds a line break: \"%2\"")
                        .arg(name, Shown(ps.entry));
                }
                // Remembered only after the scan found nothing. While the text stays the same,
                // SameText spares the scan in the following rounds.
                checkedEntries_[static_cast<std::size_t>(p)] = ps.entry;
            }
        }
        // Covers every label that the constructor collected, also those that no other check reads.
        for (const TLabel* label : labels_) {
            if (label->text().contains(QLatin1String("xxxx"))) {
                return QStringLiteral("%1 still reads \"%2\"")
                    .arg(label->objectName(), label->text());
            }
        }
        return {};
    }

    // Whether the entry field's text is the very text checked last time (no need to scan a
    // megabyte again).
    bool SameText(int p, const QString& text) const {
        // QStrings share their buffer until one is changed. checkedEntries_ keeps its share, so a
        // changed text must live in another buffer, and equal pointers with equal sizes mean the
        // same text. Equal texts in different buffers are simply scanned again.
        const QString& last = checkedEntries_[static_cast<std::size_t>(p)];
        return last.size() == text.size() && last.constData() == text.constData();
    }

    // Returns what is wrong with the task, or an empty text. The checked level must be 0 or more,
    // which Invariants makes sure of before the call.
    static QString TaskProblem(const PageFacts& facts, const PageState& ps) {
        const LevelRange range = facts.ranges[static_cast<std::size_t>(ps.checked)];
        const std::optional<int> a = ShownNumber(ps.first);
        const std::optional<int> b = ShownNumber(ps.second);
        const bool twoNumbers = !facts.controls.second.isEmpty();
        // A page with one number must come with an empty second text, which is what Read delivers
        // when there is no second label.
        if (!a || (twoNumbers && !b) || (!twoNumbers && !ps.second.isEmpty())) {
            return QStringLiteral("is not written as plain numbers");
        }
        const auto within = [&](int v) { return v >= range.low && v <= range.high; };
        switch (facts.task) {
        case TaskKind::Sum:
        case TaskKind::Product:
            return within(*a) && within(*b) ? QString() : QStringLiteral("a number out of range");
        case TaskKind::Difference:
            // Here the range bounds the minuend alone. The subtrahend has its own limits, 0 and
            // the minuend: 7 and 7 pass, 7 and 9 do not.
            return within(*a) && *b >= 0 && *b <= *a
                       ? QString()
                       : QStringLiteral("minuend out of range or below the subtrahend");
        case TaskKind::Quotient:
            // The order matters: the division ranges begin at 1, so testing the divisor first
            // keeps a zero from reaching the remainder. At the first level 63 and 7 pass with the
            // quotient 9, while 77 and 7 fail because 11 is above 10.
            return within(*b) && *a % *b == 0 && within(*a / *b)
                       ? QString()
                       : QStringLiteral("divisor or quotient out of range, or a remainder");
        case TaskKind::Root: {
            // The number on show is a square and its root has to be in range: at the second level
            // 400 passes with the root 20, while 441 with the root 21 does not.
            const std::optional<int> root = WholeRoot(*a);
            return root && within(*root) ? QString()
                                         : QStringLiteral("no square of a number in range");
        }
        case TaskKind::Square:
        case TaskKind::Prime:
            return within(*a) ? QString() : QStringLiteral("out of range");
        }
        return {};
    }

    QString Failure(int index, int count, const QString& problem) const {
        // The problem is filled in last. It may quote a field that holds a percent sign and a
        // digit, which a later arg() could take for a place of its own.
        QString message = QStringLiteral("seed %1, action %2 of %3: %4\nthe last actions:")
                              .arg(seed_)
                              .arg(index)
                              .arg(count)
                              .arg(problem);
        for (const QString& line : log_) {
            message += QStringLiteral("\n  ") + line;
        }
        // The number of the failing action becomes the length of the replay, so that run ends at
        // the action that broke. Each action's generator depends on nothing but the seed and its
        // number.
        message +=
            QStringLiteral("\nreplay: tests/monkey/run-monkey.sh %1 %2").arg(index).arg(seed_);
        return message;
    }

    TForm1& window_;
    std::uint64_t seed_;
    std::array<Page, kPageCount> pages_{};
    std::vector<const TLabel*> labels_;
    // Steps still to come from a plan of Next or AnswerPlan; Next takes from the front before it
    // rolls anything new.
    std::deque<Step> plan_;
    std::deque<QString> log_;
    // The score per page, kept from the predicted verdicts and never read back from the window, so
    // that the counters are checked against something independent.
    std::array<int, kPageCount> right_{};
    std::array<int, kPageCount> wrong_{};
    std::array<QString, kPageCount> checkedEntries_{};
    // Totals over all pages for the closing report. A reset on a page does not set them back.
    int rights_ = 0, wrongs_ = 0, levelChanges_ = 0, resets_ = 0, ticks_ = 0, pastes_ = 0;
    qsizetype longestPaste_ = 0;
};

// A variable that is not set reads as an empty text. That, any text that is no decimal number, and
// a number too large for 64 bits all give the fallback.
std::uint64_t NumberFromEnvironment(const char* name, std::uint64_t fallback) {
    const QByteArray text = qgetenv(name);
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    return ok ? value : fallback;
}

} // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Installing the filter hands back the handler before it, which the filter needs for passing
    // messages on and cleanupTestCase for restoring.
    void initTestCase() { quietPrevious = qInstallMessageHandler(QuietAboutUntakenInput); }
    void cleanupTestCase() { qInstallMessageHandler(quietPrevious); }

    void randomSession() {
        // The fallback comes from std::random_device and has 32 bits, so the upper half of the
        // seed is zero unless a longer one is given.
        const std::uint64_t seed =
            NumberFromEnvironment("QUINTARO_MONKEY_SEED", std::random_device{}());
        const auto actions =
            static_cast<int>(NumberFromEnvironment("QUINTARO_MONKEY_ACTIONS", 2000));
        qInfo("monkey: seed %llu, %d actions", static_cast<unsigned long long>(seed), actions);

        // The window draws its tasks from a generator with the same seed, so a replay repeats the
        // tasks as well as the actions. It is declared before the monkey and so destroyed after
        // it, as the monkey's pointers require.
        auto window = ShowWindow(std::make_unique<quintaro::SeededRandom>(seed));
        Monkey monkey(*window, seed);
        const QString failure = monkey.Run(actions);
        if (!failure.isEmpty()) {
            QFAIL(qPrintable(failure));
        }
    }
};

QUINTARO_WINDOW_TEST_MAIN(MonkeyTest)
#include "MonkeyTest.moc"
