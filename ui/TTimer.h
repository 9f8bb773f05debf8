#pragma once
// The verdict timer. Unlike a bare QTimer, switching on a timer that is already on keeps
// its deadline instead of starting the countdown again; switching it off cancels the
// pending tick. The tick runs OnTimer on the thread that owns the timer.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class TTimer final : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

    explicit TTimer(QObject* parent);

    std::function<void()> OnTimer;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);

    int Interval() const { return interval_; }
    // A new interval while enabled starts a new countdown of that length.
    void SetInterval(int milliseconds);

    // When the next tick is due; meaningful while enabled.
    Clock::time_point Deadline() const { return deadline_; }

private:
    void Start();
    void Tick();

    QTimer timer_;
    bool enabled_ = false;
    int interval_ = 1000;
    Clock::time_point deadline_{};
};
