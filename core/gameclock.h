#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

#include "schedule.h"

/// Turning the real time into the game clock. All arithmetic is on integers.
namespace gameclock {

/// One reading of the game clock for a real second.
struct GameClockReading {
    std::int32_t RealDuration = 0;      // RealEnd - RealStart in seconds; odd, [287, 2735]
    std::int32_t RemainingSeconds = 0;  // [0, RealDuration]
    std::string RemainingText;          // MM:SS
    std::int32_t ProgressPercent = 0;   // [0, 100]
    std::int32_t ElapsedSteps = 0;      // ten-thousandths of the double-hour, [0, 10000]
    std::int32_t GameSeconds = 0;       // game time of day, [0, 86399]
    std::string GameTimeText;           // HH:MM:SS
    std::int32_t GameHHMM = 0;          // [0, 2359]
    std::string CurrentLabel;           // e.g. 미(13)
    std::string NextLabel;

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
GameClockReading ComputeGameClock(const Tqeltime& current, const Tqeltime& next,
                                  std::int32_t now_seconds);

/// The short label of a row: its name without "시" and the first game hour in
/// brackets, e.g. 미(13) for 미시 at 13:00, 축(01) for 축시.
std::string DoubleHourLabel(const Tqeltime& row);

/// The labels of the twelve double-hours of the built-in schedule, in the
/// order of its first cycle: every label the clocks can show.
std::vector<std::string> DoubleHourLabels();

}  // namespace gameclock
