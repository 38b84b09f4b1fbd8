#include "clockwindow/secondtimer.h"

#include <QDateTime>

#include <algorithm>

namespace gameclock::clockwindow {

SecondTimer::SecondTimer(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    millisecond_ = [] { return static_cast<int>(QDateTime::currentMSecsSinceEpoch() % 1000); };
    connect(&timer_, &QTimer::timeout, this, [this] {
        Arm();  // before the tick, so a slow tick cannot push the next one out
        emit Tick();
    });
}

void SecondTimer::Start() {
    Arm();
}

void SecondTimer::Stop() {
    timer_.stop();
}

int SecondTimer::DelayAfter(int millisecond) {
    return 1000 - std::clamp(millisecond, 0, 999) + kLeadMs;
}

void SecondTimer::Arm() {
    timer_.start(DelayAfter(millisecond_()));
}

}  // namespace gameclock::clockwindow
