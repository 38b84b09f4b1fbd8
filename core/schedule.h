#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text.h"

/// The built-in schedule of double-hours: 72 rows covering one real day, six
/// repetitions of a cycle of twelve double-hours that lasts 240 real minutes.
namespace gameclock {

inline constexpr int kScheduleRows = 72;

/// One schedule row. Times are HHMMSS numbers.
struct ScheduleRow {
    std::int32_t real_start = 0;  // first real second of the row
    std::int32_t real_end = 0;    // last real second, inclusive; < real_start only in row 72
    std::int32_t game_start = 0;  // game time at which the double-hour begins
    std::int32_t game_end = 0;    // carried along, unused
    std::string hour_name;        // e.g. "미시"
    std::string day_night;        // "낮" or "밤", carried along, unused

    friend bool operator==(const ScheduleRow&, const ScheduleRow&) = default;
};

/// Seconds from the real start of a row through its real end (HHMMSS
/// numbers), both included, across midnight when the end comes before the start.
constexpr std::int32_t RowSeconds(std::int32_t real_start, std::int32_t real_end) {  // [1, 86400]
    return (SecondsOfDay(real_end) - SecondsOfDay(real_start) + 86400) % 86400 + 1;
}

/// Rows 1 to 72; row 0 is never used. All zero and empty until LoadSchedule.
struct ScheduleTable {
    std::array<ScheduleRow, kScheduleRows + 1> rows{};

    const ScheduleRow& operator[](int row) const { return rows.at(static_cast<std::size_t>(row)); }
    ScheduleRow& operator[](int row) { return rows.at(static_cast<std::size_t>(row)); }
    friend bool operator==(const ScheduleTable&, const ScheduleTable&) = default;
};

/// The 73 built-in lines: a header, then rows 1 to 72 as
/// "real_start|real_end|game_start|game_end|hour_name|day_night".
extern const std::array<std::string_view, kScheduleRows + 1> kScheduleLines;

/// Fills rows 1 to 72 of `table` from kScheduleLines, which are read once, at
/// compile time. Running it again writes the same values.
void LoadSchedule(ScheduleTable& table);

/// The built-in schedule, loaded at the first call and shared by every caller.
const ScheduleTable& BuiltInSchedule();

/// The double-hour a real time falls in and the one after it.
struct ScheduleRows {
    int current = 0;  // [1, 72]
    int next = 0;     // [1, 72]; row 1 follows row 72
    ScheduleRow current_row;
    ScheduleRow next_row;
};

/// Finds the rows for the HHMMSS number `t`. Every time of day finds exactly
/// one row; a number that is no time of day (23:60:00) finds none.
std::optional<ScheduleRows> FindScheduleRows(const ScheduleTable& table, std::int32_t t);

}  // namespace gameclock
