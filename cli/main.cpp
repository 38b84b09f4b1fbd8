// gameclock: the game clock of 하운검협록 for terminals and status bars.
#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/check.h"
#include "cli/init.h"
#include "cli/output.h"
#include "cli/readout.h"
#include "cli/simulate.h"
#include "core/clock.h"
#include "core/filesearch.h"
#include "core/gameclock.h"
#include "core/os.h"
#include "core/schedule.h"
#include "core/timetable.h"

namespace {

using namespace gameclock;

// The status of a command line that cannot be used, such as a malformed time. A failed write of
// the output gives 1 instead, from WithCheckedStandardOutput.
constexpr int kUsageError = 2;

// Where the files are looked for and copied to, in the words of the system.
#ifdef _WIN32
constexpr const char* kAlarmListHelp =
    "The alarm list (default: the first lunexa.gogo of: beside gameclock.exe; in "
    "%APPDATA%\\gameclock)";
constexpr const char* kInitHelp =
    "Copy the example alarm list, quiz file and sound into %APPDATA%\\gameclock.";
constexpr const char* kInitFolderHelp = "The folder is %APPDATA%\\gameclock.";
#else
constexpr const char* kAlarmListHelp =
    "The alarm list (default: the first lunexa.gogo of: beside gameclock as started, links not "
    "resolved; beside the program file, links resolved; in $XDG_CONFIG_HOME/gameclock, or "
    "~/.config/gameclock when XDG_CONFIG_HOME is unset)";
constexpr const char* kInitHelp =
    "Copy the example alarm list, quiz file and sound into ~/.config/gameclock.";
constexpr const char* kInitFolderHelp =
    "The folder is $XDG_CONFIG_HOME/gameclock, or ~/.config/gameclock when XDG_CONFIG_HOME is "
    "unset.";
#endif

/// `text` with each control character written as an escape ("\x1b", "\n"),
/// C1 controls too, so that an argument quoted back cannot drive the terminal.
std::string Printable(std::string_view text) {
    // Works on bytes, not characters. ASCII control bytes are escaped one by one, while the bytes
    // of other UTF-8 text pass unchanged, so Korean text in an argument stays readable in the
    // message.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // In UTF-8 the C1 controls, U+0080 to U+009F, are the byte C2 followed by 80 to 9F. C2
        // alone proves nothing: it also starts printable characters such as U+00A9, and it may be
        // the last byte, hence the length check before text[i + 1] is read.
        const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c >= 0x20 && c != 0x7F && !c1) {
            out += text[i];
            continue;
        }
        const unsigned code = c1 ? static_cast<unsigned char>(text[++i]) : c;
        const std::string_view named = code == '\n'   ? "\\n"
                                       : code == '\t' ? "\\t"
                                       : code == '\r' ? "\\r"
                                                      : "";
        if (!named.empty()) {
            out += named;
            continue;
        }
        constexpr std::string_view kHex = "0123456789abcdef";
        out += c1 ? "\\u00" : "\\x";
        out += kHex[code >> 4];
        out += kHex[code & 0xF];
    }
    return out;
}

// Escapes the whole message, so callers can put arguments into it as they were typed, and a line
// break inside one cannot split the message. The status is returned to let a caller end with
// `return Fail(...)`.
int Fail(const std::string& message) {
    std::cerr << "gameclock: " << Printable(message) << '\n';
    return kUsageError;
}

/// The arguments that no command took, in the order given: CLI11's own
/// message lists them last first.
std::string UnexpectedArguments(const CLI::App& app) {
    std::vector<std::string> extras = app.remaining();
    // Called without a filter, get_subcommands() gives the subcommands that were parsed, and
    // remaining() covers one App at a time. So the program's own extras come first, then those of
    // the command given.
    for (const CLI::App* command : app.get_subcommands()) {
        const std::vector<std::string> more = command->remaining();
        extras.insert(extras.end(), more.begin(), more.end());
    }
    std::string text = extras.size() == 1 ? "an argument that no command takes:"
                                          : "arguments that no command takes:";
    // Each argument is quoted so that an empty one or one with spaces can still be made out. Two
    // extras, a and b, give: arguments that no command takes: 'a' 'b'.
    for (const std::string& extra : extras) {
        text += " '" + extra + "'";
    }
    return text;
}

/// The alarm list a command reads: FILE when given, else the list the
/// programs would find (beside gameclock, then in the configuration folder).
FileSearch AlarmListArgument(const std::string& file, const char* argv0) {
    // An option that was not given leaves its string empty, so empty means that no file was named.
    // A named file is the only place searched: when it is missing, no other list is used in its
    // stead.
    if (!file.empty()) {
        return FileSearch(file);
    }
    return FindProgramFiles(CurrentProgramEnvironment(argv0)).alarm_list;
}

// The one parser for `at` and `table --at`, so both take the same times. It prints nothing on a
// bad text; the callers name the argument in their message.
std::optional<LocalTime> ParseTimeArgument(const std::string& text) {
    return ParseClockText(text);
}

