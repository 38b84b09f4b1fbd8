#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "schedule.h"
#include "text.h"

/// The lines of the double-hour table: the current double-hour and the eleven
/// after it, with their real starts, lengths and next three real starts.
namespace gameclock {

inline constexpr int kTimeTableLines = 12;
inline constexpr int kTimeTableColumns = 5;

inline constexpr std::array<std::string_view, kTimeTableColumns> kTimeTableHeadings = {
    "게임속 시진", "현실시간~(지속)", "다음시간1", "다음시간2", "다음시간3"};

/// Fixed label texts per schedule row: entry 0 is a heading no line shows,
/// entries 1 to 72 repeat the cycle of twelve.
struct HourLists {
    StringList hour_labels;     // "미시(未時) 13~15", ...
    StringList hour_durations;  // "14:24", ...
};

/// Makes the two lists, 73 entries each.
HourLists FillHourLists();

/// The two lists, made at the first call and shared by every caller.
const HourLists& BuiltInHourLists();

/// One line of the table: the schedule row it shows and its five cell texts.
struct TimeTableLine {
    int row = 0;  // [1, 72]
    std::array<std::string, kTimeTableColumns> cells;

    friend bool operator==(const TimeTableLine&, const TimeTableLine&) = default;
};

using TimeTableLines = std::array<TimeTableLine, kTimeTableLines>;

/// The row the table starts at for the HHMMSS number `t`: the row
/// FindScheduleRows finds, or row 72 for a number that is no time of day.
int TimeTableCurrentRow(const ScheduleTable& table, std::int32_t t);  // [1, 72]

/// The twelve lines the table shows at the HHMMSS number `t`.
TimeTableLines TimeTableLinesAt(const ScheduleTable& table, const HourLists& lists, std::int32_t t);

}  // namespace gameclock
