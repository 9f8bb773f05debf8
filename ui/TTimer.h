#pragma once
// The verdict timer: a QTimer that, unlike a bare one, keeps its countdown when it is
// switched on while already on; switching it off cancels the pending tick. The tick runs
// OnTimer on the thread that owns the timer, and again after every further interval while
// the timer stays on.

#include <QObject>
#include <QTimer>

#include <functional>

class TTimer final : public QObject {
    Q_OBJECT

public:
    explicit TTimer(QObject* parent);

    std::function<void()> OnTimer;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);

    int Interval() const { return timer_.interval(); }
    // A new interval while enabled starts a new countdown of that length.
    void SetInterval(int milliseconds);

private:
    void Restart();

    QTimer timer_;
    bool enabled_ = false;
};
