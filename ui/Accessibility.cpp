#include "Accessibility.h"

#include "Announcer.h"
#include "Containers.h"
#include "TLabel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QStackedWidget>
#include <QStringList>
#include <QTabBar>

using quintaro::ExerciseKind;

namespace {

constexpr const char* kVerdictProperty = "quintaroVerdict";
constexpr const char* kReadWithValueProperty = "quintaroReadWithValue";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// "RICHTIG GERECHNET!" as "Richtig gerechnet!"; any other text as it is.
QString InPlainWords(const QString& text) {
    if (text.isEmpty() || text != text.toUpper() || text == text.toLower()) {
        return text;
    }
    QString plain = text.toLower();
    plain[0] = plain[0].toUpper();
    return plain;
}

// A verdict label is read in plain words; it is a label like any other.
class VerdictAccessible final : public QAccessibleWidget {
public:
    explicit VerdictAccessible(QWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return InPlainWords(static_cast<const TLabel*>(widget())->text());
        }
        return QAccessibleWidget::text(kind);
    }
};

// A container whose children are read as they are, except the captions that their value
// label reads with it.
class ContainerAccessible final : public QAccessibleWidget {
public:
    ContainerAccessible(QWidget* container, QAccessible::Role role)
        : QAccessibleWidget(container, role) {}

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = Children();
        if (index < 0 || index >= children.size()) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(children[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> Children() const {
        QList<QWidget*> children;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child != nullptr && !child->isWindow() &&
                !child->property(kReadWithValueProperty).toBool()) {
                children << child;
            }
        }
        return children;
    }
};

QAccessibleInterface* QuintaroFactory(const QString& className, QObject* object) {
    if (QAccessibleInterface* notification = NotificationInterface(object)) {
        return notification;
    }
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    // Qt asks for every control once per class it derives from; looking up a property by
    // name is dear, so only a label's own class name leads to it.
    if (className == QLatin1String("TLabel")) {
        return widget->property(kVerdictProperty).toBool() ? new VerdictAccessible(widget)
                                                           : nullptr;
    }
    // A summary panel is a group of controls; as a plain frame it would be offered as a
    // window frame ("frame" is the role of top-level windows on the accessibility bus).
    if (className == QLatin1String("TPanel")) {
        return new ContainerAccessible(widget, QAccessible::Grouping);
    }
    if (className == QLatin1String("TTabSheet")) {
        return new ContainerAccessible(widget, QAccessible::Client);
    }
    // The stack that holds the pages is only their place; as a layered pane a screen reader
    // names it ("Schichtleiste") each time the focus goes into a page.
    if (className == QLatin1String("QStackedWidget") &&
        qobject_cast<TPageControl*>(widget->parentWidget()) != nullptr) {
        return new ContainerAccessible(widget, QAccessible::Client);
    }
    return nullptr;
}

// "Richtig gerechnet!" as the verdict of a sentence: "Richtig gerechnet".
QString SpokenVerdict(const QString& shownVerdict) {
    QString verdict = InPlainWords(shownVerdict);
    while (verdict.endsWith(u'!')) {
        verdict.chop(1);
    }
    return verdict;
}

QString TallySentence(const ShownTally& tally) {
    return QStringLiteral("Richtige Antworten %1, falsche Antworten %2.")
        .arg(tally.right, tally.wrong);
}

bool IsPrimePage(ExerciseKind kind) { return kind == ExerciseKind::Prim; }

// The kind of control, as German screen readers name it; empty for a kind the window has
// none of in its focus chain.
QString KindOf(QAccessible::Role role) {
    switch (role) {
    case QAccessible::EditableText:
        return QStringLiteral("Eingabefeld");
    case QAccessible::PushButton:
        return QStringLiteral("Knopf");
    case QAccessible::RadioButton:
        return QStringLiteral("Auswahlknopf");
    case QAccessible::PageTab:
        return QStringLiteral("Seitenreiter");
    default:
        return QString();
    }
}

// `text` as a sentence of its own: with a full stop where it has no closing mark.
QString AsSentence(QString text) {
    text = text.simplified();
    if (!text.isEmpty() && !text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?')) {
        text += u'.';
    }
    return text;
}

// Tells the announcer of `window` what has the focus now. A row of tabs has the focus as a
// whole; the control is its current tab.
void SayFocusOf(QWidget* window, QWidget* focused) {
    if (focused == nullptr || focused->window() != window) {
        return;
    }
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(focused);
    if (control == nullptr) {
        return;
    }
    QAccessibleInterface* inner = control->focusChild();
    if (inner != nullptr && inner->isValid()) {
        control = inner;
    }
    Announcer::Of(window)->SayFocus(FocusSentence(control));
}

} // namespace

