#include "tick.h"

#include "text.h"

namespace gameclock {

ClockTick::ClockTick(const Clock& clock, ClockView& view, AlarmNotifier& notifier,
                     FileSearch alarm_list)
    : clock_(clock),
      view_(view),
      schedule_(BuiltInSchedule()),
      alarms_(clock, notifier, std::move(alarm_list)) {}

std::int32_t ClockTick::Run() {
    // Each step reads the clock itself, as the windows always have: in a rare
    // tick they fall on both sides of a change of second. The game clock is
    // computed for the reading of t.
    view_.ShowRealTime(clock_.Now().ClockText());
    const std::int32_t t = clock_.Now().HHMMSS();
    if (const auto rows = FindScheduleRows(schedule_, t)) {
        ShowGameTime(*rows, t);
    }
    real_hhmm_ = clock_.Now().HHMM();

    bool changed = false;
    const auto real_hour = static_cast<std::uint8_t>(real_hhmm_ / 100);
    if (real_hour != last_real_hour_) {
        last_real_hour_ = real_hour;
        changed = true;
    }
    const auto game_hour = static_cast<std::uint8_t>(game_hhmm_ / 100);
    if (game_hour != last_game_hour_) {
        last_game_hour_ = game_hour;
        changed = true;
    }

    if (blink_ticks_ > 0) {
        ++blink_ticks_;
        if (blink_ticks_ > 3) {
            // The tick that ends a blink shows no change of its own.
            blink_ticks_ = 0;
            view_.StopBlink();
            changed = false;
        }
    }
    if (changed) {
        view_.StartBlink();
        blink_ticks_ = 1;
    }

    AlarmStep(t);
    return t;
}

void ClockTick::ShowGameTime(const ScheduleRows& rows, std::int32_t t) {
    const GameClockReading reading =
        ComputeGameClock(rows.current_row, rows.next_row, SecondsOfDay(t));
    game_hhmm_ = reading.game_hhmm;
    view_.ShowGameTime(reading);
}

void ClockTick::AlarmStep(std::int32_t t) {
    if (!alarms_started_) {
        try {
            alarms_.ArmAlarms();
        } catch (const Error& e) {
            // A bad list stays bad until the user edits it; say so once, not
            // once a second.
            if (alarm_failures_.IsNews(e.what())) {
                view_.ShowAlarmError(e.what());
            }
            return;
        }
        alarm_failures_.Clear();
        alarms_.CheckAlarms(real_hhmm_, game_hhmm_);
        alarms_started_ = true;
    } else if (t % 10 == 0) {
        alarms_.CheckAlarms(real_hhmm_, game_hhmm_);
        view_.PutOnTop();
    }
}

}  // namespace gameclock
