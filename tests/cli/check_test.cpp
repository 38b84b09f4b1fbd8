#include "cli/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/text.h"
#include "core/textfile.h"
#include "tests/core/alarmtesting.h"

namespace gameclock::cli {
namespace {

using namespace gameclock::testing;

// Holds the folder and the output of the latest run. Check writes to the same file name each time,
// so within a test every new list takes the place of the one before.
class CheckTest : public ::testing::Test {
  protected:
    /// Runs the check on `bytes`; returns the exit status and fills `lines_`
    /// with the output, the file's path written as "F".
    int Check(const std::string& bytes) { return CheckPath(folder_.Write("lunexa.gogo", bytes)); }

    // Takes the path as it is, for things Check cannot write: an absent file, a folder, a device.
    // Replacing the path with "F" keeps the expected lines free of the temporary folder's name.
    int CheckPath(const std::string& path) {
        std::ostringstream out;
        const int status = RunCheck(path, out);
        lines_ = SplitLines(ReplaceAll(out.str(), path, "F"));
        return status;
    }

    TempFolder folder_;
    StringList lines_;
};

TEST_F(CheckTest, CleanListSumsUp) {
    // The summary names the kinds in the order 7, 5, 6, although the list has them as 7, 6, 5, 7.
    // The last line shows that a one-digit hour, a time without a colon and a missing final "|"
    // draw no warning.
    EXPECT_EQ(Check(AlarmList({"4|7|00:00|23:59|0|a|b|", "5|6|00:00|23:59|0|c|d|",
                               "6|5|00:00|23:59|0|e|f|", "7|7|8:05|2000|6|g|h"})),
              0);
    EXPECT_EQ(lines_, StringList{"F: 4 alarms: 2 real-time (kind 7), 1 game-time (kind 5), "
                                 "1 group-time (kind 6)"});
}

TEST_F(CheckTest, NothingToCheck) {
    // The first line is taken as the header whatever it holds, so an empty file, a header alone
    // and a header with an empty line behind it all count as no alarms.
    for (const char* bytes : {"", "header only\n", "header\n\n"}) {
        EXPECT_EQ(Check(bytes), 0) << bytes;
        EXPECT_EQ(lines_, StringList{"F: no alarms"}) << bytes;
    }
}

TEST_F(CheckTest, LoadFailuresAreErrorsOnEveryBadLine) {
    // Fields are numbered from 0, which makes the kind field 1. The fourth alarm ends right after
    // its title, so its message counts as missing. A line of blanks is an error, whereas a truly
    // empty line ends the list. Once there are errors, no summary follows.
    EXPECT_EQ(Check(AlarmList({"1|7|20:00|20:30|0|a|b|", "2|7|20:3x|21:00|0|c|d|",
                               "3|7 |20:00|21:00|0|c|d|", "4|7|20:00|21:00|0|title|", "   "})),
              1);
    EXPECT_EQ(lines_,
              (StringList{
                  "F:3: error: field 2 (start time): \"20:3x\" is not a number",
                  "F:4: error: field 1 (kind): \"7 \" is not a number",
                  "F:5: error: field 6 (message): missing (an alarm line needs 7 fields "
                  "separated by \"|\")",
                  "F:6: error: field 1 (kind): missing (an alarm line needs 7 fields separated "
                  "by \"|\")",
              }));
}

// What the programs read otherwise than the file holds: a zero byte ends
// the text, silently losing the alarms behind it, and bytes that are no text
// show as U+FFFD. Each is a warning at its place; the status stays 0.
TEST_F(CheckTest, ZeroBytesAndBytesThatAreNoText) {
    struct Case {
        const char* name;
        std::string bytes;
        StringList warnings;  // the lines before the summary
        // The default fits the cases whose alarm is still read; the zero byte in the header
        // overrides it, because there the alarm lies behind the end of the text.
        const char* summary = "F: 1 alarm: 1 real-time (kind 7)";
    };
    // This line is 22 bytes long, and the byte counts below build on that. In the first case the
    // zero byte, these 22 and the line end make 24; in the second the zero byte, "er", a line end,
    // these 22 and another line end make 27.
    const std::string alarm = "1|7|00:00|23:59|0|a|b|";
    // The column after the line number counts characters, not bytes. The 18 characters up to the
    // title put the valid Korean character in column 19 and the bad byte in column 20, whether
    // that character takes two bytes or three. Strings with a zero byte are built with an explicit
    // length, as they would otherwise stop at it.
    const Case cases[] = {
        {"zero byte at the start of a line",
         "header\n" + alarm + "\n" + std::string("\0", 1) + alarm + "\n",
         {"F:3: warning: a zero byte: the programs stop reading here, and the 24 bytes from it "
          "to the end of the file are ignored (no alarm there is ever read)"}},
        {"zero byte in the header",
         std::string("head\0er\n", 8) + alarm + "\n",
         {"F:1: warning: a zero byte: the programs stop reading here, and the 27 bytes from it "
          "to the end of the file are ignored (no alarm there is ever read)"},
         "F: no alarms"},
        {"after CR LF and a lone CR",
         "header\r\n" + alarm + "\r" + std::string("\0", 1),
         {"F:3: warning: a zero byte: the programs stop reading here, and the 1 byte from it "
          "to the end of the file is ignored (no alarm there is ever read)"}},
        {"code page 949 with a byte that is none",
         "header\n1|7|00:00|23:59|0|\xC7\xD1\xFF|b|\n",
         {"F:2:20: warning: bytes that are no text in code page 949, which this file is read "
          "in: they show as \xEF\xBF\xBD"}},
        {"UTF-8 with a cut character after its mark",
         "\xEF\xBB\xBFheader\n1|7|00:00|23:59|0|\xED\x95\x9C\xED\x95|b|\n",
         {"F:2:20: warning: bytes that are no text in UTF-8, which this file is read in: they "
          "show as \xEF\xBF\xBD"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Check(c.bytes), 0) << c.name;
        // Fatal, because the range below stops one before the end and needs at least the summary
        // line to be there.
        ASSERT_EQ(lines_.size(), c.warnings.size() + 1) << c.name;
        EXPECT_EQ(StringList(lines_.begin(), lines_.end() - 1), c.warnings) << c.name;
        EXPECT_EQ(lines_.back(), c.summary) << c.name;
    }

#ifndef _WIN32
    // A device has no end to count to.
    std::filesystem::create_symlink("/dev/zero", folder_.Path("zero.gogo"));
    EXPECT_EQ(CheckPath(folder_.Path("zero.gogo")), 0);
    EXPECT_EQ(lines_, (StringList{"F:1: warning: a zero byte: the programs stop reading here, and "
                                  "what follows it is ignored (no alarm there is ever read)",
                                  "F: no alarms"}));
#endif

    std::string many = "header\n";
    for (int i = 0; i < 12; ++i) {
        many += "1|7|00:00|23:59|0|\xFF|b|\n";
    }
    Check(many);
    ASSERT_EQ(lines_.size(), 12u);
    EXPECT_EQ(lines_[9].rfind("F:11:19: warning: bytes that are no text", 0), 0u) << lines_[9];
    EXPECT_EQ(lines_[10], "F: warning: 2 more places of such bytes");
}

TEST_F(CheckTest, FilesThatCannotBeRead) {
    EXPECT_EQ(CheckPath(folder_.Path("absent.gogo")), 1);
    EXPECT_EQ(lines_,
              StringList{"F: error: no such file (the programs would run with the alarms off)"});

    std::filesystem::create_directory(folder_.Path("dir.gogo"));
    EXPECT_EQ(CheckPath(folder_.Path("dir.gogo")), 1);
    ASSERT_EQ(lines_.size(), 1u);
    // Only the start is compared, which leaves the wording of the reason open.
    EXPECT_EQ(lines_[0].rfind("F: error: ", 0), 0u);
}

TEST_F(CheckTest, WarningsForAlarmsThatNeverFireOrMislead) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        StringList warnings;  // before the summary
    };
    // A time is read as a number with its colon dropped: "20:5" becomes 205 and so 02:05, and
    // "25:00" becomes 2500. In a window that runs over midnight neither end counts as inside, so
    // 23:59 to 00:00 holds no minute, while equal ends leave out just that one minute.
    const Case cases[] = {
        {"empty line in the middle",
         {"1|7|20:00|20:30|0|a|b|", "", "3|7|20:00|20:30|0|a|b|"},
         {"F:3: warning: empty line: the alarm list ends here, the alarms after it never fire",
          "F:4: warning: this alarm never fires: the alarm list ends at line 3"}},
        {"empty line at the end is harmless", {"1|7|20:00|20:30|0|a|b|", ""}, {}},
        {"unknown kind",
         {"1|3|20:00|20:30|0|a|b|"},
         {"F:2: warning: kind 3 is none of 7 (real time), 5 (game time) and 6 (group time): "
          "this alarm never fires"}},
        {"negative kind ends the pass",
         {"1|-1|20:00|20:30|0|a|b|", "2|7|20:00|20:30|0|a|b|"},
         {"F:2: warning: kind -1 ends the alarm pass: this alarm never fires, nor do the ones "
          "after it",
          "F:3: warning: this alarm never fires: the alarm list ends at line 2"}},
        {"kind 0 ends the list",
         {"1|0|20:00|20:30|0|a|b|"},
         {"F:2: warning: kind 0 ends the alarm list: this alarm never fires"}},
        {"game time with a weekday",
         {"1|6|20:00|20:30|3|a|b|"},
         {"F:2: warning: weekday 3 on a game-time alarm (kind 6): it never fires, only weekday 0 "
          "matches the game clock"}},
        {"weekday out of range",
         {"1|7|20:00|20:30|8|a|b|"},
         {"F:2: warning: weekday 8 is none of 0 (every day) and 1 to 7 (Monday to Sunday): this "
          "alarm never fires"}},
        {"one-digit minutes",
         {"1|7|20:5|21:00|0|a|b|"},
         {"F:2: warning: start time \"20:5\" reads as 02:05 (write the minutes with two digits)"}},
        {"no clock time",
         {"1|5|20:00|25:00|0|a|b|", "2|5|20:00| 1:75|0|a|b|"},
         {"F:2: warning: end time \"25:00\" is no clock time (it reads as the number 2500)",
          "F:3: warning: end time \" 1:75\" is no clock time (it reads as the number 175)"}},
        {"equal ends",
         {"1|7|20:00|2000|0|a|b|"},
         {"F:2: warning: start and end time are both 20:00: the window is the whole day but that "
          "minute, so this alarm fires every hour"}},
        {"window across midnight without a minute",
         {"1|7|23:59|00:00|0|a|b|"},
         {"F:2: warning: from 23:59 to 00:00 holds no minute of the clock: this alarm never "
          "fires"}},
        {"accepted forms", {"1|7|8:05|0930|0|a|b|", "2|7| 23:30|00:30|0|a|b|"}, {}},
    };
    for (const auto& c : cases) {
        // Everything in this table is a warning at most, so the status is 0 even where no alarm
        // could ever fire.
        EXPECT_EQ(Check(AlarmList(c.lines)), 0) << c.name;
        ASSERT_FALSE(lines_.empty()) << c.name;
        EXPECT_EQ(StringList(lines_.begin(), lines_.end() - 1), c.warnings) << c.name;
        EXPECT_EQ(lines_.back().rfind("F: ", 0), 0u) << c.name;  // the summary
    }
}

// The check says an alarm never fires exactly when a week of alarm passes, at
// every minute of both clocks, never fires it: were the pass to change, the
// advice would change with it or this would fail.
TEST_F(CheckTest, NeverFiresExactlyWhenThePassNeverDoes) {
    // Mixes alarms that fire with ones that cannot, so both answers are exercised. The clock
    // values run from 0 to 2359, which puts the window 25:00 to 26:00 above them and the window -5
    // to -1 below.
    const char* const lines[] = {
        "1|7|20:00|20:30|0|a|b|",  "1|7|20:00|20:30|3|a|b|",  "1|7|20:00|20:30|7|a|b|",
        "1|7|20:00|20:30|8|a|b|",  "1|7|20:00|20:30|-1|a|b|", "1|5|20:00|20:30|0|a|b|",
        "1|5|20:00|20:30|3|a|b|",  "1|6|20:00|20:30|0|a|b|",  "1|6|20:00|20:30|7|a|b|",
        "1|3|20:00|20:30|0|a|b|",  "1|8|20:00|20:30|0|a|b|",  "1|0|20:00|20:30|0|a|b|",
        "1|-1|20:00|20:30|0|a|b|", "1|7|23:59|00:00|0|a|b|",  "1|5|2359|0000|0|a|b|",
        "1|7|23:30|00:30|0|a|b|",  "1|7|20:00|2000|0|a|b|",   "1|7|2359|2359|0|a|b|",
        "1|7|0|0|0|a|b|",          "1|7|00:00|23:59|0|a|b|",  "1|7|25:00|26:00|0|a|b|",
        "1|5|-5|-1|0|a|b|",        "1|7|23:00|1:00|0|a|b|",   "1|6|12:59|12:00|0|a|b|",
    };
    for (const char* line : lines) {
        Check(AlarmList({line}));
        // Relies on the words "never fires" in the warnings, so rewording those means changing
        // this search. With a single alarm in the list, a match can only be about that alarm.
        const bool check_says_never = std::any_of(lines_.begin(), lines_.end(), [](const auto& l) {
            return l.find("never fires") != std::string::npos;
        });
        // Clock, notifier and pass are new for each line, so nothing an earlier alarm showed can
        // count for this one.
        FakeClock clock;
        RecordingNotifier notifier(clock);
        // Reads the file that Check wrote just above, so both sides judge the same bytes.
        AlarmPass pass(clock, notifier, FileSearch{folder_.Path("lunexa.gogo")});
        pass.ArmAlarms();
        for (int day = 3; day < 3 + 7; ++day) {  // 2024-06-03 was a Monday
            // Seven days of 1440 minutes make 10080 passes, enough to meet every weekday at every
            // minute.
            for (int minute = 0; minute < 24 * 60; ++minute) {
                clock.Set(At(2024, 6, day, minute / 60, minute % 60, 0));
                // Hours and minutes as one decimal number: minute 1230 gives 20 * 100 + 30 = 2030.
                const std::int32_t hhmm = minute / 60 * 100 + minute % 60;
                // Both clocks are given the same value, so game-time and group-time alarms also
                // meet every minute of the day.
                pass.CheckAlarms(hhmm, hhmm);
            }
        }
        // Comparing the two answers for equality catches a mistake either way: a warning about an
        // alarm that does fire, and silence about one that does not.
        EXPECT_EQ(check_says_never, notifier.shown.empty()) << line;
    }
}

TEST_F(CheckTest, MoreThanAHundredAlarms) {
    std::vector<std::string> lines(103, "1|7|20:00|20:30|0|a|b|");
    lines.back() = "not even an alarm";  // ignored, so no error
    EXPECT_EQ(Check(AlarmList(lines)), 0);
    EXPECT_EQ(lines_, (StringList{"F:102: warning: only 100 alarms fit: this line and the 2 after "
                                  "it are ignored",
                                  "F: 100 alarms: 100 real-time (kind 7)"}));
}

}  // namespace
}  // namespace gameclock::cli
