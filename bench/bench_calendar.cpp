// The once-a-second work of the clocks: finding the rows and reading the game clock.
#include <benchmark/benchmark.h>

#include "core/gameclock.h"
#include "core/schedule.h"
#include "core/text.h"
#include "core/timetable.h"

namespace {

using namespace gameclock;

// One reading per second of the whole day; reports the time per reading.
void BM_ReadingOverWholeDay(benchmark::State& state) {
    ScheduleTable table;
    LoadSchedule(table);
    for (auto _ : state) {
        for (std::int32_t s = 0; s < 86400; ++s) {
            const auto rows = FindScheduleRows(table, HHMMSSOfSeconds(s));
            if (!rows) {
                state.SkipWithError("a second of the day without its row");
                return;
            }
            auto reading = ComputeGameClock(rows->current_row, rows->next_row, s);
            benchmark::DoNotOptimize(reading);
        }
    }
    state.SetItemsProcessed(state.iterations() * 86400);
}
BENCHMARK(BM_ReadingOverWholeDay)->Unit(benchmark::kMillisecond);

void BM_TimeTableLines(benchmark::State& state) {
    ScheduleTable table;
    LoadSchedule(table);
    const HourLists lists = FillHourLists();
    std::int32_t s = 0;
    for (auto _ : state) {
        auto lines = TimeTableLinesAt(table, lists, HHMMSSOfSeconds(s));
        benchmark::DoNotOptimize(lines);
        s = (s + 37) % 86400;
    }
}
BENCHMARK(BM_TimeTableLines);

}  // namespace
