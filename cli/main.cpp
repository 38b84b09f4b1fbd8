// gameclock: the game clock of 하운검협록 for terminals and status bars.
#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>

#include "cli/check.h"
#include "cli/output.h"
#include "cli/readout.h"
#include "cli/simulate.h"
#include "core/clock.h"
#include "core/filesearch.h"
#include "core/gameclock.h"
#include "core/schedule.h"
#include "core/timetable.h"

namespace {

using namespace gameclock;

constexpr int kUsageError = 2;

constexpr const char* kAlarmListHelp =
    "The alarm list (default: lunexa.gogo beside gameclock, else in "
    "$XDG_CONFIG_HOME/gameclock or ~/.config/gameclock)";

struct Calendar {
    ScheduleTable table;
    HourLists lists = FillHourLists();
    Calendar() { LoadSchedule(table); }
};

int Fail(const std::string& message) {
    std::cerr << "gameclock: " << message << '\n';
    return kUsageError;
}

/// The alarm list a command reads: FILE when given, else the list the
/// programs would find (beside gameclock, then in the configuration folder).
FileSearch AlarmListArgument(const std::string& file, const char* argv0) {
    if (!file.empty()) {
        return FileSearch(file);
    }
    return FindProgramFiles(CurrentProgramEnvironment(argv0)).alarm_list;
}

std::optional<LocalTime> ParseTimeArgument(const std::string& text) {
    return ParseClockText(text);
}

int PrintReading(const Calendar& calendar, const LocalTime& at, bool json) {
    const auto rows = FindScheduleRows(calendar.table, at.HHMMSS());
    const auto reading = ComputeGameClock(rows->CurrentRow, rows->NextRow, at.SecondsOfDay());
    if (json) {
        const auto lines = ShowTimeGridLines(calendar.table, calendar.lists, at.HHMMSS());
        std::cout << cli::StatusJson(reading, at.ClockText(), lines) << '\n';
    } else {
        std::cout << cli::StatusLine(reading) << '\n';
    }
    return 0;
}

int Run(int argc, char** argv) {
    CLI::App app{"The game clock of 하운검협록: game time, double-hour table and alarm checks.",
                 "gameclock"};
    app.set_version_flag("--version", std::string("gameclock ") + GAMECLOCK_VERSION);
    app.require_subcommand(0, 1);

    bool now_json = false;
    auto* now = app.add_subcommand("now", "Print the current game time (the default).");
    now->add_flag("--json", now_json, "One JSON object for status bars");

    bool at_json = false;
    std::string at_text;
    auto* at = app.add_subcommand("at", "Print the game time at a real time of day.");
    at->add_option("time", at_text, "Real time of day, HH:MM:SS")->required();
    at->add_flag("--json", at_json, "One JSON object for status bars");

    auto* day = app.add_subcommand("day", "Print the readings of every second of a day (TSV).");

    std::string table_at;
    auto* table = app.add_subcommand("table", "Print the coming double-hours (TSV).");
    table->add_option("--at", table_at, "Real time of day, HH:MM:SS (default: now)");

    std::string check_file;
    auto* check = app.add_subcommand("check", "Check an alarm list for errors and pitfalls.");
    check->add_option("file", check_file, kAlarmListHelp);

    std::string simulate_file;
    std::string simulate_from;
    std::string simulate_to;
    auto* simulate =
        app.add_subcommand("simulate", "List when the alarms of a list fire over a period (TSV).");
    simulate->add_option("file", simulate_file, kAlarmListHelp);
    simulate->add_option("--from", simulate_from, "First second, \"YYYY-MM-DD HH:MM:SS\"")
        ->required();
    simulate->add_option("--to", simulate_to, "Last second, \"YYYY-MM-DD HH:MM:SS\"")->required();
    std::string simulate_work_area;
    auto* work_area_option = simulate->add_option(
        "--work-area", simulate_work_area,
        "Leave out the popups that find no room on a screen of WIDTHxHEIGHT px");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Fail(e.what());
    }

    if (*check) {
        return cli::RunCheck(AlarmListArgument(check_file, argv[0]), std::cout);
    }
    if (*simulate) {
        const auto from = ParseDateTimeText(simulate_from);
        const auto to = ParseDateTimeText(simulate_to);
        if (!from || !to) {
            return Fail("'" + (from ? simulate_to : simulate_from) +
                        "' is not a date and time (\"YYYY-MM-DD HH:MM:SS\")");
        }
        std::optional<PixelSize> work_area;
        if (*work_area_option) {
            work_area = cli::ParseWorkArea(simulate_work_area);
            if (!work_area) {
                return Fail("'" + simulate_work_area +
                            "' is not a work area (WIDTHxHEIGHT in px, such as 1024x768)");
            }
        }
        return cli::RunSimulate(AlarmListArgument(simulate_file, argv[0]), *from, *to, std::cout,
                                std::cerr, work_area);
    }

    const Calendar calendar;
    const SystemClock clock;
    if (*at) {
        const auto t = ParseTimeArgument(at_text);
        if (!t) {
            return Fail("'" + at_text + "' is not a time of day (HH:MM:SS, 00:00:00 to 23:59:59)");
        }
        return PrintReading(calendar, *t, at_json);
    }
    if (*day) {
        cli::WriteDay(calendar.table, std::cout);
        return 0;
    }
    if (*table) {
        LocalTime t = clock.Now();
        if (!table_at.empty()) {
            const auto parsed = ParseTimeArgument(table_at);
            if (!parsed) {
                return Fail("'" + table_at +
                            "' is not a time of day (HH:MM:SS, 00:00:00 to 23:59:59)");
            }
            t = *parsed;
        }
        cli::WriteTable(ShowTimeGridLines(calendar.table, calendar.lists, t.HHMMSS()), std::cout);
        return 0;
    }
    return PrintReading(calendar, clock.Now(), now_json);
}

}  // namespace

int main(int argc, char** argv) {
    return gameclock::cli::WithCheckedStandardOutput(Run, argc, argv);
}
