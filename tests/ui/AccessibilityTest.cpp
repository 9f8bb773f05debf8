// What a screen reader finds in the window: the name, role and description of every control,
// names that follow the numbers and scores on show, captions read once with their value, the
// announcement after every answer, level change, reset and page change, and a focus that can
// be seen on every control the keyboard reaches. What Orca makes of it is tested with Orca
// itself (tests/orca).
//
// Accessibility is switched on before the first window is made, as it is when a screen
// reader runs while the program starts; every accessibility event is recorded.

#include "Pages.h"
#include "TestMain.h"
#include "WindowFacts.h"
#include "WindowTesting.h"

#include "Announcer.h"
#include "Containers.h"

#include "quintaro/Generators.h"

#include <QAccessible>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QtTest>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace quintaro::testing;

namespace {

const QString kLevelFrame = QStringLiteral("Bitte wähle deinen Schwierigkeitsgrad!");
const QString kAnswer = QStringLiteral("Deine Antwort");
const QString kRightPrefix = QStringLiteral("Anzahl der richtigen Antworten ");
const QString kWrongPrefix = QStringLiteral("Anzahl der falschen Antworten ");
// In the table of controls: "the task of the page, as one sentence".
const QString kTask = QStringLiteral("<Aufgabe>");

// The captions of the row of tabs, first to last.
QStringList Tabs() {
    QStringList captions;
    for (const PageControls& page : Pages()) {
        captions << page.caption;
    }
    return captions;
}

// ---- the accessibility events the window sends --------------------------------------------

struct Recorded {
    QPointer<QObject> object;
    QAccessible::Event type;
    QString name; // the name the object had when the event went out (labels, announcements)
};

std::vector<Recorded>& Events() {
    static std::vector<Recorded> events;
    return events;
}

void Record(QAccessibleEvent* event) {
    QObject* object = event->object();
    QString name;
    const bool named =
        qobject_cast<TLabel*>(object) != nullptr || qobject_cast<Announcer*>(object) != nullptr;
    if (event->type() != QAccessible::ObjectDestroyed && named && event->child() < 0) {
        if (QAccessibleInterface* iface = event->accessibleInterface()) {
            name = iface->text(QAccessible::Name);
        }
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement) {
        name = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
    }
#endif
    Events().push_back({object, event->type(), name});
}

// The names `object` carried in its events of `type` since the record was last cleared.
QStringList NamesSent(const QObject* object, QAccessible::Event type) {
    QStringList names;
    for (const Recorded& event : Events()) {
        if (event.object == object && event.type == type) {
            names << event.name;
        }
    }
    return names;
}

QAccessibleInterface* Accessible(QObject* object);

// What the window announced since the record was last cleared, once the event that caused it
// is handled. From Qt 6.8 on, each message is an announcement event of its own; before, it is
// the notification's name each time it was shown, and the notification is renamed before it
// is shown: a screen reader that keeps the names it read would say the old message again.
QStringList Announced() {
    QCoreApplication::processEvents();
    QStringList messages;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QString renamedTo;
#endif
    for (const Recorded& event : Events()) {
        if (qobject_cast<Announcer*>(event.object) == nullptr) {
            continue;
        }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event.type == QAccessible::Announcement) {
            messages << event.name;
        }
#else
        if (event.type == QAccessible::NameChanged) {
            renamedTo = event.name;
        } else if (event.type == QAccessible::ObjectShow) {
            if (renamedTo != event.name) {
                qWarning("shown as '%s' without a name change to it", qPrintable(event.name));
                return {};
            }
            messages << event.name;
            renamedTo.clear();
        }
#endif
    }
    return messages;
}

// One announcement since the record was cleared, holding `parts` in this order and nothing
// that speech reads out as a sign ("Doppelpunkt", "Strich") or may spell (a word in capitals).
void CheckAnnounced(const QStringList& parts) {
    const QStringList messages = Announced();
    QCOMPARE(messages.size(), 1);
    const QString& message = messages.first();
    for (const Recorded& event : Events()) {
        if (qobject_cast<Announcer*>(event.object) != nullptr) {
            QCOMPARE(Accessible(event.object)->role(), QAccessible::Notification);
        }
    }
    qsizetype position = 0;
    for (const QString& part : parts) {
        const qsizetype found = message.indexOf(part, position);
        QVERIFY2(found >= 0,
                 qPrintable(QStringLiteral("'%1' not in order in '%2'").arg(part, message)));
        position = found + part.size();
    }
    static const QRegularExpression unspeakable(QStringLiteral("[:;\\-]|\\b[A-ZÄÖÜ]{2,}\\b"));
    QVERIFY2(!message.contains(unspeakable), qPrintable(message));
}