QString TaskSentence(ExerciseKind kind, const quintaro::ShownTask& task) {
    const QString a = Q(task.first);
    const QString b = Q(task.second);
    switch (kind) {
    case ExerciseKind::Add:
        return QStringLiteral("%1 plus %2 ist gleich").arg(a, b);
    case ExerciseKind::Sub:
        return QStringLiteral("%1 minus %2 ist gleich").arg(a, b);
    case ExerciseKind::Mul:
        return QStringLiteral("%1 mal %2 ist gleich").arg(a, b);
    case ExerciseKind::Div:
        return QStringLiteral("%1 geteilt durch %2 ist gleich").arg(a, b);
    case ExerciseKind::Wurzel:
        return QStringLiteral("Wurzel aus %1 ist gleich").arg(a);
    case ExerciseKind::Quad:
        return QStringLiteral("%1 hoch 2 ist gleich").arg(a);
    case ExerciseKind::Prim:
        return QStringLiteral("Ist diese Zahl eine Primzahl? %1").arg(a);
    }
    return a;
}

QString SpokenName(const QAbstractButton* button) {
    return button->accessibleName().isEmpty() ? button->text() : button->accessibleName();
}

void ReadOnlyWithValue(TLabel* caption) { caption->setProperty(kReadWithValueProperty, true); }

void MarkAsVerdict(TLabel* label) {
    label->setProperty(kVerdictProperty, true);
    // With a screen reader running while the window is built, the label was given a plain
    // label's interface before it was known to be a verdict; drop that one, so that the
    // next look-up makes the verdict's.
    QAccessibleInterface* built = QAccessible::queryAccessibleInterface(label);
    if (built != nullptr && dynamic_cast<VerdictAccessible*>(built) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(built));
    }
}

QString AnswerAnnouncement(ExerciseKind kind, const QString& shownVerdict, bool right,
                           const ShownTally& tally, const QString& task) {
    const bool prime = IsPrimePage(kind);
    const QString next =
        right
            ? (prime ? QStringLiteral("Nächste Zahl.") : QStringLiteral("Nächste Aufgabe."))
            : (prime ? QStringLiteral("Die Zahl bleibt.") : QStringLiteral("Die Aufgabe bleibt."));
    return QStringLiteral("%1. %2 %3 %4")
        .arg(SpokenVerdict(shownVerdict), TallySentence(tally), next, task);
}

QString LevelAnnouncement(ExerciseKind kind, const QString& level, const QString& task) {
    const QString next =
        IsPrimePage(kind) ? QStringLiteral("Neue Zahl.") : QStringLiteral("Neue Aufgabe.");
    return QStringLiteral("%1 gewählt. %2 %3").arg(level, next, task);
}

QString ResetAnnouncement(ExerciseKind kind, const ShownTally& tally, const QString& task) {
    const QString stays = IsPrimePage(kind) ? QStringLiteral("Die Zahl bleibt.")
                                            : QStringLiteral("Die Aufgabe bleibt.");
    return QStringLiteral("Zurückgesetzt. %1 %2 %3").arg(TallySentence(tally), stays, task);
}

QString PageAnnouncement(const QString& page, const QString& task) {
    return QStringLiteral("%1. %2").arg(page, task);
}

void Announce(QWidget* window, const QString& message) { Announcer::Of(window)->Say(message); }

QString FocusSentence(QAccessibleInterface* control) {
    if (control == nullptr || !control->isValid()) {
        return QString();
    }
    const QString name = control->text(QAccessible::Name).simplified();
    if (name.isEmpty()) {
        return QString();
    }
    const QAccessible::Role role = control->role();
    QStringList parts{AsSentence(name)};
    QString kind = KindOf(role);
    if (role == QAccessible::RadioButton) {
        kind += control->state().checked ? QStringLiteral(", ausgewählt")
                                         : QStringLiteral(", nicht ausgewählt");
    }
    if (!kind.isEmpty()) {
        parts << AsSentence(kind);
    }
    if (role == QAccessible::EditableText) {
        const QString typed = control->text(QAccessible::Value).simplified();
        if (!typed.isEmpty()) {
            parts << AsSentence(typed);
        }
    }
    const QString description = control->text(QAccessible::Description).simplified();
    if (!description.isEmpty() && description != name) {
        parts << AsSentence(description);
    }
    return parts.join(u' ');
}

void FollowFocus(QWidget* window) {
    QObject::connect(qApp, &QApplication::focusChanged, window,
                     [window](QWidget*, QWidget* now) { SayFocusOf(window, now); });
    // The arrow keys on the row of tabs move to another tab; the row keeps the focus.
    for (QTabBar* tabs : window->findChildren<QTabBar*>()) {
        QObject::connect(tabs, &QTabBar::currentChanged, window, [window, tabs](int) {
            if (tabs->hasFocus()) {
                SayFocusOf(window, tabs);
            }
        });
    }
}

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(QuintaroFactory);
        return true;
    }();
    (void)installed;
}