// Shared by `now` and `at`, so both print the same reading for the same moment. The rows are
// looked up by the HHMMSS value and the reading is computed from the seconds of the day; both must
// come from the same `at`.
int PrintReading(const LocalTime& at, bool json) {
    const ScheduleTable& schedule = BuiltInSchedule();
    const auto rows = FindScheduleRows(schedule, at.HHMMSS());
    if (!rows) {
        return Fail("no double-hour at " + at.ClockText());
    }
    const auto reading = ComputeGameClock(rows->current_row, rows->next_row, at.SecondsOfDay());
    if (json) {
        // The table lines are needed for the tooltip of the JSON object only, so the plain line
        // does without them.
        const auto lines = TimeTableLinesAt(schedule, BuiltInHourLists(), at.HHMMSS());
        std::cout << cli::StatusJson(reading, at.ClockText(), lines) << '\n';
    } else {
        std::cout << cli::StatusLine(reading) << '\n';
    }
    return 0;
}

/// What the command line asks for, as parsed.
struct Arguments {
    // Not a copy: it points into the argument strings that main keeps until Run has returned.
    const char* argv0 = nullptr;  // as given to main
    bool now_json = false;
    bool at_json = false;
    std::string at_time;
    std::string table_at;
    std::string check_file;
    std::string simulate_file;
    std::string simulate_from;
    std::string simulate_to;
    std::string simulate_work_area;
};

/// The subcommands, to tell after parsing which one was given.
struct Commands {
    // These pointers refer to objects owned by the CLI::App that DefineCommands was given, so they
    // are good only while that App lives.
    CLI::App* now = nullptr;
    CLI::App* at = nullptr;
    CLI::App* day = nullptr;
    CLI::App* table = nullptr;
    CLI::App* check = nullptr;
    CLI::App* simulate = nullptr;
    CLI::App* init = nullptr;
    // Kept to ask whether the option was given at all, which its text cannot tell: an absent
    // option and an empty value both leave the string empty.
    CLI::Option* work_area = nullptr;
};

// Ties each option to a field of `args` by reference. The fields are filled later, by app.parse(),
// so `args` must stay where it is until parsing is over.
Commands DefineCommands(CLI::App& app, Arguments& args) {
    app.set_version_flag("--version", std::string("gameclock ") + GAMECLOCK_VERSION);
    // The same command line everywhere: on Windows "/tmp/x" stays a path.
    app.allow_windows_style_options(false);
    // No command at all is allowed too; RunCommand then prints the current time.
    app.require_subcommand(0, 1);
    Commands commands;

    commands.now = app.add_subcommand("now", "Print the current game time (the default).");
    // The flag belongs to `now` and not to the program, so `gameclock --json` without a command is
    // refused as an argument that no command takes.
    commands.now->add_flag("--json", args.now_json, "One JSON object for status bars");

    commands.at = app.add_subcommand("at", "Print the game time at a real time of day.");
    commands.at->add_option("time", args.at_time, "Real time of day, HH:MM:SS")->required();
    commands.at->add_flag("--json", args.at_json, "One JSON object for status bars");

    commands.day = app.add_subcommand("day", "Print the readings of every second of a day (TSV).");

    commands.table = app.add_subcommand("table", "Print the coming double-hours (TSV).");
    commands.table->add_option("--at", args.table_at, "Real time of day, HH:MM:SS (default: now)");

    commands.check = app.add_subcommand("check", "Check an alarm list for errors and pitfalls.");
    commands.check->add_option("file", args.check_file, kAlarmListHelp);

    commands.simulate =
        app.add_subcommand("simulate", "List when the alarms of a list fire over a period (TSV).");
    commands.simulate->add_option("file", args.simulate_file, kAlarmListHelp);
    // Both ends of the period are required, so a missing one is reported by the parser and
    // RunSimulateCommand only meets texts that were given.
    commands.simulate
        ->add_option("--from", args.simulate_from, "First second, \"YYYY-MM-DD HH:MM:SS\"")
        ->required();
    commands.simulate->add_option("--to", args.simulate_to, "Last second, \"YYYY-MM-DD HH:MM:SS\"")
        ->required();
    commands.work_area = commands.simulate->add_option(
        "--work-area", args.simulate_work_area,
        "Leave out the popups that find no room on a screen of WIDTHxHEIGHT px");

    commands.init = app.add_subcommand("init", kInitHelp);
    commands.init->footer(std::string(kInitFolderHelp) +
                          " A file already there is left alone. Edit lunexa.gogo (its format: man "
                          "5 lunexa.gogo), then check it with `gameclock check`.");
    return commands;
}

