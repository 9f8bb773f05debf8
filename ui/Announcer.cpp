#include "Announcer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class NotificationAccessible final : public QAccessibleObject {
public:
    explicit NotificationAccessible(Announcer* announcer) : QAccessibleObject(announcer) {}

    QWindow* window() const override {
        const auto* owner = qobject_cast<QWidget*>(object()->parent());
        return owner != nullptr ? owner->window()->windowHandle() : nullptr;
    }
    // It belongs to the window, but is none of the window's children: walking the window
    // object by object never meets an old message.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? static_cast<Announcer*>(object())->Message() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
};

} // namespace

Announcer* Announcer::Of(QWidget* window) {
    auto* announcer = window->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
    return announcer != nullptr ? announcer : new Announcer(window);
}

void Announcer::Say(const QString& message) {
    message_ = message;
    if (!QAccessible::isActive() || pending_) {
        return;
    }
    // Said once the key or click that caused it is done: a screen reader speaks what comes
    // last and cuts off what it was saying, and a handler may still move the focus, which
    // the screen reader would read over the message.
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    });
}

QAccessibleInterface* NotificationInterface(QObject* object) {
    auto* announcer = qobject_cast<Announcer*>(object);
    return announcer != nullptr ? new NotificationAccessible(announcer) : nullptr;
}
