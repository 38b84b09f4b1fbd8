/*
 * Checks the game clock, which maps a real time of day to a game time by finding the schedule row
 * in force, measuring how far the row has run and scaling that onto two game hours. Tests on the
 * loaded table take the time through FindScheduleRows and then ComputeGameClock, which needs both
 * the current and the next row. One compares worked readings, another sweeps each second of a day.
 * The remaining tests cover the rounding and the hour labels without a table.
 */
#include "core/gameclock.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/text.h"

namespace gameclock {
namespace {

class GameClockTest : public ::testing::Test {
  protected:
    // The framework builds a new fixture for each test, so each starts from a freshly loaded
    // table.
    void SetUp() override { LoadSchedule(table_); }
    ScheduleTable table_;
};

TEST_F(GameClockTest, WorkedExamples) {
    struct Case {
        // A time written as HHMMSS in one integer, so leading zeros vanish: 224 is 00:02:24 and 0
        // is midnight.
        std::int32_t t;
        std::int32_t duration, remaining;
        const char* remaining_text;
        // Steps are ten-thousandths of the row, and the game time comes from the rounded steps. At
        // 225, 1 of 863 s gives 12 steps, and 12 * 7200 / 10000 = 8.64 rounds to 9; scaling the
        // second directly would give 8.
        std::int32_t percent, steps, game_elapsed;
        const char* game_time;
        std::int32_t game_hhmm;
        const char* current;
        const char* next;
    };
    // A row includes its last second, where remaining is 0: 1647 ends one row at 15:00:00 and 1648
    // opens the next at the same game time. The cases from 235800 to 223 share one row that
    // crosses real midnight.
    const Case cases[] = {
        {224, 863, 863, "14:23", 0, 0, 0, "13:00:00", 1300, "미(13)", "신(15)"},
        {225, 863, 862, "14:22", 0, 12, 9, "13:00:09", 1300, "미(13)", "신(15)"},
        {1000, 863, 407, "06:47", 53, 5284, 3804, "14:03:24", 1403, "미(13)", "신(15)"},
        {1647, 863, 0, "00:00", 100, 10000, 7200, "15:00:00", 1500, "미(13)", "신(15)"},
        {1648, 2735, 2735, "45:35", 0, 0, 0, "15:00:00", 1500, "신(15)", "유(17)"},
        {20800, 287, 95, "01:35", 67, 6690, 4817, "00:20:17", 20, "자(23)", "축(01)"},
        {20935, 287, 0, "00:00", 100, 10000, 7200, "01:00:00", 100, "자(23)", "축(01)"},
        {235800, 431, 263, "04:23", 39, 3898, 2807, "11:46:47", 1146, "오(11)", "미(13)"},
        {235959, 431, 144, "02:24", 67, 6659, 4794, "12:19:54", 1219, "오(11)", "미(13)"},
        {0, 431, 143, "02:23", 67, 6682, 4811, "12:20:11", 1220, "오(11)", "미(13)"},
        {100, 431, 83, "01:23", 81, 8074, 5813, "12:36:53", 1236, "오(11)", "미(13)"},
        {223, 431, 0, "00:00", 100, 10000, 7200, "13:00:00", 1300, "오(11)", "미(13)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatClockValue(c.t));
        const auto rows = FindScheduleRows(table_, c.t);
        ASSERT_TRUE(rows);
        const auto r = ComputeGameClock(rows->current_row, rows->next_row, SecondsOfDay(c.t));
        EXPECT_EQ(r.real_duration, c.duration);
        EXPECT_EQ(r.remaining_seconds, c.remaining);
        EXPECT_EQ(r.remaining_text, c.remaining_text);
        EXPECT_EQ(r.progress_percent, c.percent);
        EXPECT_EQ(r.elapsed_steps, c.steps);
        const auto start = SecondsOfDay(rows->current_row.game_start);
        // Adding a day before the modulo handles game midnight: 00:20:17 in the row from 23:00
        // gives 1217 - 82800 + 86400 = 4817.
        EXPECT_EQ((r.game_seconds - start + 86400) % 86400, c.game_elapsed);
        EXPECT_EQ(r.game_time_text, c.game_time);
        EXPECT_EQ(r.game_hhmm, c.game_hhmm);
        EXPECT_EQ(r.current_label, c.current);
        EXPECT_EQ(r.next_label, c.next);
    }
}

TEST(RoundHalfEven, HalvesGoToEven) {
    EXPECT_EQ(RoundHalfEven(5, 2), 2);
    EXPECT_EQ(RoundHalfEven(7, 2), 4);
    EXPECT_EQ(RoundHalfEven(4716, 10), 472);
    EXPECT_EQ(RoundHalfEven(4714, 10), 471);
    EXPECT_EQ(RoundHalfEven(0, 7), 0);
    // Also requires the function to work at compile time.
    static_assert(RoundHalfEven(25, 10) == 2 && RoundHalfEven(35, 10) == 4);
}

TEST(DoubleHourLabel, NameWithoutSiAndFirstHour) {
    ScheduleRow row;
    row.hour_name = "미시";
    row.game_start = 130000;
    EXPECT_EQ(DoubleHourLabel(row), "미(13)");
    row.hour_name = "축시";
    row.game_start = 10000;
    EXPECT_EQ(DoubleHourLabel(row), "축(01)");
}

TEST(DoubleHourLabel, TwelveLabelsOneForEachDoubleHour) {
    const std::vector<std::string> labels = DoubleHourLabels();
    std::set<std::string> names;
    std::set<int> first_hours;
    for (const std::string& label : labels) {
        names.insert(label.substr(0, label.find('(')));
        // stoi stops at the closing bracket, so "01)" reads as 1.
        first_hours.insert(std::stoi(label.substr(label.find('(') + 1)));
    }
    EXPECT_EQ(names, (std::set<std::string>{"자", "축", "인", "묘", "진", "사", "오", "미", "신",
                                            "유", "술", "해"}));
    EXPECT_EQ(first_hours, (std::set<int>{1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23}));
    // The sets would hide a repeated label; the count does not.
    EXPECT_EQ(labels.size(), 12u);
}

// Over the whole day: rows start at their game_start and end two game hours
// later, the game time never runs backwards inside a row, and the texts agree
// with the numbers.
TEST_F(GameClockTest, WholeDayInvariants) {
    GameClockReading previous;
    int previous_row = 0;
    for (std::int32_t s = 0; s < 86400; ++s) {
        const std::int32_t t = HHMMSSOfSeconds(s);
        const auto rows = FindScheduleRows(table_, t);
        const auto r = ComputeGameClock(rows->current_row, rows->next_row, s);
        SCOPED_TRACE(FormatClockValue(t));
        // With an odd divisor, no share of the row can fall exactly on a half when rounded.
        ASSERT_EQ(r.real_duration % 2, 1);
        ASSERT_GE(r.remaining_seconds, 0);
        ASSERT_LE(r.remaining_seconds, r.real_duration);
        // Text comparison follows time order here because both fields have two digits.
        ASSERT_LE(r.remaining_text, "45:35");
        ASSERT_GE(r.game_hhmm, 0);
        ASSERT_LE(r.game_hhmm, 2359);
        ASSERT_EQ(r.game_time_text.substr(0, 5),
                  PadTwo(r.game_hhmm / 100) + ":" + PadTwo(r.game_hhmm % 100));
        const auto start = SecondsOfDay(rows->current_row.game_start);
        const auto elapsed = (r.game_seconds - start + 86400) % 86400;
        // A game time before the row's start would wrap to nearly 86400 and fail here.
        ASSERT_LE(elapsed, 7200);
        if (r.remaining_seconds == r.real_duration) {
            ASSERT_EQ(r.elapsed_steps, 0);
            ASSERT_EQ(r.progress_percent, 0);
            ASSERT_EQ(elapsed, 0);
        }
        if (r.remaining_seconds == 0) {
            ASSERT_EQ(r.progress_percent, 100);
            ASSERT_EQ(r.game_seconds, SecondsOfDay(rows->next_row.game_start));
        }
        // Elapsed values restart at 0 in a new row, so only neighbours within one row are
        // compared.
        if (rows->current == previous_row) {
            const auto prev_elapsed = (previous.game_seconds - start + 86400) % 86400;
            ASSERT_GE(elapsed, prev_elapsed);
            ASSERT_GE(r.elapsed_steps, previous.elapsed_steps);
        }
        previous = r;
        previous_row = rows->current;
    }
}

}  // namespace
}  // namespace gameclock
