#pragma once

#include <cstdint>
#include <string>

#include "alarms.h"
#include "clock.h"
#include "gameclock.h"
#include "reportonce.h"
#include "schedule.h"

/// The once-a-second tick of both clock windows: real time, game time, the
/// hour-change blink and the alarm work.
namespace gameclock {

/// What a tick shows; each clock window implements it with its controls.
class ClockView {
  public:
    virtual ~ClockView() = default;
    /// The real time of day as "HH:MM:SS".
    virtual void ShowRealTime(const std::string& text) = 0;
    /// One reading of the game clock.
    virtual void ShowGameTime(const GameClockReading& reading) = 0;
    /// Starts, or renews, the blink of the game time.
    virtual void StartBlink() = 0;
    /// Ends the blink; the game time is drawn in its font colour again.
    virtual void StopBlink() = 0;
    /// Puts the main window back above all other windows without activating it.
    virtual void PutOnTop() = 0;
    /// The alarm list failed to load. Called once per distinct failure: not
    /// again for the same message until an arming has succeeded.
    virtual void ShowAlarmError(const std::string& message) = 0;
};

/// A view that shows nothing: the base of simulations and tests that look
/// only at some of the calls.
class SilentClockView : public ClockView {
  public:
    void ShowRealTime(const std::string&) override {}
    void ShowGameTime(const GameClockReading&) override {}
    void StartBlink() override {}
    void StopBlink() override {}
    void PutOnTop() override {}
    void ShowAlarmError(const std::string&) override {}
};

/// The state of one clock window's tick and the tick itself. All memories are
/// zero at construction, as at window creation; the schedule is the built-in one.
class ClockTick {
  public:
    /// `clock`, `view` and `notifier` must outlive the tick. `alarm_list` is
    /// where the alarm step looks for the list it arms from.
    ClockTick(const Clock& clock, ClockView& view, AlarmNotifier& notifier, FileSearch alarm_list);

    /// Runs the tick of one second: shows the real time; finds the schedule rows for the
    /// tick's HHMMSS number t and shows the game clock for t; reads RealHHMM;
    /// starts, renews or ends the hour-change blink; then the alarm step: on
    /// the first tick and the tick after RequestAlarmCheck, arms the alarms and
    /// runs a pass; otherwise, when t ends in 0, runs a pass and puts the
    /// window on top. Returns t, [0, 235959].
    ///
    /// A failed arming is reported through ClockView::ShowAlarmError (once per
    /// distinct message) and leaves AlarmsStarted clear, so the next tick loads
    /// again; no pass runs and the tick still returns t.
    std::int32_t Run();

    /// The alarm check command: the next tick reloads and re-arms the list and
    /// runs a pass.
    void RequestAlarmCheck() { alarms_started_ = false; }

    std::int32_t RealHHMM() const { return real_hhmm_; }
    std::int32_t GameHHMM() const { return game_hhmm_; }
    std::uint8_t LastRealHour() const { return last_real_hour_; }
    std::uint8_t LastGameHour() const { return last_game_hour_; }
    /// 0: not blinking; 1 to 3: ticks since the blink began or was renewed.
    std::uint8_t BlinkTicks() const { return blink_ticks_; }
    bool AlarmsStarted() const { return alarms_started_; }
    const ScheduleTable& Schedule() const { return schedule_; }
    AlarmPass& Alarms() { return alarms_; }
    const AlarmPass& Alarms() const { return alarms_; }

  private:
    void ShowGameTime(const ScheduleRows& rows, std::int32_t t);
    void AlarmStep(std::int32_t t);

    const Clock& clock_;
    ClockView& view_;
    const ScheduleTable& schedule_;
    AlarmPass alarms_;
    std::int32_t real_hhmm_ = 0;
    std::int32_t game_hhmm_ = 0;
    std::uint8_t last_real_hour_ = 0;
    std::uint8_t last_game_hour_ = 0;
    std::uint8_t blink_ticks_ = 0;
    bool alarms_started_ = false;
    ReportOnce alarm_failures_;
};

}  // namespace gameclock
