#include "Announcer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

#if defined(Q_OS_WIN) && QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <windows.h>
#endif

namespace {

Announcer::Listener& TheListener() {
    static Announcer::Listener listener;
    return listener;
}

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

#if defined(Q_OS_WIN) && QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt 6.4 for Windows raises no UI Automation event for a notification that is shown, so
// Narrator and NVDA would not hear it. A value change that carries a text, though, it raises
// as a UI Automation notification ("important, most recent"), which they read wherever the
// focus is. That takes UiaRaiseNotificationEvent, which Windows has from 10 version 1709 on.
// Where it is missing, Qt would raise a change of the Value property instead, which means
// nothing for an object without a value: there the message is not sent this way at all.
bool SystemRaisesNotifications() {
    static const bool available = [] {
        HMODULE library =
            LoadLibraryExW(L"UIAutomationCore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return library != nullptr &&
               GetProcAddress(library, "UiaRaiseNotificationEvent") != nullptr;
    }();
    return available;
}
#endif

} // namespace

Announcer* Announcer::Of(QWidget* window) {
    auto* announcer = window->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
    return announcer != nullptr ? announcer : new Announcer(window);
}

void Announcer::SetListener(Listener listener) { TheListener() = std::move(listener); }

void Announcer::Say(const QString& message) {
    message_ = message;
    if (!QAccessible::isActive() && !TheListener()) {
        return;
    }
    messagePending_ = true;
    SayLater();
}

void Announcer::SayFocus(const QString& sentence) {
    if (!TheListener() || sentence.isEmpty()) {
        return;
    }
    focus_ = sentence;
    focusPending_ = true;
    SayLater();
}

void Announcer::SayLater() {
    if (pending_) {
        return;
    }
    // Said once the key or click that caused it is done: a screen reader speaks what comes
    // last and cuts off what it was saying, and a handler may still move the focus, which
    // the screen reader would read over the message.
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        const bool focused = std::exchange(focusPending_, false);
        const bool announced = std::exchange(messagePending_, false);
        if (const Listener& listener = TheListener()) {
            if (focused) {
                listener(focus_);
            }
            if (announced) {
                listener(message_);
            }
        }
        if (announced && QAccessible::isActive()) {
            Announce();
        }
    });
}

void Announcer::Announce() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The message itself goes to the screen reader, which speaks it as it stands. Assertive:
    // it is what the child waits for after a key, more than the field's new task.
    QAccessibleAnnouncementEvent said(this, message_);
    said.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&said);
#else
    // The notification's name changed first: a screen reader that keeps the names it has read
    // (Orca 48 does) would otherwise say the first message again with every later one.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#ifdef Q_OS_WIN
    if (SystemRaisesNotifications()) {
        QAccessibleValueChangeEvent said(this, message_);
        QAccessible::updateAccessibility(&said);
    }
#endif
#endif
}

QAccessibleInterface* NotificationInterface(QObject* object) {
    auto* announcer = qobject_cast<Announcer*>(object);
    return announcer != nullptr ? new NotificationAccessible(announcer) : nullptr;
}
