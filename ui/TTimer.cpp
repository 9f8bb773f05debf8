#include "TTimer.h"

TTimer::TTimer(QObject* parent) : QObject(parent) {
    // A precise timer: the tick comes once the deadline has passed, not up to 5 % early.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TTimer::Tick);
}

void TTimer::SetEnabled(bool on) {
    if (on == enabled_) {
        return;
    }
    enabled_ = on;
    if (on) {
        Start();
    } else {
        timer_.stop();
    }
}

void TTimer::SetInterval(int milliseconds) {
    if (milliseconds == interval_) {
        return;
    }
    interval_ = milliseconds;
    if (enabled_) {
        Start();
    }
}

void TTimer::Start() {
    if (interval_ <= 0) { // no interval, no ticks
        timer_.stop();
        return;
    }
    deadline_ = Clock::now() + std::chrono::milliseconds(interval_);
    timer_.start(interval_);
}

void TTimer::Tick() {
    deadline_ += std::chrono::milliseconds(interval_);
    if (OnTimer) {
        OnTimer();
    }
}
