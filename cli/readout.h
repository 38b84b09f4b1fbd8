#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "core/gameclock.h"
#include "core/schedule.h"
#include "core/timetable.h"

/// The texts `gameclock` prints for a moment, a day and the table.
namespace gameclock::cli {

/// "game time  DoubleHourLine  N%", e.g. "13:55:06  미(13)>06:47>신(15)  53%".
std::string StatusLine(const GameClockReading& reading);

/// One JSON object for status bars: {"text": ..., "tooltip": ..., "percentage": N}.
/// The tooltip holds the real time and the table's first three lines.
std::string StatusJson(const GameClockReading& reading, std::string_view real_time,
                       const TimeTableLines& lines);

/// `text` as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

/// Tab-separated readings of all 86400 seconds, one header line first.
void WriteDay(const ScheduleTable& table, std::ostream& out);

/// Tab-separated table lines, one header line first.
void WriteTable(const TimeTableLines& lines, std::ostream& out);

}  // namespace gameclock::cli
