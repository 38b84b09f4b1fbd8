/*
 * Keeps the beat with a single-shot timer, started again at each timeout with the coming phase's
 * own length.
 */
#include "widgets/drawing/blinker.h"

namespace gameclock::drawing {

Blinker::Blinker(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &Blinker::Toggle);
}

void Blinker::SetIntervals(std::chrono::milliseconds on, std::chrono::milliseconds off) {
    on_ = on;
    off_ = off;
}

void Blinker::Start() {
    if (blinking_) {
        return;
    }
    blinking_ = true;
    on_phase_ = true;
    timer_.start(on_);
    emit PhaseChanged(true);
}

void Blinker::Stop() {
    if (!blinking_) {
        return;
    }
    blinking_ = false;
    timer_.stop();
    // When the "off" phase is already running, nothing changes for the holder, so no signal goes
    // out.
    if (on_phase_) {
        on_phase_ = false;
        emit PhaseChanged(false);
    }
}

void Blinker::SetBlinking(bool blinking) {
    if (blinking) {
        Start();
    } else {
        Stop();
    }
}

void Blinker::Toggle() {
    on_phase_ = !on_phase_;
    // With 200 ms on and 800 ms off, entering "off" waits 800 ms.
    timer_.start(on_phase_ ? on_ : off_);
    emit PhaseChanged(on_phase_);
}

}  // namespace gameclock::drawing
