#include "TTimer.h"

TTimer::TTimer(QObject* parent) : QObject(parent) {
    // A precise timer: the tick comes once the interval is up, not up to 5 % early.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer) {
            OnTimer();
        }
    });
}

void TTimer::SetEnabled(bool on) {
    if (on == enabled_) { // on again: the countdown under way goes on
        return;
    }
    enabled_ = on;
    Restart();
}

void TTimer::SetInterval(int milliseconds) {
    if (milliseconds == timer_.interval()) {
        return;
    }
    timer_.setInterval(milliseconds);
    Restart();
}

void TTimer::Restart() {
    // QTimer would tick at every pass of the event loop with an interval of 0.
    if (enabled_ && timer_.interval() > 0) {
        timer_.start();
    } else {
        timer_.stop();
    }
}
