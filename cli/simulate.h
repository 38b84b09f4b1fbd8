#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/filesearch.h"
#include "core/popupcascade.h"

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
///
/// Without `work_area` every popup the passes raise is listed. With it, only
/// those the programs would show on a screen of that size with no taskbar:
/// the popups cascade up from its bottom-right corner by the rules of the
/// desktop's popups, each stays until its time is up (15.65 s: nobody clicks
/// it), and one that finds no room is left out, as on the screen.
int RunSimulate(const FileSearch& list, const LocalTime& from, const LocalTime& to,
                std::ostream& out, std::ostream& err,
                const std::optional<PixelSize>& work_area = std::nullopt);

/// A work area written "WIDTHxHEIGHT" in px, such as "1024x768" (an "X" or
/// "×" also separates them), each side from 1 to 100000; nullopt otherwise.
std::optional<PixelSize> ParseWorkArea(std::string_view text);

}  // namespace gameclock::cli
