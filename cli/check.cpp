/*
 * Lints an alarm list by loading it line by line with the core's own loader and asking the core
 * why an alarm would never fire, so the findings follow the rules it applies. RunCheck picks the
 * file and hands it to a Linter, which reads all lines, then checks the slots in file order. That
 * order matters, because the place where the list ends is remembered and changes what is said
 * about later lines. Errors are counted and decide the exit status and whether a summary is
 * written; warnings affect neither.
 */
#include "cli/check.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "core/alarms.h"
#include "core/errors.h"
#include "core/text.h"
#include "core/textfile.h"

namespace gameclock::cli {
namespace {

// 1440 minutes. CheckTimes compares a window with one less, 1439, to recognise a day that leaves
// out a single minute.
constexpr int kMinutesPerDay = 24 * 60;

/// Why a time field does not mean the clock time it seems to show; nullopt
/// when it reads as written ("20:00", "8:05", "2000").
std::optional<std::string> TimeFieldProblem(std::string_view name, std::string_view text,
                                            std::int32_t value) {
    // `value` is the number the loader made of `text`; both are needed, since a field can load as
    // a valid time and still be written misleadingly.
    const std::string quoted = std::string(name) + " \"" + std::string(text) + "\"";
    // An HHMM number can be in range and still be no time: 1260 is below 2359, but its last two
    // digits, 60, exceed 59.
    if (value < 0 || value > 2359 || value % 100 > 59) {
        return quoted + " is no clock time (it reads as the number " + std::to_string(value) + ")";
    }
    // Leading blanks are dropped before the shape is judged. A field of blanks only gives npos,
    // which substr would reject with an exception, so it becomes an empty text instead.
    const auto first = text.find_first_not_of(" \t");
    const std::string_view written = first == std::string_view::npos ? "" : text.substr(first);
    const auto colon = written.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;  // plain HHMM digits
    }
    const std::string_view hours = written.substr(0, colon);
    const std::string_view minutes = written.substr(colon + 1);
    // "8:05" passes with one hour digit and two minute digits. "20:5" has a single minute digit
    // and falls through to the warning, which shows the time that was really loaded.
    if (hours.size() <= 2 && ParseDigits(hours) && minutes.size() == 2 && ParseDigits(minutes)) {
        return std::nullopt;
    }
    return quoted + " reads as " + FormatClockHHMM(value) + " (write the minutes with two digits)";
}

// Holds the state of one pass over one file: the errors, the tallies by kind and the line where
// the list ends. Nothing resets them, so an object is good for a single Run.
class Linter {
  public:
    Linter(const std::string& path, std::ostream& out) : path_(path), out_(out) {}

    int Run() {
        const std::optional<StringList> lines = ReadLines();
        if (!lines) {
            return 1;
        }
        const std::size_t alarm_lines = lines->empty() ? 0 : lines->size() - 1;
        const std::size_t used = std::min(alarm_lines, static_cast<std::size_t>(kAlarmSlots));
        for (std::size_t n = 1; n <= used; ++n) {
            CheckLine(static_cast<int>(n), (*lines)[n], HasAlarmAfter(*lines, n, used));
        }
        WarnIgnoredLines(alarm_lines - used);
        // The summary is left out after an error because lines that failed to load are missing
        // from its counts.
        if (errors_ > 0) {
            return 1;
        }
        out_ << path_ << ": " << Summary() << '\n';
        return 0;
    }

  private:
    /// Every line of the file, to count the ignored ones, under the programs'
    /// size limit (which also keeps the count of lines small); nullopt, with
    /// the error written, when the file is missing or cannot be read.
    std::optional<StringList> ReadLines() {
        if (!FileExists(path_)) {
            out_ << path_ << ": error: no such file (the programs would run with the alarms off)\n";
            return std::nullopt;
        }
        try {
            TextFileNotes notes;
            StringList lines = ReadTextLines(path_, std::numeric_limits<std::size_t>::max(),
                                             kMaxAlarmListBytes, notes);
            WarnAboutText(notes);
            return lines;
        } catch (const FileError& e) {
            // The exception's text may already begin with the path. It is cut off here so that the
            // output line names the file once. The view points into the exception, so it must be
            // used inside this handler.
            std::string_view reason = e.what();
            const std::string prefix = path_ + ": ";
            if (reason.substr(0, prefix.size()) == prefix) {
                reason.remove_prefix(prefix.size());
            }
            out_ << path_ << ": error: " << reason << '\n';
            return std::nullopt;
        }
    }