bool Sent(const QObject* object, QAccessible::Event type) {
    for (const Recorded& event : Events()) {
        if (event.object == object && event.type == type) {
            return true;
        }
    }
    return false;
}

// ---- reading the window as a screen reader does --------------------------------------------

QAccessibleInterface* Accessible(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (iface == nullptr) {
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    }
    return iface;
}

QString NameOf(QObject* object) { return Accessible(object)->text(QAccessible::Name); }
QString DescriptionOf(QObject* object) {
    return Accessible(object)->text(QAccessible::Description);
}

// The page a control's accessible ancestors lead to (a page leads to itself), or null.
QObject* PageOf(QObject* object) {
    for (QAccessibleInterface* iface = Accessible(object); iface != nullptr;
         iface = iface->parent()) {
        if (qobject_cast<TTabSheet*>(iface->object()) != nullptr) {
            return iface->object();
        }
    }
    return nullptr;
}

// ---- the pages' tasks, read from the labels as a child reads them --------------------------

int Number(const TForm1& window, const QString& label) {
    bool ok = false;
    const int value = Find<TLabel>(window, label)->text().toInt(&ok);
    if (!ok) {
        qFatal("%s shows no number", qPrintable(label));
    }
    return value;
}

// The task of a page as one sentence, built from what its labels show.
QString ShownTask(const TForm1& window, int tab) {
    const PageControls& page = Pages().at(static_cast<std::size_t>(tab));
    QStringList numbers{Find<TLabel>(window, page.first)->text()};
    if (!page.second.isEmpty()) {
        numbers << Find<TLabel>(window, page.second)->text();
    }
    return SpokenTask(page.caption, numbers);
}

// The name of the equals sign's label.
const QString kEquals = QStringLiteral("ist gleich");

// The names of an answer page's task labels, left to right, "#" for a number: its spoken task
// cut at the numbers and before the words of the equals sign.
QStringList TaskLabels(const QString& caption) {
    static const QRegularExpression pieces(QStringLiteral("#|[^#]+"));
    QStringList labels;
    QRegularExpressionMatchIterator matches = pieces.globalMatch(SpokenTask(caption, {"#", "#"}));
    while (matches.hasNext()) {
        const QString piece = matches.next().captured().trimmed();
        if (piece.endsWith(kEquals) && piece != kEquals) {
            labels << piece.chopped(kEquals.size()).trimmed() << kEquals;
        } else if (!piece.isEmpty()) {
            labels << piece;
        }
    }
    return labels;
}

// The prime page's question about `number`.
QString PrimeTask(const QString& number) {
    return SpokenTask(quintaro::testing::PageOf(quintaro::ExerciseKind::Prim).caption, {number});
}

// The right answer to the task on show, worked out from the labels.
int RightAnswer(const TForm1& window, int tab) {
    const PageControls& page = Pages().at(static_cast<std::size_t>(tab));
    const int a = Number(window, page.first);
    const int b = page.second.isEmpty() ? 0 : Number(window, page.second);
    switch (page.kind) {
    case quintaro::ExerciseKind::Add:
        return a + b;
    case quintaro::ExerciseKind::Sub:
        return a - b;
    case quintaro::ExerciseKind::Mul:
        return a * b;
    case quintaro::ExerciseKind::Div:
        return a / b;
    case quintaro::ExerciseKind::Wurzel:
        return static_cast<int>(std::lround(std::sqrt(static_cast<double>(a))));
    case quintaro::ExerciseKind::Quad:
        return a * a;
    case quintaro::ExerciseKind::Prim:
        break; // answered with JA or NEIN
    }
    return 0;
}

// Types `text` and Enter into the control that has the focus.
void TypeAndEnter(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClick(focus, key, modifiers);
}

