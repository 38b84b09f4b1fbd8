#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "core/clock.h"
#include "core/filesearch.h"

/// `gameclock simulate [FILE] --from ... --to ...`: when the alarms of a list fire.
namespace gameclock::cli {

/// The longest span simulated: a leap year, every second of it.
inline constexpr std::int64_t kMaxSimulateDays = 366;
inline constexpr std::int64_t kMaxSimulateSeconds = kMaxSimulateDays * 86400;

/// Runs the clock windows' tick once per second from `from` to `to` inclusive,
/// starting as a freshly created window would (empty alarm table, alarms not
/// started, AlarmsOff clear) with the alarm list looked for in the places of
/// `list`, as the programs look for it, and the weekday of each simulated
/// date. When `list` has several places, a note on `err` names the file found. Writes one line per
/// popup to `out`, tab-separated: "YYYY-MM-DD HH:MM:SS", slot, kind, popup colour (decimal
/// $00BBGGRR), popup title (the alarm's Title and one blank), the Message as written. A missing
/// list turns the alarms off, as in the programs: no lines, a note on `err`.
/// Each line is written as its popup comes, so memory does not grow with the
/// span. Returns the exit status: 0; 1 when the list fails to load (the
/// programs' message on `err`) or a write to `out` fails (it stops there); 2
/// when a time is no valid date, `to` is before `from` or the span holds more
/// than kMaxSimulateDays days of seconds.
int RunSimulate(const FileSearch& list, const LocalTime& from, const LocalTime& to,
                std::ostream& out, std::ostream& err);

}  // namespace gameclock::cli