    /// What the programs read otherwise than the file holds: a zero byte,
    /// where their reading stops, and bytes that are no text.
    void WarnAboutText(const TextFileNotes& notes) {
        const std::string encoding = notes.utf8 ? "UTF-8" : "code page 949";
        for (const TextPosition& at : notes.undecodable) {
            out_ << path_ << ':' << at.line << ':' << at.column
                 << ": warning: bytes that are no text in " << encoding
                 << ", which this file is read in: they show as \xEF\xBF\xBD\n";
        }
        // The list of positions can be shorter than the count of bad places. The comparison comes
        // first because both numbers are unsigned and the difference is only meaningful when the
        // count is larger.
        if (notes.undecodable_count > notes.undecodable.size()) {
            out_ << path_ << ": warning: " << notes.undecodable_count - notes.undecodable.size()
                 << " more places of such bytes\n";
        }
        if (notes.zero_byte_line) {
            const auto ignored = notes.ignored_bytes;
            const std::string what = !ignored ? "what follows it is"
                                     : *ignored == 1
                                         ? "the 1 byte from it to the end of the file is"
                                         : "the " + std::to_string(*ignored) +
                                               " bytes from it to the end of the file are";
            ReportWarning(static_cast<int>(*notes.zero_byte_line),
                          "a zero byte: the programs stop reading here, and " + what +
                              " ignored (no alarm there is ever read)");
        }
    }

    // Tells whether a non-empty line follows slot `n` within the used slots. Such a line counts
    // even if it would not load, and lines past the last slot do not count.
    static bool HasAlarmAfter(const StringList& lines, std::size_t n, std::size_t used) {
        for (std::size_t i = n + 1; i <= used; ++i) {
            if (!lines[i].empty()) {
                return true;
            }
        }
        return false;
    }

    /// The `ignored` alarm lines after the last slot.
    void WarnIgnoredLines(std::size_t ignored) {
        if (ignored == 0) {
            return;
        }
        ReportWarning(kAlarmSlots + 2,
                      "only " + std::to_string(kAlarmSlots) + " alarms fit: this line" +
                          (ignored > 1 ? " and the " + std::to_string(ignored - 1) + " after it are"
                                       : " is") +
                          " ignored");
    }

    void Message(int line, std::string_view severity, const std::string& text) {
        out_ << path_ << ':' << line << ": " << severity << ": " << text << '\n';
    }
    void ReportError(int line, const std::string& text) {
        Message(line, "error", text);
        ++errors_;
    }
    void ReportWarning(int line, const std::string& text) { Message(line, "warning", text); }

    /// Slot `n` of the table, line n + 1 of the file.
    void CheckLine(int n, const std::string& line, bool alarm_after) {
        const int file_line = n + 1;
        if (line.empty()) {
            CheckEmptyLine(file_line, alarm_after);
            return;
        }
        // Loading comes before the question of reachability, so a malformed line is an error even
        // after the end of the list.
        const StringList fields = SplitAlarmLine(line);
        const std::optional<AlarmSlot> alarm = LoadLine(n, fields);
        if (!alarm) {
            return;
        }
        // Counted before the checks below, so the summary includes alarms that load but never
        // fire.
        Count(alarm->kind);
        const std::optional<NeverFires> never = WhyNeverFires(*alarm);
        if (!CheckReachable(file_line, *alarm, never, alarm_after)) {
            return;
        }
        if (never == NeverFires::kNoClock) {
            ReportWarning(file_line, "kind " + std::to_string(KindNumber(alarm->kind)) +
                                         " is none of 7 (real time), 5 (game time) and 6 (group "
                                         "time): this alarm never fires");
            return;
        }
        // A wrong weekday does not end the checks: the time fields are still examined, and one
        // line can get several warnings.
        if (never == NeverFires::kNoMatchingDay) {
            WarnWeekday(file_line, *alarm);
        }
        CheckTimes(file_line, fields, *alarm, never == NeverFires::kEmptyWindow);
    }

    /// An empty line ends the list; worth a warning when alarms follow it.
    void CheckEmptyLine(int file_line, bool alarm_after) {
        if (!end_line_ && alarm_after) {
            ReportWarning(file_line,
                          "empty line: the alarm list ends here, the alarms after it "
                          "never fire");
            end_line_ = file_line;
        }
    }

    /// The line loaded as the programs load it; nullopt, with the error
    /// reported, when it does not load.
    std::optional<AlarmSlot> LoadLine(int n, const StringList& fields) {
        // A fresh slot for each line, so no field carries over from the alarm before.
        AlarmSlot alarm;
        try {
            LoadAlarmFields(alarm, n, fields, path_);
        } catch (const AlarmLoadError& e) {
            ReportError(n + 1, e.Detail());
            return std::nullopt;
        }
        return alarm;
    }

