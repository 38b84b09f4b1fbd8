/*
 * Runs the simulate command in-process on alarm lists written to a temporary folder and checks the
 * exit status, the popup lines on the output stream and the text on the error stream. The usual
 * path is List, which writes the file, then Simulate, which runs it, then a look at lines_ and
 * err_. Status 0 is a finished run, 1 a list that fails to load or an output that fails to write,
 * 2 a refused time range. The later tests cover the work area: which popups it leaves out, and how
 * its text form is parsed.
 */
#include "cli/simulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "core/textfile.h"
#include "tests/core/alarmtesting.h"

namespace gameclock::cli {
namespace {

using namespace gameclock::testing;

class SimulateTest : public ::testing::Test {
  protected:
    // Each call replaces lines_ and err_, so a test must look at them before it calls Simulate
    // again. Without a work area the run lists every popup that fires, whether or not a screen has
    // room for it.
    int Simulate(const std::string& path, const LocalTime& from, const LocalTime& to,
                 const std::optional<PixelSize>& work_area = std::nullopt) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunSimulate(path, from, to, out, err, work_area);
        lines_ = SplitLines(out.str());
        err_ = err.str();
        return status;
    }
    std::string List(const std::vector<std::string>& lines) {
        return folder_.Write("lunexa.gogo", AlarmList(lines));
    }

