#include "tick.h"

#include "text.h"

namespace gameclock {

ClockTick::ClockTick(const Clock& clock, ClockView& view, AlarmNotifier& notifier,
                     FileSearch alarm_list)
    : clock_(clock), view_(view), alarms_(clock, notifier, std::move(alarm_list)) {
    LoadSchedule(ScheduleTable_);
}

std::int32_t ClockTick::Tick() {
    // Each step reads the clock itself, as the windows always have: in a rare
    // tick they fall on both sides of a change of second. The game clock is
    // computed for the reading of t.
    view_.ShowRealTime(clock_.Now().ClockText());
    const std::int32_t t = clock_.Now().HHMMSS();
    if (const auto rows = FindScheduleRows(ScheduleTable_, t)) {
        ShowGameTime(*rows, t);
    }
    RealHHMM_ = clock_.Now().HHMM();

    bool changed = false;
    const auto real_hour = static_cast<std::uint8_t>(RealHHMM_ / 100);
    if (real_hour != LastRealHour_) {
        LastRealHour_ = real_hour;
        changed = true;
    }
    const auto game_hour = static_cast<std::uint8_t>(GameHHMM_ / 100);
    if (game_hour != LastGameHour_) {
        LastGameHour_ = game_hour;
        changed = true;
    }

    if (BlinkTicks_ > 0) {
        ++BlinkTicks_;
        if (BlinkTicks_ > 3) {
            // The tick that ends a blink shows no change of its own.
            BlinkTicks_ = 0;
            view_.StopBlink();
            changed = false;
        }
    }
    if (changed) {
        view_.StartBlink();
        BlinkTicks_ = 1;
    }

    AlarmStep(t);
    return t;
}

void ClockTick::ShowGameTime(const ScheduleRows& rows, std::int32_t t) {
    const GameClockReading reading =
        ComputeGameClock(rows.CurrentRow, rows.NextRow, SecondsOfDay(t));
    GameHHMM_ = reading.GameHHMM;
    view_.ShowGameTime(reading);
}

void ClockTick::AlarmStep(std::int32_t t) {
    if (!AlarmsStarted_) {
        try {
            alarms_.ArmAlarms();
        } catch (const Error& e) {
            // A bad list stays bad until the user edits it; say so once, not
            // once a second.
            if (shown_alarm_error_ != e.what()) {
                shown_alarm_error_ = e.what();
                view_.ShowAlarmError(e.what());
            }
            return;
        }
        shown_alarm_error_.reset();
        alarms_.CheckAlarms(RealHHMM_, GameHHMM_);
        AlarmsStarted_ = true;
    } else if (t % 10 == 0) {
        alarms_.CheckAlarms(RealHHMM_, GameHHMM_);
        view_.PutOnTop();
    }
}

}  // namespace gameclock
