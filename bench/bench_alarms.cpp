// The alarm pass every ten seconds, and a week of ticks as `gameclock simulate` runs them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/alarms.h"
#include "core/clock.h"
#include "core/tick.h"

namespace {

using namespace gameclock;

class NullNotifier final : public AlarmNotifier {
  public:
    void ShowPopup(const AlarmPopup& popup) override { benchmark::DoNotOptimize(popup); }
    void PlaySound(const std::string&) override {}
};

LocalTime Saturday(int hour, int minute) {
    LocalTime t;
    t.year = 2024;
    t.month = 6;
    t.day = 1;
    t.hour = hour;
    t.minute = minute;
    return t;
}

/// Slot i of 100 varied alarms of all three kinds: windows of 0 to 4 hours,
/// weekdays on the real-time ones.
AlarmSlot VariedAlarm(int i) {
    static constexpr AlarmKind kKinds[] = {AlarmKind::kRealTime, AlarmKind::kGameTime,
                                           AlarmKind::kGroupTime};
    AlarmSlot a;
    a.number = i + 1;
    a.kind = kKinds[i % 3];
    const int hour = (i * 7) % 24;
    const int minute = (i * 13) % 60;
    a.start_time = hour * 100 + minute;
    a.end_time = ((hour + i % 5) % 24) * 100 + minute;
    a.weekday = a.kind == AlarmKind::kRealTime ? i % 8 : 0;
    a.title = "title " + std::to_string(i + 1);
    a.message = "message " + std::to_string(i + 1) + "//second line";
    a.last_fired_hour = kArmed;
    return a;
}

/// 100 armed alarms, none due: the common pass.
void BM_CheckAlarmsNoneDue(benchmark::State& state) {
    FakeClock clock(Saturday(12, 0));
    NullNotifier notifier;
    AlarmPass pass(clock, notifier, "unused");
    for (int slot = 1; slot <= kAlarmSlots; ++slot) {
        pass.Table()[slot] = VariedAlarm(slot - 1);
        pass.Table()[slot].start_time = 2300;
        pass.Table()[slot].end_time = 2330;
    }
    for (auto _ : state) {
        pass.CheckAlarms(1200, 1200);
    }
    state.SetItemsProcessed(state.iterations() * kAlarmSlots);
}
BENCHMARK(BM_CheckAlarmsNoneDue);

/// 100 alarms that all come due at once: 100 popups, one sound.
void BM_CheckAlarmsAllDue(benchmark::State& state) {
    FakeClock clock(Saturday(12, 0));
    NullNotifier notifier;
    AlarmPass pass(clock, notifier, "unused");
    pass.SetSoundOn(true);
    pass.SetFileExists([](const std::string&) { return true; });
    for (int slot = 1; slot <= kAlarmSlots; ++slot) {
        pass.Table()[slot] = VariedAlarm(slot - 1);
        pass.Table()[slot].start_time = 0;
        pass.Table()[slot].end_time = 2359;
        pass.Table()[slot].weekday = 0;
    }
    for (auto _ : state) {
        for (int slot = 1; slot <= kAlarmSlots; ++slot) {
            pass.Table()[slot].last_fired_hour = kArmed;
        }
        pass.CheckAlarms(1200, 1200);
    }
    state.SetItemsProcessed(state.iterations() * kAlarmSlots);
}
BENCHMARK(BM_CheckAlarmsAllDue);

/// Seven days of ticks, one per second, with 100 varied alarms read from a
/// file at the first tick: the work of `gameclock simulate` for a week.
void BM_TickWeek(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("gameclock-bench-" + std::to_string(::getpid()) + ".gogo");
    {
        std::ofstream file(path, std::ios::binary);
        file << "header\r\n";
        for (int i = 0; i < kAlarmSlots; ++i) {
            const AlarmSlot a = VariedAlarm(i);
            file << a.number << '|' << KindNumber(a.kind) << '|' << a.start_time << '|'
                 << a.end_time << '|' << a.weekday << '|' << a.title << '|' << a.message << "|\r\n";
        }
    }
    constexpr std::int64_t kTicks = std::int64_t{7} * 86400;
    for (auto _ : state) {
        FakeClock clock(Saturday(0, 0));
        SilentClockView view;
        NullNotifier notifier;
        ClockTick tick(clock, view, notifier, path.string());
        const std::int64_t first = SerialSeconds(clock.Now());
        for (std::int64_t s = first; s < first + kTicks; ++s) {
            clock.Set(LocalTimeFromSerial(s));
            benchmark::DoNotOptimize(tick.Run());
        }
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * kTicks);
}
BENCHMARK(BM_TickWeek)->Unit(benchmark::kMillisecond);

}  // namespace
