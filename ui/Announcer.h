#pragma once
// What the window says to a screen reader by itself, wherever the focus is: a notification
// that is "shown" with one message, the way desktop notifications are announced. It has no
// place on the screen; only assistive technology learns of it.
//
// From Qt 6.8 on, each message goes out as Qt's announcement event, which AT-SPI and UI
// Automation carry as an announcement of its own.
// FIXME(Qt 6.8): Qt 6.4 cannot hand a screen reader a message of the program's own, hence the
// notification that appears, renamed first. Once no release we build on has a Qt before 6.8,
// say each message with the announcement event alone.

#include <QObject>
#include <QString>

#include <functional>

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
    // What a screen reader says of a control that has just taken the focus (FocusSentence).
    // A desktop screen reader finds that out by itself; it goes to the listener only.
    void SayFocus(const QString& sentence);

    // Where the program's accessibility does not reach a screen reader by itself (in the
    // browser, Qt has no bridge to one), `listener` is told each focus sentence and each
    // message, at the moment a screen reader would be told of them; in one event the focus
    // sentence first, then the message. Once per application, before the window is shown.
    using Listener = std::function<void(const QString& said)>;
    static void SetListener(Listener listener);

private:
    void SayLater();
    void Announce();

    QString message_;
    QString focus_;
    bool messagePending_ = false;
    bool focusPending_ = false;
    bool pending_ = false;
};

// The notification's interface for the accessibility bridge; null for any other object.
QAccessibleInterface* NotificationInterface(QObject* object);
