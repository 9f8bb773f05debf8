#include "Accessibility.h"

#include "Announcer.h"
#include "Containers.h"
#include "TLabel.h"

#include "quintaro/window/Sentences.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QStackedWidget>
#include <QStringList>
#include <QTabBar>

namespace {

constexpr const char* kVerdictProperty = "quintaroVerdict";
constexpr const char* kReadWithValueProperty = "quintaroReadWithValue";

// A verdict label is read in plain words; it is a label like any other.
class VerdictAccessible final : public QAccessibleWidget {
public:
    explicit VerdictAccessible(QWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return QString::fromStdString(quintaro::window::PlainWords(
                static_cast<const TLabel*>(widget())->text().toStdString()));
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
