#include "cli/simulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/text.h"
#include "core/textfile.h"
#include "tests/core/alarmtesting.h"

namespace gameclock::cli {
namespace {

using gameclock::testing::AlarmList;
using gameclock::testing::At;
using gameclock::testing::Saturday;
using gameclock::testing::TempFolder;

class SimulateTest : public ::testing::Test {
  protected:
    int Simulate(const std::string& path, const LocalTime& from, const LocalTime& to) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunSimulate(path, from, to, out, err);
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
    EXPECT_EQ(lines_, StringList{"2024-06-01 20:00:00\t1\t7\t10092441\t저녁 \ta//b"});
    EXPECT_EQ(err_, "");
}

TEST_F(SimulateTest, WeekdayComesFromTheDate) {
    // Sunday only, 23:30 to 00:30: the part after Saturday's midnight is Sunday's.
    const auto path = List({"1|7|23:30|00:30|7|sun|m|"});
    EXPECT_EQ(Simulate(path, Saturday(23, 0, 0), At(2024, 6, 2, 1, 0, 0)), 0);
    EXPECT_EQ(lines_, StringList{"2024-06-02 00:00:00\t1\t7\t10092441\tsun \tm"});
}

TEST_F(SimulateTest, ExampleLinesOverADay) {
    const auto path = List(
        {"4|7|00:00|23:59|0|real|m|", "5|6|00:00|23:59|0|group|m|", "6|5|00:00|23:59|0|game|m|"});
    EXPECT_EQ(Simulate(path, Saturday(0, 0, 0), Saturday(23, 59, 59)), 0);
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

}  // namespace
}  // namespace gameclock::cli
