#pragma once
// What the window says to a screen reader by itself, wherever the focus is: a notification
// that is "shown" with one message, the way desktop notifications are announced. It has no
// place on the screen; only assistive technology learns of it.
//
// FIXME(Qt 6.8): Qt 6.4 cannot hand a screen reader a message of the program's own, hence the
// notification that appears. Qt 6.8 brings QAccessibleAnnouncementEvent; once a check with
// Orca (and Narrator) shows that it reaches them, say each message with it and drop this class.

#include <QObject>
#include <QString>

class QAccessibleInterface;
class QWidget;

class Announcer final : public QObject {
    Q_OBJECT

public:
    explicit Announcer(QObject* parent) : QObject(parent) {}

    // The announcer of `window`, made on first use.
    static Announcer* Of(QWidget* window);

    // The last message said; a screen reader that asks for the notification's name reads it.
    const QString& Message() const { return message_; }
    // Tells a running screen reader that the notification has appeared with `message`, as
    // soon as the running event is handled; of several messages in one event, the last.
    void Say(const QString& message);

private:
    QString message_;
    bool pending_ = false;
};

// The notification's interface for the accessibility bridge; null for any other object.
QAccessibleInterface* NotificationInterface(QObject* object);