    TempFolder folder_;
    StringList lines_;
    std::string err_;
};

TEST_F(SimulateTest, SaturdayEvening) {
    const auto path = List({"1|7|20:00|20:30|6|저녁|a//b|"});
    EXPECT_EQ(Simulate(path, Saturday(19, 59, 50), Saturday(21, 0, 10)), 0);
    // The fields are time, slot, kind, colour, title and message. The colour is red + 256 * green
    // + 65536 * blue, here 153 + 65280 + 10027008 for the light green (153, 255, 153) of kind 7.
    // The title gains a blank at its end; the message keeps its slashes.
    EXPECT_EQ(lines_, StringList{"2024-06-01 20:00:00\t1\t7\t10092441\t저녁 \ta//b"});
    EXPECT_EQ(err_, "");
}

TEST_F(SimulateTest, WeekdayComesFromTheDate) {
    // Sunday only, 23:30 to 00:30: the part after Saturday's midnight is Sunday's.
    const auto path = List({"1|7|23:30|00:30|7|sun|m|"});
    EXPECT_EQ(Simulate(path, Saturday(23, 0, 0), At(2024, 6, 2, 1, 0, 0)), 0);
    // Saturday's passes from 23:30 on are turned down by the weekday and leave the slot armed, so
    // it can fire on the very first pass of Sunday.
    EXPECT_EQ(lines_, StringList{"2024-06-02 00:00:00\t1\t7\t10092441\tsun \tm"});
}

TEST_F(SimulateTest, ExampleLinesOverADay) {
    const auto path = List(
        {"4|7|00:00|23:59|0|real|m|", "5|6|00:00|23:59|0|group|m|", "6|5|00:00|23:59|0|game|m|"});
    EXPECT_EQ(Simulate(path, Saturday(0, 0, 0), Saturday(23, 59, 59)), 0);
    // Keyed by slot, kind and colour. The slot is the line's place in the list, not its leading
    // number: the line that starts with 4 comes out as slot 1. Kind 7 fires once in each real
    // hour; kinds 6 and 5 follow the faster game time, with six firings to a real hour and one
    // more over the day.
    std::map<std::string, int> per_slot;
    for (const auto& line : lines_) {
        const auto fields = SplitFields(line, "\t");
        ASSERT_EQ(fields.size(), 6u) << line;
        ++per_slot[fields[1] + " " + fields[2] + " " + fields[3]];
    }
    EXPECT_EQ(per_slot, (std::map<std::string, int>{{"1 7 10092441", 24},
                                                    {"2 6 16764057", 6 * 24 + 1},
                                                    {"3 5 7326463", 6 * 24 + 1}}));
}

TEST_F(SimulateTest, OneSecond) {
    const auto path = List({"1|7|20:00|20:30|6|e|m|"});
    EXPECT_EQ(Simulate(path, Saturday(20, 10, 3), Saturday(20, 10, 3)), 0);
    EXPECT_EQ(lines_.size(), 1u);  // a start inside the window fires at once
}

TEST_F(SimulateTest, MissingListMeansAlarmsOff) {
    // A list that is not there is no failure, unlike one that cannot be parsed: the status stays 0
    // and the error stream names the file.
    EXPECT_EQ(Simulate(folder_.Path("absent.gogo"), Saturday(0, 0, 0), Saturday(1, 0, 0)), 0);
    EXPECT_TRUE(lines_.empty());
    EXPECT_NE(err_.find("absent.gogo"), std::string::npos);
}

TEST_F(SimulateTest, LoadFailureExitsWithTheProgramsMessage) {
    const auto path = List({"1|7|00:00|23:59|0|a|b|", "2|7|20:3x|21:00|0|c|d|"});
    EXPECT_EQ(Simulate(path, Saturday(0, 0, 0), Saturday(1, 0, 0)), 1);
    EXPECT_TRUE(lines_.empty());
    EXPECT_EQ(err_,
              "gameclock: " + path + ", line 3, field 2 (start time): \"20:3x\" is not a number\n");
}

TEST_F(SimulateTest, BadRanges) {
    const auto path = List({"1|7|00:00|23:59|0|a|b|"});
    // The end lies one second before the start. The two runs below use moments that do not exist,
    // 29 February of a non-leap year and hour 24, and get the same status.
    EXPECT_EQ(Simulate(path, Saturday(1, 0, 0), Saturday(0, 59, 59)), 2);
    EXPECT_NE(err_.find("before"), std::string::npos);
    EXPECT_EQ(Simulate(path, At(2023, 2, 29, 0, 0, 0), Saturday(0, 0, 0)), 2);
    EXPECT_EQ(Simulate(path, Saturday(0, 0, 0), At(2024, 6, 1, 24, 0, 0)), 2);
    EXPECT_TRUE(lines_.empty());
}

// The span is bounded: a leap year at most. A span within the bound is taken,
// which shows here as the stop at the first failed write: the output fails
// from the start, so the run ends after its first popup line, not a year on.
TEST_F(SimulateTest, SpanLimit) {
    const auto path = List({"1|7|00:00|23:59|0|a|b|"});
    // Both ends count: the first case covers 366 * 86400 = 31622400 seconds, and one second more
    // is refused. Its status 1 comes from the failed write, as the list itself loads.
    const struct {
        const char* name;
        LocalTime from;
        LocalTime to;
        int status;
    } cases[] = {
        {"a leap year", At(2024, 1, 1, 0, 0, 0), At(2024, 12, 31, 23, 59, 59), 1},
        {"a leap year and a second", At(2024, 1, 1, 0, 0, 0), At(2025, 1, 1, 0, 0, 0), 2},
        {"every date there is", At(1, 1, 1, 0, 0, 0), At(9999, 12, 31, 23, 59, 59), 2},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        out.setstate(std::ios::badbit);
        std::ostringstream err;
        EXPECT_EQ(RunSimulate(path, c.from, c.to, out, err), c.status) << c.name;
        const std::string message = err.str();
        if (c.status == 2) {
            EXPECT_NE(message.find("366 days"), std::string::npos) << c.name << ": " << message;
            EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << c.name;
        } else {
            EXPECT_EQ(message, "") << c.name;
        }
    }
}

// `count` alarms of kind 7 whose window is `window` ("HH:MM|HH:MM").
std::vector<std::string> Alarms(int count, const std::string& window) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
        lines.push_back(std::to_string(i) + "|7|" + window + "|0|t" + std::to_string(i) + "|m|");
    }
    return lines;
}

// How many lines each second of the output has, in order.
std::vector<std::pair<std::string, int>> PerSecond(const StringList& lines) {
    std::vector<std::pair<std::string, int>> counts;
    for (const auto& line : lines) {
        const std::string stamp = line.substr(0, line.find('\t'));
        // Only neighbouring lines are merged. A second that came back later would get a pair of
        // its own, so output out of order fails the comparison.
        if (counts.empty() || counts.back().first != stamp) {
            counts.emplace_back(stamp, 0);
        }
        ++counts.back().second;
    }
    return counts;
}

