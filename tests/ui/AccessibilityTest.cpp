// What a screen reader finds in the window: the name, role and description of every control,
// names that follow the numbers and scores on show, captions read once with their value, the
// announcement after every answer, level change, reset and page change, and a focus that can
// be seen on every control the keyboard reaches. What Orca makes of it is tested with Orca
// itself (tests/orca).
//
// Accessibility is switched on before the first window is made, as it is when a screen
// reader runs while the program starts; every accessibility event is recorded.

#include "TestMain.h"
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
const QString kPrimeQuestion = QStringLiteral("Ist diese Zahl eine Primzahl? ");
// In the table of controls: "the task of the page, as one sentence".
const QString kTask = QStringLiteral("<Aufgabe>");

const QStringList kTabs{"Addition", "Subtraktion",   "Multiplikation", "Division",
                        "Wurzeln",  "Quadratzahlen", "Primzahlen"};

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
// is handled: the notification's name each time it was shown.
QStringList Announced() {
    QCoreApplication::processEvents();
    QStringList messages;
    for (const Recorded& event : Events()) {
        if (qobject_cast<Announcer*>(event.object) != nullptr &&
            event.type == QAccessible::ObjectShow) {
            messages << event.name;
        }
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

QString Tally(const QString& right, const QString& wrong) {
    return QStringLiteral("Richtige Antworten %1, falsche Antworten %2.").arg(right, wrong);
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

enum class Sum { Add, Sub, Mul, Div, Root, Square };

struct TaskPage {
    int tab;
    Sum sum;
    const char* first;
    const char* second; // null on one-number pages
};

const TaskPage kTaskPages[] = {
    {0, Sum::Add, "Label7", "Label9"},   {1, Sum::Sub, "Label18", "Label20"},
    {2, Sum::Mul, "Label29", "Label31"}, {3, Sum::Div, "Label40", "Label42"},
    {4, Sum::Root, "Label51", nullptr},  {5, Sum::Square, "Label63", nullptr},
};

int Number(const TForm1& window, const char* label) {
    bool ok = false;
    const int value = Find<TLabel>(window, label)->text().toInt(&ok);
    if (!ok) {
        qFatal("%s shows no number", label);
    }
    return value;
}

// The task of a page as one sentence, built from what its labels show.
QString ShownTask(const TForm1& window, int tab) {
    if (tab == 6) {
        return kPrimeQuestion + Find<TLabel>(window, "Label71")->text();
    }
    const TaskPage& page = kTaskPages[tab];
    const QString a = Find<TLabel>(window, page.first)->text();
    const QString b = page.second != nullptr ? Find<TLabel>(window, page.second)->text() : "";
    switch (page.sum) {
    case Sum::Add:
        return QStringLiteral("%1 plus %2 ist gleich").arg(a, b);
    case Sum::Sub:
        return QStringLiteral("%1 minus %2 ist gleich").arg(a, b);
    case Sum::Mul:
        return QStringLiteral("%1 mal %2 ist gleich").arg(a, b);
    case Sum::Div:
        return QStringLiteral("%1 geteilt durch %2 ist gleich").arg(a, b);
    case Sum::Root:
        return QStringLiteral("Wurzel aus %1 ist gleich").arg(a);
    case Sum::Square:
        return QStringLiteral("%1 hoch 2 ist gleich").arg(a);
    }
    return {};
}

// The right answer to the task on show, worked out from the labels.
int RightAnswer(const TForm1& window, int tab) {
    const TaskPage& page = kTaskPages[tab];
    const int a = Number(window, page.first);
    const int b = page.second != nullptr ? Number(window, page.second) : 0;
    switch (page.sum) {
    case Sum::Add:
        return a + b;
    case Sum::Sub:
        return a - b;
    case Sum::Mul:
        return a * b;
    case Sum::Div:
        return a / b;
    case Sum::Root:
        return static_cast<int>(std::lround(std::sqrt(static_cast<double>(a))));
    case Sum::Square:
        return a * a;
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

        int tab = 0;
        const auto row = [&](const char* control, QAccessible::Role role, const QString& name,
                             const QString& description = QString()) {
            QTest::addRow("%s %s %s", qPrintable(kTabs[tab]), control, qPrintable(name))
                << QString::fromLatin1(control) << tab << static_cast<int>(role) << name
                << description;
        };
        const auto label = [&](const char* control, const QString& name) {
            row(control, QAccessible::StaticText, name);
        };
        const auto level = [&](const char* control, const QString& name) {
            row(control, QAccessible::RadioButton, name, kLevelFrame);
        };
        // The summary panel: its heading, both counters read with their captions, the reset
        // button.
        const auto summary = [&](const char* panel, const char* heading, const char* upper,
                                 const char* lower, const char* reset) {
            row(panel, QAccessible::Grouping, "Zusammenfassung");
            label(heading, "Zusammenfassung");
            label(upper, kRightPrefix + "noch keine");
            label(lower, kWrongPrefix + "noch keine");
            row(reset, QAccessible::Button, "zurücksetzen");
        };
        const auto entryPage = [&](const char* sheet, const char* frame, const char* heading,
                                   const char* equals, const char* entry, const char* check) {
            row(sheet, QAccessible::Client, kTabs[tab]);
            row(frame, QAccessible::Grouping, kLevelFrame);
            label(heading, "Deine Aufgabe lautet");
            label(equals, "ist gleich");
            row(entry, QAccessible::EditableText, kAnswer, kTask);
            row(check, QAccessible::Button, "überprüfen");
        };

        tab = 0;
        entryPage("TabSheet1", "RadioGroup1", "Label6", "Label10", "Edit1", "Button1");
        label("Label8", "plus");
        level("RadioButton1", "0 bis 10");
        level("RadioButton2", "0 bis 20");
        level("RadioButton3", "0 bis 50");
        level("RadioButton4", "0 bis 100");
        level("RadioButton5", "ab 100");
        summary("Panel1", "Label1", "Label3", "Label5", "Button2");

        tab = 1;
        entryPage("TabSheet2", "RadioGroup2", "Label17", "Label21", "Edit2", "Button4");
        label("Label19", "minus");
        level("RadioButton6", "0 bis 10");
        level("RadioButton7", "0 bis 20");
        level("RadioButton8", "0 bis 50");
        level("RadioButton9", "0 bis 100");
        level("RadioButton10", "ab 100");
        summary("Panel2", "Label12", "Label14", "Label16", "Button3");

        tab = 2;
        entryPage("TabSheet3", "RadioGroup3", "Label28", "Label32", "Edit3", "Button6");
        label("Label30", "mal");
        level("RadioButton11", "kleines Einmaleins");
        level("RadioButton12", "großes Einmaleins");
        summary("Panel3", "Label23", "Label25", "Label27", "Button5");

        tab = 3;
        entryPage("TabSheet4", "RadioGroup4", "Label39", "Label43", "Edit4", "Button8");
        label("Label41", "geteilt durch");
        level("RadioButton13", "kleines Einmaleins");
        level("RadioButton14", "großes Einmaleins");
        summary("Panel4", "Label34", "Label36", "Label38", "Button7");

        tab = 4;
        entryPage("TabSheet5", "RadioGroup5", "Label50", "Label52", "Edit5", "Button10");
        label("Label54", "Wurzel aus");
        level("RadioButton15", "kleines Einmaleins");
        level("RadioButton16", "großes Einmaleins");
        summary("Panel5", "Label45", "Label47", "Label49", "Button9");

        tab = 5;
        entryPage("TabSheet6", "RadioGroup6", "Label60", "Label64", "Edit6", "Button12");
        label("Label62", "hoch 2");
        level("RadioButton17", "kleines Einmaleins");
        level("RadioButton18", "großes Einmaleins");
        summary("Panel6", "Label55", "Label57", "Label59", "Button11");

        tab = 6;
        row("TabSheet7", QAccessible::Client, "Primzahlen");
        row("RadioGroup7", QAccessible::Grouping, kLevelFrame);
        row("Label71", QAccessible::StaticText, kTask);
        row("Button14", QAccessible::Button, "Ja", kTask); // "JA" may be spelled
        row("Button15", QAccessible::Button, "Nein", kTask);
        level("RadioButton19", "Primzahlen bis 50");
        level("RadioButton20", "Primzahlen ab 50");
        summary("Panel7", "Label66", "Label68", "Label70", "Button13");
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
        QCOMPARE(PageOf(widget),
                 Find<TTabSheet>(*window, QStringLiteral("TabSheet%1").arg(tab + 1)));
    }

    // The numbers of the tasks are read as they are shown.
    void taskNumbersAreReadAsShown() {
        auto window = ShowWindow();
        for (const TaskPage& page : kTaskPages) {
            for (const char* name : {page.first, page.second}) {
                if (name == nullptr) {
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
        QTest::newRow("Addition") << "TabSheet1"
                                  << QStringList{"Deine Aufgabe lautet", "#", "plus", "#",
                                                 "ist gleich"};
        QTest::newRow("Subtraktion")
            << "TabSheet2" << QStringList{"Deine Aufgabe lautet", "#", "minus", "#", "ist gleich"};
        QTest::newRow("Multiplikation")
            << "TabSheet3" << QStringList{"Deine Aufgabe lautet", "#", "mal", "#", "ist gleich"};
        QTest::newRow("Division") << "TabSheet4"
                                  << QStringList{"Deine Aufgabe lautet", "#", "geteilt durch", "#",
                                                 "ist gleich"};
        QTest::newRow("Wurzeln") << "TabSheet5"
                                 << QStringList{"Deine Aufgabe lautet", "Wurzel aus", "#",
                                                "ist gleich"};
        QTest::newRow("Quadratzahlen")
            << "TabSheet6" << QStringList{"Deine Aufgabe lautet", "#", "hoch 2", "ist gleich"};
        QTest::newRow("Primzahlen") << "TabSheet7" << QStringList{kPrimeQuestion + "#"};
        for (int panel = 1; panel <= 7; ++panel) {
            QTest::addRow("Zusammenfassung on %s", qPrintable(kTabs[panel - 1]))
                << QStringLiteral("Panel%1").arg(panel) << tally;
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
        for (const char* name :
             {"Label11", "Label22", "Label33", "Label44", "Label53", "Label61", "Label72"}) {
            QTest::newRow(name) << name;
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
        for (int tab = 0; tab < kTabs.size(); ++tab) {
            if (tab > 0) {
                Events().clear();
                PressKey(Qt::Key_Right); // the keyboard moves from page to page
                // The page's name and its task are announced.
                CheckAnnounced({kTabs[tab] + ".", ShownTask(*window, tab)});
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
            QCOMPARE(pageTabs, kTabs);
            QCOMPARE(focused, QStringList{kTabs[tab]});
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
        QTest::newRow("Addition") << 0 << "Edit1"
                                  << "Label11"
                                  << "Label3"
                                  << "Label5"
                                  << "RadioButton3"
                                  << "Button2";
        QTest::newRow("Subtraktion") << 1 << "Edit2"
                                     << "Label22"
                                     << "Label14"
                                     << "Label16"
                                     << "RadioButton7"
                                     << "Button3";
        QTest::newRow("Multiplikation") << 2 << "Edit3"
                                        << "Label33"
                                        << "Label25"
                                        << "Label27"
                                        << "RadioButton12"
                                        << "Button5";
        QTest::newRow("Division") << 3 << "Edit4"
                                  << "Label44"
                                  << "Label36"
                                  << "Label38"
                                  << "RadioButton14"
                                  << "Button7";
        QTest::newRow("Wurzeln") << 4 << "Edit5"
                                 << "Label53"
                                 << "Label47"
                                 << "Label49"
                                 << "RadioButton16"
                                 << "Button9";
        QTest::newRow("Quadratzahlen") << 5 << "Edit6"
                                       << "Label61"
                                       << "Label57"
                                       << "Label59"
                                       << "RadioButton18"
                                       << "Button11";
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
            CheckAnnounced({step.verdict.chopped(1) + ".", Tally(step.rightCount, step.wrongCount),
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
        CheckAnnounced({"Zurückgesetzt.", Tally("noch keine", "noch keine"), "Die Aufgabe bleibt.",
                        ShownTask(*window, tab)});
    }

    void primeQuestionFollowsTheNumber() {
        auto window = ShowWindow();
        TLabel* number = Find<TLabel>(*window, "Label71");
        TLabel* verdict = Find<TLabel>(*window, "Label72");
        TLabel* upper = Find<TLabel>(*window, "Label68");
        TLabel* lower = Find<TLabel>(*window, "Label70");
        TButton* yes = Find<TButton>(*window, "Button14");
        TButton* no = Find<TButton>(*window, "Button15");
        ClickTab(*window, 6);

        const auto readsTheQuestion = [&] {
            const QString question = kPrimeQuestion + number->text();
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
            CheckAnnounced({step.verdict.chopped(1) + ".", Tally(step.rightCount, step.wrongCount),
                            step.right ? "Nächste Zahl." : "Die Zahl bleibt.",
                            kPrimeQuestion + number->text()});
            if (QTest::currentTestFailed()) {
                return;
            }
        }

        Events().clear();
        QTest::mouseClick(Find<TRadioButton>(*window, "RadioButton20"), Qt::LeftButton);
        readsTheQuestion();
        CheckAnnounced(
            {"Primzahlen ab 50 gewählt.", "Neue Zahl.", kPrimeQuestion + number->text()});
        if (QTest::currentTestFailed()) {
            return;
        }

        Events().clear();
        QTest::mouseClick(Find<TButton>(*window, "Button13"), Qt::LeftButton);
        QCOMPARE(NameOf(upper), kRightPrefix + "noch keine");
        QCOMPARE(NameOf(lower), kWrongPrefix + "noch keine");
        CheckAnnounced({"Zurückgesetzt.", Tally("noch keine", "noch keine"), "Die Zahl bleibt.",
                        kPrimeQuestion + number->text()});
    }

    // When an answer brings a new number, the screen reader is told of the question's new
    // name, not only able to find it.
    void primeQuestionIsRenamedWhenTheNumberChanges() {
        auto window = ShowWindow();
        TLabel* number = Find<TLabel>(*window, "Label71");
        ClickTab(*window, 6);
        for (int attempt = 0; attempt < 5; ++attempt) {
            const QString before = number->text();
            Events().clear();
            const char* answer = quintaro::IsPrime(before.toInt()) ? "Button14" : "Button15";
            QTest::mouseClick(Find<TButton>(*window, answer), Qt::LeftButton);
            if (number->text() != before) {
                QVERIFY(NamesSent(number, QAccessible::NameChanged)
                            .contains(kPrimeQuestion + number->text()));
                return;
            }
        }
        QFAIL("five right answers never brought a new number");
    }

    // ---- focus you can see ------------------------------------------------------------

    void focusIsVisibleOnEveryStop_data() {
        QTest::addColumn<int>("tab");
        for (int tab = 0; tab < kTabs.size(); ++tab) {
            QTest::newRow(qPrintable(kTabs[tab])) << tab;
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
        auto* page = Find<TTabSheet>(*window, QStringLiteral("TabSheet%1").arg(tab + 1));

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
