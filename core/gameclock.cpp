#include "gameclock.h"

#include "text.h"

namespace gameclock {

GameClockReading ComputeGameClock(const Tqeltime& current, const Tqeltime& next,
                                  std::int32_t now_seconds) {
    GameClockReading r;
    const std::int32_t start = SecondsOfDay(current.RealStart);
    std::int32_t end = SecondsOfDay(current.RealEnd);
    if (current.RealStart > current.RealEnd) {
        end += 86400;  // only row 72 runs across midnight
    }
    r.RealDuration = end - start;
    r.RemainingSeconds = end - now_seconds;
    if (r.RemainingSeconds >= 86400) {
        r.RemainingSeconds -= 86400;  // row 72 after midnight
    }
    r.RemainingText = PadTwo(r.RemainingSeconds / 60) + ":" + PadTwo(r.RemainingSeconds % 60);
    r.ProgressPercent =
        100 - static_cast<std::int32_t>(RoundHalfEven(100LL * r.RemainingSeconds, r.RealDuration));
    r.ElapsedSteps = 10000 - static_cast<std::int32_t>(
                                 RoundHalfEven(10000LL * r.RemainingSeconds, r.RealDuration));
    // Steps first, then seconds: rounding 7200 * elapsed / duration at once
    // differs for about a fifth of the day's seconds.
    const auto game_elapsed = static_cast<std::int32_t>(RoundHalfEven(18LL * r.ElapsedSteps, 25));
    r.GameSeconds = (SecondsOfDay(current.GameStart) + game_elapsed) % 86400;
    const std::int32_t hours = r.GameSeconds / 3600;
    const std::int32_t minutes = (r.GameSeconds / 60) % 60;
    r.GameTimeText = PadTwo(hours) + ":" + PadTwo(minutes) + ":" + PadTwo(r.GameSeconds % 60);
    r.GameHHMM = hours * 100 + minutes;
    r.CurrentLabel = DoubleHourLabel(current);
    r.NextLabel = DoubleHourLabel(next);
    return r;
}

std::string DoubleHourLabel(const Tqeltime& row) {
    std::string label = row.HourName + "(" + FormatClockText(std::to_string(row.GameStart)) + ")";
    return ReplaceAll(ReplaceAll(label, ":00", ""), "시", "");
}

}  // namespace gameclock