TEST_F(SimulateTest, WorkAreaLeavesOutThePopupsThatFindNoRoom) {
    using Counts = std::vector<std::pair<std::string, int>>;
    struct Case {
        const char* name;
        std::vector<std::string> list;
        LocalTime from;
        LocalTime to;
        std::optional<PixelSize> work_area;
        Counts shown;
    };
    auto both = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Windows that end at 19:59 are still open at 19:59:55, as the end minute belongs to them. An
    // alarm whose popup finds no room counts as fired: in the fifth case the first four popups are
    // gone after 20:00:10, yet the two left out do not turn up by 20:00:30.
    const Case cases[] = {
        {"without a work area every popup is listed", Alarms(11, "00:00|23:59"), Saturday(20, 0, 0),
         Saturday(20, 0, 0), std::nullopt, Counts{{"2024-06-01 20:00:00", 11}}},
        // What quizglow shows on a bare 1024 x 768 Xvfb screen.
        {"11 at once on 1024 x 768: six", Alarms(11, "00:00|23:59"), Saturday(20, 0, 0),
         Saturday(20, 0, 0), PixelSize{1024, 768}, Counts{{"2024-06-01 20:00:00", 6}}},
        {"11 at once on 1280 x 1024: nine", Alarms(11, "00:00|23:59"), Saturday(20, 0, 0),
         Saturday(20, 0, 0), PixelSize{1280, 1024}, Counts{{"2024-06-01 20:00:00", 9}}},
        {"a screen lower than one popup still shows the first", Alarms(3, "00:00|23:59"),
         Saturday(20, 0, 0), Saturday(20, 0, 0), PixelSize{300, 50},
         Counts{{"2024-06-01 20:00:00", 1}}},
        // Four at the first tick, 19:59:55; five seconds later they still
        // stand, so the next pass's popups stack above them: two fit.
        {"popups still open take their room",
         both(Alarms(4, "19:58|19:59"), Alarms(4, "20:00|20:30")), Saturday(19, 59, 55),
         Saturday(20, 0, 30), PixelSize{1024, 768},
         Counts{{"2024-06-01 19:59:55", 4}, {"2024-06-01 20:00:00", 2}}},
        // At 20:01:00 the first four have gone (15.65 s after 19:59:55): the
        // cascade starts again at the corner and six fit.
        {"once all have closed the cascade starts at the corner",
         both(Alarms(4, "19:58|19:59"), Alarms(8, "20:01|20:30")), Saturday(19, 59, 55),
         Saturday(20, 1, 30), PixelSize{1024, 768},
         Counts{{"2024-06-01 19:59:55", 4}, {"2024-06-01 20:01:00", 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = List(c.list);
        EXPECT_EQ(Simulate(path, c.from, c.to, c.work_area), 0);
        EXPECT_EQ(PerSecond(lines_), c.shown);
        EXPECT_EQ(err_, "");
    }
}

TEST_F(SimulateTest, WorkAreaKeepsTheSlotOrder) {
    // The ones left out are the last of the pass: slots 1 to 6 show.
    const auto path = List(Alarms(11, "00:00|23:59"));
    EXPECT_EQ(Simulate(path, Saturday(20, 0, 0), Saturday(20, 0, 0), PixelSize{1024, 768}), 0);
    ASSERT_EQ(lines_.size(), 6u);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        EXPECT_EQ(SplitFields(lines_[i], "\t")[1], std::to_string(i + 1));
    }
}

TEST(ParseWorkAreaTest, Sizes) {
    struct Case {
        const char* text;
        std::optional<PixelSize> size;
    };
    // Each side is a plain whole number from 1 to 100000. Signs, blanks, exponents and a third
    // part are refused, and a number too long for 64 bits gives nullopt, not an exception or a
    // wrapped value.
    const Case cases[] = {
        {"1024x768", PixelSize{1024, 768}},
        {"1920X1080", PixelSize{1920, 1080}},
        {"640\u00D7480", PixelSize{640, 480}},
        {"1x1", PixelSize{1, 1}},
        {"100000x100000", PixelSize{100000, 100000}},
        {"1024", std::nullopt},
        {"x768", std::nullopt},
        {"1024x", std::nullopt},
        {"0x768", std::nullopt},
        {"-5x10", std::nullopt},
        {"100001x10", std::nullopt},
        {"1024x768x2", std::nullopt},
        {" 1024x768", std::nullopt},
        {"1024 x 768", std::nullopt},
        {"1e3x5", std::nullopt},
        {"99999999999999999999x5", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseWorkArea(c.text), c.size) << c.text;
    }
}

}  // namespace
}  // namespace gameclock::cli
