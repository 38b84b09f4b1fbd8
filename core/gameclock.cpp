/*
 * Turns a real second inside a schedule row into a game clock reading and builds the short labels
 * shown for it. The seconds left in the row come first, and the percentage, the ten-thousandths
 * and the game time all derive from them. The label functions then shorten row names and join them
 * with the time left. Nothing is kept between calls apart from the schedule table that is read.
 */
#include "gameclock.h"

#include <algorithm>
#include <string_view>

#include "text.h"

namespace gameclock {

GameClockReading ComputeGameClock(const ScheduleRow& current, const ScheduleRow& next,
                                  std::int32_t now_seconds) {
    GameClockReading r;
    r.real_duration = RowSeconds(current.real_start, current.real_end) - 1;
    // The end may lie past midnight (row 72).
    const std::int32_t end = SecondsOfDay(current.real_start) + r.real_duration;
    // Row 72 from 23:50:00 with a duration of 1199 ends at 86999; at 00:05:00 this gives 86699,
    // and taking off a day leaves 299.
    r.remaining_seconds = end - now_seconds;
    if (r.remaining_seconds >= 86400) {
        r.remaining_seconds -= 86400;  // row 72 after midnight
    }
    // Minutes are not carried into hours: 2735 seconds read 45:35.
    r.remaining_text = FormatClockFields({r.remaining_seconds / 60, r.remaining_seconds % 60});
    // 32-bit products suffice: 10000 * 86400 < 2^31.
    r.progress_percent = 100 - RoundHalfEven(100 * r.remaining_seconds, r.real_duration);
    r.elapsed_steps = 10000 - RoundHalfEven(10000 * r.remaining_seconds, r.real_duration);
    // Steps first, then seconds: rounding 7200 * elapsed / duration at once
    // differs for about a fifth of the day's seconds.
    const std::int32_t game_elapsed = RoundHalfEven(18 * r.elapsed_steps, 25);
    // A double-hour spans 7200 game seconds, and 7200 / 10000 is 18 / 25. From 23:00:00, 5000
    // steps add 3600, and the modulo turns 86400 into 0.
    r.game_seconds = (SecondsOfDay(current.game_start) + game_elapsed) % 86400;
    const std::int32_t hours = r.game_seconds / 3600;
    const std::int32_t minutes = (r.game_seconds / 60) % 60;
    r.game_time_text = FormatClockFields({hours, minutes, r.game_seconds % 60});
    r.game_hhmm = hours * 100 + minutes;
    r.current_label = DoubleHourLabel(current);
    r.next_label = DoubleHourLabel(next);
    return r;
}

std::string DoubleHourLabel(const ScheduleRow& row) {
    // The hours and minutes of game_start; seconds are dropped.
    const std::string time =
        FormatClockFields({row.game_start / 10000, (row.game_start % 10000) / 100});
    // The name loses its "시" and a full hour its ":00", while 133000 keeps its minutes as 13:30.
    return ReplaceAll(ReplaceAll(row.hour_name + "(" + time + ")", ":00", ""), "시", "");
}

std::string DoubleHourLine(std::string_view current, std::string_view time_left,
                           std::string_view next) {
    std::string line;
    line.reserve(current.size() + time_left.size() + next.size() + 2);
    return line.append(current).append(">").append(time_left).append(">").append(next);
}

std::string DoubleHourLine(const GameClockReading& reading) {
    return DoubleHourLine(reading.current_label, reading.remaining_text, reading.next_label);
}

std::vector<std::string> DoubleHourLabels() {
    const ScheduleTable& table = BuiltInSchedule();
    std::vector<std::string> labels;
    // Rows count from 1. Repeated labels are skipped, so the first appearance sets the order.
    for (int row = 1; row <= kScheduleRows && labels.size() < 12; ++row) {
        std::string label = DoubleHourLabel(table[row]);
        if (std::find(labels.begin(), labels.end(), label) == labels.end()) {
            labels.push_back(std::move(label));
        }
    }
    return labels;
}

}  // namespace gameclock