    /// Whether the alarm comes before the end of the list; a kind of 0 or
    /// less ends it here.
    bool CheckReachable(int file_line, const AlarmSlot& alarm, std::optional<NeverFires> never,
                        bool alarm_after) {
        // An end already found goes first, so later alarms, even ones that would end the list
        // themselves, all refer to the earliest end.
        if (end_line_) {
            ReportWarning(file_line, "this alarm never fires: the alarm list ends at line " +
                                         std::to_string(*end_line_));
            return false;
        }
        if (never == NeverFires::kEndsPass) {
            ReportWarning(file_line, "kind " + std::to_string(KindNumber(alarm.kind)) +
                                         " ends the alarm " +
                                         (alarm.kind == AlarmKind::kEndOfList ? "list" : "pass") +
                                         ": this alarm never fires" +
                                         (alarm_after ? ", nor do the ones after it" : ""));
            end_line_ = file_line;
            return false;
        }
        return true;
    }

    /// A weekday that never matches the alarm's clock, said in its terms.
    void WarnWeekday(int file_line, const AlarmSlot& alarm) {
        if (alarm.kind != AlarmKind::kRealTime) {
            ReportWarning(file_line,
                          "weekday " + std::to_string(alarm.weekday) +
                              " on a game-time alarm (kind " +
                              std::to_string(KindNumber(alarm.kind)) +
                              "): it never fires, only weekday 0 matches the game clock");
        } else {
            ReportWarning(file_line, "weekday " + std::to_string(alarm.weekday) +
                                         " is none of 0 (every day) and 1 to 7 (Monday to Sunday): "
                                         "this alarm never fires");
        }
    }

    /// The two time fields as written, and a window that holds no minute or
    /// leaves out only one.
    void CheckTimes(int file_line, const StringList& fields, const AlarmSlot& alarm,
                    bool empty_window) {
        // Fields 2 and 3 exist here because LoadLine has succeeded, and a missing field makes the
        // load fail.
        if (auto problem = TimeFieldProblem("start time", fields[2], alarm.start_time)) {
            ReportWarning(file_line, *problem);
        }
        if (auto problem = TimeFieldProblem("end time", fields[3], alarm.end_time)) {
            ReportWarning(file_line, *problem);
        }
        // Equal start and end times alone do not settle the meaning, so the window's minutes are
        // counted too. The second warning needs both equality and 1439 minutes.
        if (empty_window) {
            ReportWarning(file_line, "from " + FormatClockHHMM(alarm.start_time) + " to " +
                                         FormatClockHHMM(alarm.end_time) +
                                         " holds no minute of the clock: this alarm never fires");
        } else if (alarm.start_time == alarm.end_time &&
                   MinutesInWindow(alarm) == kMinutesPerDay - 1) {
            ReportWarning(file_line,
                          "start and end time are both " + FormatClockHHMM(alarm.start_time) +
                              ": the window is the whole day but that minute, so this alarm "
                              "fires every hour");
        }
    }

    // Each call raises the total and exactly one tally, so the parts of the summary add up to its
    // total. Kinds that end the list land in the default case.
    void Count(AlarmKind kind) {
        ++alarms_;
        switch (kind) {
            case AlarmKind::kRealTime:
                ++real_;
                break;
            case AlarmKind::kGameTime:
                ++game_;
                break;
            case AlarmKind::kGroupTime:
                ++group_;
                break;
            default:
                ++other_;
        }
    }

    std::string Summary() const {
        if (alarms_ == 0) {
            return "no alarms";
        }
        std::string text = std::to_string(alarms_) + (alarms_ == 1 ? " alarm" : " alarms");
        std::string parts;
        // Tallies of zero are skipped. Three real-time alarms and one game-time alarm give "4
        // alarms: 3 real-time (kind 7), 1 game-time (kind 5)".
        const auto add = [&](int count, const char* what) {
            if (count > 0) {
                parts += (parts.empty() ? "" : ", ") + std::to_string(count) + " " + what;
            }
        };
        add(real_, "real-time (kind 7)");
        add(game_, "game-time (kind 5)");
        add(group_, "group-time (kind 6)");
        add(other_, "of other kinds");
        return text + ": " + parts;
    }

    // A reference, not a copy: the string passed to the constructor must outlive the object.
    const std::string& path_;
    std::ostream& out_;
    int errors_ = 0;
    std::optional<int> end_line_;  // file line at which the list ends
    int alarms_ = 0;
    int real_ = 0;
    int game_ = 0;
    int group_ = 0;
    int other_ = 0;
};

}  // namespace

int RunCheck(const FileSearch& list, std::ostream& out) {
    const auto path = list.Find();
    // With several places the message has to name them all. A single missing place goes on to the
    // Linter instead, whose ReadLines reports that path itself.
    if (!path && list.Places().size() > 1) {
        out << kAlarmListName << ": error: no such file (looked at " << list.PlacesText()
            << "; the programs would run with the alarms off)\n";
        return 1;
    }
    // value_or returns a temporary string that the Linter only refers to. It lives until the end
    // of this statement, so Run has to be called within the same expression; a named Linter would
    // be left with a dangling reference.
    return Linter(path.value_or(list.Places().front()), out).Run();
}

}  // namespace gameclock::cli
