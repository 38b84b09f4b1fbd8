#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "schedule.h"

/// Turning the real time into the game clock. All arithmetic is on integers.
namespace gameclock {

/// One reading of the game clock for a real second.
struct GameClockReading {
    std::int32_t real_duration = 0;      // real_end - real_start in seconds; odd, [287, 2735]
    std::int32_t remaining_seconds = 0;  // [0, real_duration]
    std::string remaining_text;          // MM:SS
    std::int32_t progress_percent = 0;   // [0, 100]
    std::int32_t elapsed_steps = 0;      // ten-thousandths of the double-hour, [0, 10000]
    std::int32_t game_seconds = 0;       // game time of day, [0, 86399]
    std::string game_time_text;          // HH:MM:SS
    std::int32_t game_hhmm = 0;          // [0, 2359]
    std::string current_label;           // e.g. 미(13)
    std::string next_label;

    friend bool operator==(const GameClockReading&, const GameClockReading&) = default;
};

/// The integer nearest to num / den, halves to the even neighbour.
/// Needs num >= 0 and den > 0.
template <std::integral T>
constexpr T RoundHalfEven(T num, T den) {
    const T q = num / den;
    const T twice_r = 2 * (num % den);
    if (twice_r > den || (twice_r == den && q % 2 != 0)) {
        return q + 1;
    }
    return q;
}

/// The reading for `now_seconds` (seconds since midnight, [0, 86399]), which must
/// lie inside `current`; `next` is the row after it.
GameClockReading ComputeGameClock(const ScheduleRow& current, const ScheduleRow& next,
                                  std::int32_t now_seconds);

/// The short label of a row: its name without "시" and the first game hour in
/// brackets, e.g. 미(13) for 미시 at 13:00, 축(01) for 축시.
std::string DoubleHourLabel(const ScheduleRow& row);

/// The status line of the double-hours, e.g. "미(13)>06:47>신(15)": the
/// current label, the real time left in it and the next label.
std::string DoubleHourLine(std::string_view current, std::string_view time_left,
                           std::string_view next);
/// The status line of `reading`.
std::string DoubleHourLine(const GameClockReading& reading);

/// The labels of the twelve double-hours of the built-in schedule, in the
/// order of its first cycle: every label the clocks can show.
std::vector<std::string> DoubleHourLabels();

}  // namespace gameclock