// What the widget looks like right now.
QImage Look(QWidget* widget) { return widget->grab().toImage(); }

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        previousHandler_ = QAccessible::installUpdateHandler(&Record);
        QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform != nullptr);
        platform->setActive(true); // as when a screen reader asks for the window
        QVERIFY(QAccessible::isActive());
    }

    void cleanupTestCase() {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(previousHandler_);
    }

    void init() { Events().clear(); }

    // ---- names and roles --------------------------------------------------------------

    void everyControlHasItsNameAndRole_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");

        const QStringList tabs = Tabs();
        int tab = 0;
        const auto row = [&](const QString& control, QAccessible::Role role, const QString& name,
                             const QString& description = QString()) {
            QTest::addRow("%s %s %s", qPrintable(tabs[tab]), qPrintable(control), qPrintable(name))
                << control << tab << static_cast<int>(role) << name << description;
        };
        const auto label = [&](const QString& control, const QString& name) {
            row(control, QAccessible::StaticText, name);
        };
        // How the level buttons of each page are read.
        const QStringList levels[] = {
            {"0 bis 10", "0 bis 20", "0 bis 50", "0 bis 100", "ab 100"},
            {"0 bis 10", "0 bis 20", "0 bis 50", "0 bis 100", "ab 100"},
            {"kleines Einmaleins", "großes Einmaleins"},
            {"kleines Einmaleins", "großes Einmaleins"},
            {"kleines Einmaleins", "großes Einmaleins"},
            {"kleines Einmaleins", "großes Einmaleins"},
            {"Primzahlen bis 50", "Primzahlen ab 50"},
        };

        for (const PageControls& page : Pages()) {
            tab = page.index;
            row(page.sheet, QAccessible::Client, tabs[tab]);
            row(page.frame, QAccessible::Grouping, kLevelFrame);
            QCOMPARE(page.levels.size(), levels[tab].size());
            for (qsizetype level = 0; level < page.levels.size(); ++level) {
                row(page.levels[level], QAccessible::RadioButton, levels[tab][level], kLevelFrame);
            }
            // The summary panel: its heading, both counters read with their captions, the
            // reset button.
            row(page.panel, QAccessible::Grouping, "Zusammenfassung");
            label(page.panelHeading, "Zusammenfassung");
            label(page.upper, kRightPrefix + "noch keine");
            label(page.lower, kWrongPrefix + "noch keine");
            row(page.reset, QAccessible::Button, "zurücksetzen");
            if (page.IsPrime()) {
                row(page.first, QAccessible::StaticText, kTask);
                row(page.yes, QAccessible::Button, "Ja", kTask); // "JA" may be spelled
                row(page.no, QAccessible::Button, "Nein", kTask);
                continue;
            }
            label(page.heading, "Deine Aufgabe lautet");
            // The operator is read as the words of the spoken task that are no number.
            QString sign;
            for (const QString& words : TaskLabels(page.caption)) {
                if (words != QLatin1String("#") && words != kEquals) {
                    sign = words;
                }
            }
            label(page.sign, sign);
            label(page.equals, kEquals);
            row(page.entry, QAccessible::EditableText, kAnswer, kTask);
            row(page.check, QAccessible::Button, "überprüfen");
        }
    }

    void everyControlHasItsNameAndRole() {
        QFETCH(QString, control);
        QFETCH(int, tab);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, description);

        auto window = ShowWindow();
        QWidget* widget = Find<QWidget>(*window, control);
        const QString task = ShownTask(*window, tab);
        QCOMPARE(static_cast<int>(Accessible(widget)->role()), role);
        QCOMPARE(NameOf(widget), name == kTask ? task : name);
        QCOMPARE(DescriptionOf(widget), description == kTask ? task : description);
        // A screen reader finds the control on its own page.
        QCOMPARE(PageOf(widget), Find<TTabSheet>(*window, Pages().at(std::size_t(tab)).sheet));
    }

    // The numbers of the tasks are read as they are shown.
    void taskNumbersAreReadAsShown() {
        auto window = ShowWindow();
        for (const PageControls& page : AnswerPages()) {
            for (const QString& name : {page.first, page.second}) {
                if (name.isEmpty()) {
                    continue;
                }
                TLabel* label = Find<TLabel>(*window, name);
                QCOMPARE(Accessible(label)->role(), QAccessible::StaticText);
                QCOMPARE(NameOf(label), QString::number(Number(*window, name)));
            }
        }
    }

    void labelsAreReadInTheirOrder_data() {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QStringList>("labels"); // "#" stands for a number
        const QString summary = QStringLiteral("Zusammenfassung");
        // The captions beside the counters are read with them, not once more on their own.
        const QStringList tally{summary, kRightPrefix + "noch keine", kWrongPrefix + "noch keine"};
        // The heading, then the task; the prime page's question is one label with its number.
        for (const PageControls& page : Pages()) {
            const QStringList read =
                page.IsPrime() ? QStringList{PrimeTask("#")}
                               : QStringList{"Deine Aufgabe lautet"} + TaskLabels(page.caption);
            QTest::newRow(qPrintable(page.caption)) << page.sheet << read;
        }
        for (const PageControls& page : Pages()) {
            QTest::addRow("Zusammenfassung on %s", qPrintable(page.caption)) << page.panel << tally;
        }
    }

    // A screen reader that walks a page's objects one by one reads the labels in the order
    // a child reads them: heading, then the task from left to right.
    void labelsAreReadInTheirOrder() {
        QFETCH(QString, parent);
        QFETCH(QStringList, labels);
        auto window = ShowWindow();
        QAccessibleInterface* container = Accessible(Find<QWidget>(*window, parent));
        // a number on its own, or the number the prime question asks about
        static const QRegularExpression number(QStringLiteral("(^|\\? )\\d+$"));
        QStringList read;
        for (int index = 0; index < container->childCount(); ++index) {
            QAccessibleInterface* child = container->child(index);
            // a hidden label (the verdict, before an answer) is passed over; the page itself
            // may be one that is not on show
            const auto* widget = qobject_cast<QWidget*>(child->object());
            if (child->role() == QAccessible::StaticText && !widget->isHidden()) {
                read << child->text(QAccessible::Name).replace(number, QStringLiteral("\\1#"));
            }
        }
        QCOMPARE(read, labels);
    }

    void verdictsAreHiddenLabels_data() {
        QTest::addColumn<QString>("result");
        for (const PageControls& page : Pages()) {
            QTest::newRow(qPrintable(page.result)) << page.result;
        }
    }

    // A verdict is a label like any other, hidden until an answer; the announcement after the
    // answer says it (an alert is not spoken by Orca, and would say the verdict twice where
    // it is).
    void verdictsAreHiddenLabels() {
        QFETCH(QString, result);
        auto window = ShowWindow();
        QAccessibleInterface* iface = Accessible(Find<TLabel>(*window, result));
        QCOMPARE(iface->role(), QAccessible::StaticText);
        QVERIFY(iface->state().invisible);
    }

    void rowOfTabsReadsEveryPage() {
        auto window = ShowWindow();
        QTabBar* row = window->PageControl1()->TabRow();
        QAccessibleInterface* tabs = Accessible(row);
        QCOMPARE(tabs->role(), QAccessible::PageTabList);
        const QStringList captions = Tabs();
        for (int tab = 0; tab < captions.size(); ++tab) {
            if (tab > 0) {
                Events().clear();
                PressKey(Qt::Key_Right); // the keyboard moves from page to page
                // The page's name and its task are announced.
                CheckAnnounced({captions[tab] + ".", ShownTask(*window, tab)});
                if (QTest::currentTestFailed()) {
                    return;
                }
            }
            QCOMPARE(window->PageControl1()->currentIndex(), tab);
            // The pages lie in a holder that is only their place: no layered pane that a
            // screen reader names on every way into a page.
            QWidget* page = window->PageControl1()->currentWidget();
            QCOMPARE(Accessible(page)->parent()->role(), QAccessible::Client);
            QStringList pageTabs;
            QStringList focused; // the tab a screen reader reads as the one with the focus
            for (int index = 0; index < tabs->childCount(); ++index) {
                QAccessibleInterface* child = tabs->child(index);
                if (child->role() == QAccessible::PageTab) {
                    pageTabs << child->text(QAccessible::Name);
                    if (child->state().focused) {
                        focused << child->text(QAccessible::Name);
                    }
                } else {
                    // the row's scroll buttons never show: all tabs fit
                    QVERIFY2(child->state().invisible, qPrintable(child->text(QAccessible::Name)));
                }
            }
            QCOMPARE(pageTabs, captions);
            QCOMPARE(focused, QStringList{captions[tab]});
        }
    }

    // ---- names that follow the window's use -------------------------------------------

    void namesFollowAnswersLevelsAndReset_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("correct");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("level"); // a level that is not checked at start
        QTest::addColumn<QString>("reset");
        for (const PageControls& page : AnswerPages()) {
            QTest::newRow(qPrintable(page.caption))
                << page.index << page.entry << page.result << page.upper << page.lower
                << page.levels[1] << page.reset;
        }
    }

    void namesFollowAnswersLevelsAndReset() {
        QFETCH(int, tab);
        QFETCH(QString, entry);
        QFETCH(QString, result);
        QFETCH(QString, correct);
        QFETCH(QString, wrong);
        QFETCH(QString, level);
        QFETCH(QString, reset);

        auto window = ShowWindow();
        TEdit* field = Find<TEdit>(*window, entry);
        TLabel* verdict = Find<TLabel>(*window, result);
        TLabel* upper = Find<TLabel>(*window, correct);
        TLabel* lower = Find<TLabel>(*window, wrong);
        ClickTab(*window, tab);
        QTest::mouseClick(field, Qt::LeftButton);
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(DescriptionOf(field), ShownTask(*window, tab));

        // Right twice, then wrong: the counters count, the verdict is read in plain words,
        // one announcement says verdict, tallies and task, and the field always carries the
        // task now on show.
        struct Step {
            bool right;
            QString shown;
            QString verdict;
            QString rightCount;
            QString wrongCount;
        };
        const Step steps[] = {
            {true, "RICHTIG GERECHNET!", "Richtig gerechnet!", "1", "noch keine"},
            {true, "RICHTIG GERECHNET!", "Richtig gerechnet!", "2", "noch keine"},
            {false, "FALSCH GERECHNET!", "Falsch gerechnet!", "2", "1"},
        };
        for (const Step& step : steps) {
            const QString before = ShownTask(*window, tab);
            const int answer = RightAnswer(*window, tab) + (step.right ? 0 : 1);
            Events().clear();
            TypeAndEnter(QString::number(answer));

            QCOMPARE(NameOf(upper), kRightPrefix + step.rightCount);
            QCOMPARE(NameOf(lower), kWrongPrefix + step.wrongCount);
            QCOMPARE(verdict->text(), step.shown);
            QCOMPARE(NameOf(verdict), step.verdict);
            QVERIFY(!Accessible(verdict)->state().invisible);
            QVERIFY(Sent(step.right ? upper : lower, QAccessible::NameChanged));

            const QString after = ShownTask(*window, tab);
            // Also when the same verdict is still up.
            CheckAnnounced({step.verdict.chopped(1) + ".",
                            SpokenTally(step.rightCount, step.wrongCount),
                            step.right ? "Nächste Aufgabe." : "Die Aufgabe bleibt.", after});
            if (QTest::currentTestFailed()) {
                return;
            }
            QCOMPARE(DescriptionOf(field), after);
            QCOMPARE(NameOf(field), kAnswer);
            if (after != before) {
                QVERIFY(Sent(field, QAccessible::DescriptionChanged));
            }
            QVERIFY(field->hasFocus());
        }

        // Another level: a new task, the field says so, and the announcement names both.
        Events().clear();
        TRadioButton* chosen = Find<TRadioButton>(*window, level);
        QTest::mouseClick(chosen, Qt::LeftButton);
        QVERIFY(chosen->isChecked());
        QCOMPARE(DescriptionOf(field), ShownTask(*window, tab));
        CheckAnnounced({NameOf(chosen) + " gewählt.", "Neue Aufgabe.", ShownTask(*window, tab)});
        if (QTest::currentTestFailed()) {
            return;
        }

        // Reset: both counters are read as "noch keine" again, and announced so.
        Events().clear();
        QTest::mouseClick(Find<TButton>(*window, reset), Qt::LeftButton);
        QCOMPARE(NameOf(upper), kRightPrefix + "noch keine");
        QCOMPARE(NameOf(lower), kWrongPrefix + "noch keine");
        QVERIFY(Sent(upper, QAccessible::NameChanged));
        QVERIFY(Sent(lower, QAccessible::NameChanged));
        QVERIFY(Accessible(verdict)->state().invisible);
        CheckAnnounced({"Zurückgesetzt.", SpokenTally("noch keine", "noch keine"),
                        "Die Aufgabe bleibt.", ShownTask(*window, tab)});
    }

    void primeQuestionFollowsTheNumber() {
        auto window = ShowWindow();
        const PageControls& page = PageOf(quintaro::ExerciseKind::Prim);
        TLabel* number = Find<TLabel>(*window, page.first);
        TLabel* verdict = Find<TLabel>(*window, page.result);
        TLabel* upper = Find<TLabel>(*window, page.upper);
        TLabel* lower = Find<TLabel>(*window, page.lower);
        TButton* yes = Find<TButton>(*window, page.yes);
        TButton* no = Find<TButton>(*window, page.no);
        ClickTab(*window, page.index);

        const auto readsTheQuestion = [&] {
            const QString question = PrimeTask(number->text());
            QCOMPARE(NameOf(number), question);
            QCOMPARE(DescriptionOf(yes), question);
            QCOMPARE(DescriptionOf(no), question);
        };
        readsTheQuestion();

        struct Step {
            bool right;
            QString shown;
            QString verdict;
            QString rightCount;
            QString wrongCount;
        };
        const Step steps[] = {
            {true, "RICHTIG!", "Richtig!", "1", "noch keine"},
            {false, "FALSCH!", "Falsch!", "1", "1"},
            {true, "RICHTIG!", "Richtig!", "2", "1"},
        };
        for (const Step& step : steps) {
            const bool prime = quintaro::IsPrime(number->text().toInt());
            Events().clear();
            QTest::mouseClick(prime == step.right ? yes : no, Qt::LeftButton);
            QCOMPARE(verdict->text(), step.shown);
            QCOMPARE(NameOf(verdict), step.verdict);
            QCOMPARE(NameOf(upper), kRightPrefix + step.rightCount);
            QCOMPARE(NameOf(lower), kWrongPrefix + step.wrongCount);
            readsTheQuestion();
            CheckAnnounced(
                {step.verdict.chopped(1) + ".", SpokenTally(step.rightCount, step.wrongCount),
                 step.right ? "Nächste Zahl." : "Die Zahl bleibt.", PrimeTask(number->text())});
            if (QTest::currentTestFailed()) {
                return;
            }
        }

        Events().clear();
        QTest::mouseClick(Find<TRadioButton>(*window, page.levels[1]), Qt::LeftButton);
        readsTheQuestion();
        CheckAnnounced({"Primzahlen ab 50 gewählt.", "Neue Zahl.", PrimeTask(number->text())});
        if (QTest::currentTestFailed()) {
            return;
        }

        Events().clear();
        QTest::mouseClick(Find<TButton>(*window, page.reset), Qt::LeftButton);
        QCOMPARE(NameOf(upper), kRightPrefix + "noch keine");
        QCOMPARE(NameOf(lower), kWrongPrefix + "noch keine");
        CheckAnnounced({"Zurückgesetzt.", SpokenTally("noch keine", "noch keine"),
                        "Die Zahl bleibt.", PrimeTask(number->text())});
    }

    // When an answer brings a new number, the screen reader is told of the question's new
    // name, not only able to find it.
    void primeQuestionIsRenamedWhenTheNumberChanges() {
        auto window = ShowWindow();
        const PageControls& page = PageOf(quintaro::ExerciseKind::Prim);
        TLabel* number = Find<TLabel>(*window, page.first);
        ClickTab(*window, page.index);
        for (int attempt = 0; attempt < 5; ++attempt) {
            const QString before = number->text();
            Events().clear();
            const QString& answer = quintaro::IsPrime(before.toInt()) ? page.yes : page.no;
            QTest::mouseClick(Find<TButton>(*window, answer), Qt::LeftButton);
            if (number->text() != before) {
                QVERIFY(NamesSent(number, QAccessible::NameChanged)
                            .contains(PrimeTask(number->text())));
                return;
            }
        }
        QFAIL("five right answers never brought a new number");
    }

    // ---- focus you can see ------------------------------------------------------------

    void focusIsVisibleOnEveryStop_data() {
        QTest::addColumn<int>("tab");
        for (const PageControls& page : Pages()) {
            QTest::newRow(qPrintable(page.caption)) << page.index;
        }
    }

    // From the row of tabs, Tab visits every control of the page that takes the focus from
    // the keyboard and comes back to the row; the arrow keys reach the other level buttons.
    // Each control looks different while it has the focus.
    void focusIsVisibleOnEveryStop() {
        QFETCH(int, tab);
        auto window = ShowWindow();
        QTabBar* row = window->PageControl1()->TabRow();
        QTRY_VERIFY(row->hasFocus());
        for (int step = 0; step < tab; ++step) {
            PressKey(Qt::Key_Right);
        }
        QCOMPARE(window->PageControl1()->currentIndex(), tab);
        QVERIFY(row->hasFocus());
        auto* page = Find<TTabSheet>(*window, Pages().at(std::size_t(tab)).sheet);

        // What the keyboard can reach on this page, and how each looks without the focus.
        QList<QWidget*> stops;
        QList<TRadioButton*> levels;
        QHash<QWidget*, QImage> unfocused;
        for (QWidget* control : page->findChildren<QWidget*>()) {
            if (!control->isVisible() || !control->isEnabled()) {
                continue;
            }
            if (auto* level = qobject_cast<TRadioButton*>(control)) {
                levels << level;
            }
            if ((control->focusPolicy() & Qt::TabFocus) != 0) {
                stops << control;
            }
        }
        QVERIFY(!stops.isEmpty());
        QVERIFY(levels.size() >= 2);
        for (QWidget* control : page->findChildren<QWidget*>()) {
            unfocused.insert(control, Look(control));
        }

        // Tab round the page.
        QList<QWidget*> visited;
        std::optional<QImage> rowUnfocused;
        for (int press = 0; press <= stops.size(); ++press) {
            PressKey(Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus != nullptr);
            if (press == 0) {
                rowUnfocused = Look(row);
            }
            if (focus == row) {
                break;
            }
            QVERIFY(focus->hasFocus());
            QVERIFY2(stops.contains(focus), qPrintable(focus->objectName()));
            QVERIFY2(!visited.contains(focus), qPrintable(focus->objectName()));
            QVERIFY2(Look(focus) != unfocused.value(focus), qPrintable(focus->objectName()));
            visited << focus;
        }
        QVERIFY2(row->hasFocus(), "Tab never came back to the row of tabs");
        QCOMPARE(QSet<QWidget*>(visited.cbegin(), visited.cend()),
                 QSet<QWidget*>(stops.cbegin(), stops.cend()));
        QVERIFY(rowUnfocused.has_value());
        QVERIFY2(Look(row) != *rowUnfocused, "the row of tabs looks the same with the focus");

        // The level buttons: Tab to the checked one, then the arrow keys. A button the arrows
        // land on is checked, so its look with the focus is compared with its look once Tab
        // has moved on.
        QSet<QWidget*> levelsReached;
        for (int press = 0; press <= stops.size(); ++press) {
            if (qobject_cast<TRadioButton*>(QApplication::focusWidget()) != nullptr) {
                break;
            }
            PressKey(Qt::Key_Tab);
        }
        auto* first = qobject_cast<TRadioButton*>(QApplication::focusWidget());
        QVERIFY(first != nullptr);
        levelsReached.insert(first);
        for (qsizetype move = 1; move < levels.size(); ++move) {
            PressKey(Qt::Key_Down);
            auto* level = qobject_cast<TRadioButton*>(QApplication::focusWidget());
            QVERIFY(level != nullptr);
            QVERIFY(level->hasFocus());
            QVERIFY(level->isChecked());
            const QImage focused = Look(level);
            PressKey(Qt::Key_Tab);
            QVERIFY(!level->hasFocus());
            QVERIFY2(focused != Look(level), qPrintable(level->objectName()));
            PressKey(Qt::Key_Tab, Qt::ShiftModifier); // back to the checked button
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(level));
            levelsReached.insert(level);
        }
        QCOMPARE(levelsReached, QSet<QWidget*>(levels.cbegin(), levels.cend()));
    }

private:
    QAccessible::UpdateHandler previousHandler_ = nullptr;
};

QUINTARO_WINDOW_TEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