// Turns the texts into values before any list is looked for. Whether the dates exist, their order
// and the length of the period are left to cli::RunSimulate.
int RunSimulateCommand(const Arguments& args, bool work_area_given) {
    const auto from = ParseDateTimeText(args.simulate_from);
    const auto to = ParseDateTimeText(args.simulate_to);
    if (!from || !to) {
        // Names the first text that failed: --to only when --from could be read, else --from, also
        // when both are wrong.
        return Fail("'" + (from ? args.simulate_to : args.simulate_from) +
                    "' is not a date and time (\"YYYY-MM-DD HH:MM:SS\")");
    }
    std::optional<PixelSize> work_area;
    if (work_area_given) {
        // The option was given, so a text that cannot be read is an error; going on without a work
        // area would list popups that the user asked to leave out.
        work_area = cli::ParseWorkArea(args.simulate_work_area);
        if (!work_area) {
            return Fail("'" + args.simulate_work_area +
                        "' is not a work area (WIDTHxHEIGHT in px, such as 1024x768)");
        }
    }
    return cli::RunSimulate(AlarmListArgument(args.simulate_file, args.argv0), *from, *to,
                            std::cout, std::cerr, work_area);
}

int RunAt(const Arguments& args) {
    const auto t = ParseTimeArgument(args.at_time);
    if (!t) {
        return Fail("'" + args.at_time + "' is not a time of day (HH:MM:SS, 00:00:00 to 23:59:59)");
    }
    return PrintReading(*t, args.at_json);
}

int RunTable(const Arguments& args, const Clock& clock) {
    // The current time is the default, and --at replaces it. Only the time of day goes into the
    // table, so the date that comes with the clock's reading has no effect.
    LocalTime t = clock.Now();
    if (!args.table_at.empty()) {
        const auto parsed = ParseTimeArgument(args.table_at);
        if (!parsed) {
            return Fail("'" + args.table_at +
                        "' is not a time of day (HH:MM:SS, 00:00:00 to 23:59:59)");
        }
        t = *parsed;
    }
    cli::WriteTable(TimeTableLinesAt(BuiltInSchedule(), BuiltInHourLists(), t.HHMMSS()), std::cout);
    return 0;
}

/// Runs the subcommand given, `now` when none is.
int RunCommand(const Arguments& args, const Commands& commands) {
    // A CLI::App tested as a bool tells whether it was parsed. At most one subcommand is accepted,
    // so the order of these tests does not decide between two.
    if (*commands.check) {
        return cli::RunCheck(AlarmListArgument(args.check_file, args.argv0), std::cout);
    }
    if (*commands.simulate) {
        return RunSimulateCommand(args, commands.work_area->count() > 0);
    }
    if (*commands.init) {
        const ProgramEnvironment env = CurrentProgramEnvironment(args.argv0);
        // The braces fill ExampleLocations in member order: first the path relative to the
        // program's folder, then the folder of the built-in prefix. Both are strings, so swapping
        // them would still compile.
        return cli::RunInit(env,
                            cli::ExampleFolders(env.program_file, {GAMECLOCK_EXAMPLES_FROM_BIN,
                                                                   GAMECLOCK_EXAMPLES_DIR}),
                            std::cout, std::cerr);
    }
    const SystemClock clock;
    if (*commands.at) {
        return RunAt(args);
    }
    if (*commands.day) {
        cli::WriteDay(BuiltInSchedule(), std::cout);
        return 0;
    }
    if (*commands.table) {
        return RunTable(args, clock);
    }
    // Reached by `now` and by a command line without a command; in the second case now_json keeps
    // its default, false.
    return PrintReading(clock.Now(), args.now_json);
}

// Parses the command line and runs the command. `app` and `args` live here because the parser
// writes into `args` and `commands` points into `app`; both must last until RunCommand returns.
int Run(int argc, char** argv) {
    CLI::App app{"The game clock of 하운검협록: game time, double-hour table and alarm checks.",
                 "gameclock"};
    Arguments args;
    args.argv0 = argv[0];
    const Commands commands = DefineCommands(app, args);
    try {
        // CLI11 reports help and version requests as exceptions derived from ParseError, so they
        // must be caught before it. app.exit() prints their text and gives status 0. Real errors
        // go through Fail instead, so that they get escaped text and status 2 rather than CLI11's
        // own codes.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ExtrasError&) {
        return Fail(UnexpectedArguments(app));
    } catch (const CLI::ParseError& e) {
        return Fail(e.what());
    }
    return RunCommand(args, commands);
}

}  // namespace

// Prepares the standard streams, then the arguments, and hands both to Run with std::cout already
// checked, so that the help and version texts count as output whose loss is reported too.
int main(int argc, char** argv) {
    // Before anything opens a file: a closed standard output fails the
    // command's writes rather than reaching a file opened in its place.
    gameclock::os::OpenClosedStandardStreams(gameclock::os::ClosedOutput::kFails);
    // In UTF-8 everywhere: Windows gives main() the ANSI code page's.
    std::vector<std::string> arguments = gameclock::os::Arguments(argc, argv);
    // An argv of our own: `words` points into the strings of `arguments`, which must not be
    // changed or destroyed while the command runs.
    std::vector<char*> words;
    words.reserve(arguments.size() + 1);
    for (auto& argument : arguments) {
        words.push_back(argument.data());
    }
    // The null pointer that ends argv by convention. It is not counted, which is why argc below is
    // arguments.size() and not words.size().
    words.push_back(nullptr);
    return gameclock::cli::WithCheckedStandardOutput(Run, static_cast<int>(arguments.size()),
                                                     words.data());
}
