// What the clocks do once a second, the widgets aside: the tick (the real
// time's text, the rows, the game clock reading with its texts and labels)
// and the double-hour line that quizglow shows; and the two helpers of those
// texts on their own.
#include <benchmark/benchmark.h>

#include <string>

#include "core/alarms.h"
#include "core/clock.h"
#include "core/gameclock.h"
#include "core/schedule.h"
#include "core/text.h"
#include "core/tick.h"

namespace {

using namespace gameclock;

// Keeps the texts a window would show.
class TextsView : public ClockView {
  public:
    void ShowRealTime(const std::string& text) override { real_time = text; }
    void ShowGameTime(const GameClockReading& reading) override {
        line = DoubleHourLine(reading);
        benchmark::DoNotOptimize(reading);
    }
    void StartBlink() override {}
    void StopBlink() override {}
    void PutOnTop() override {}
    void ShowAlarmError(const std::string& /*message*/) override {}

    std::string real_time;
    std::string line;
};

class NoPopups : public AlarmNotifier {
  public:
    void ShowPopup(const AlarmPopup& /*popup*/) override {}
    void PlaySound(const std::string& /*path*/) override {}
};

// One tick per second of a whole day; reports the time per tick.
void BM_TickOverWholeDay(benchmark::State& state) {
    FakeClock clock(LocalTime{2026, 12, 19, 0, 0, 0, 0});
    TextsView view;
    NoPopups popups;
    ClockTick tick(clock, view, popups, FileSearch{"/nonexistent/lunexa.gogo"});
    for (auto _ : state) {
        for (int s = 0; s < 86400; ++s) {
            clock.Set(LocalTime{2026, 12, 19, s / 3600, s / 60 % 60, s % 60, 0});
            benchmark::DoNotOptimize(tick.Run());
        }
        benchmark::DoNotOptimize(view.line);
    }
    state.SetItemsProcessed(state.iterations() * 86400);
}
BENCHMARK(BM_TickOverWholeDay)->Unit(benchmark::kMillisecond);

// The label of each row of the built-in table, as the ticks ask for them.
void BM_DoubleHourLabel(benchmark::State& state) {
    const ScheduleTable& table = BuiltInSchedule();
    for (auto _ : state) {
        for (int row = 1; row <= kScheduleRows; ++row) {
            benchmark::DoNotOptimize(DoubleHourLabel(table[row]));
        }
    }
    state.SetItemsProcessed(state.iterations() * kScheduleRows);
}
BENCHMARK(BM_DoubleHourLabel);

// The three texts of a tick that FormatClockFields writes.
void BM_FormatClockFields(benchmark::State& state) {
    std::int32_t s = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatClockFields({s / 3600, s / 60 % 60, s % 60}));
        benchmark::DoNotOptimize(FormatClockFields({s / 60 % 60, s % 60}));
        benchmark::DoNotOptimize(FormatClockFields({s / 3600 % 24, s / 60 % 60}));
        s = (s + 37) % 86400;
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_FormatClockFields);

}  // namespace
