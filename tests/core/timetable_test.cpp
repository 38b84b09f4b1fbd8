/*
 * Checks the hour lists and the lines that a time of day yields. Each test gets a fresh fixture:
 * the lists are filled while it is built, the schedule in SetUp, and At hands both to the lookup.
 * Times are integers in HHMMSS form, so 141000 is 14:10:00.
 */
#include "core/timetable.h"

#include <gtest/gtest.h>

namespace gameclock {
namespace {

class TimeTableTest : public ::testing::Test {
  protected:
    void SetUp() override { LoadSchedule(table_); }
    TimeTableLines At(std::int32_t t) const { return TimeTableLinesAt(table_, lists_, t); }

    ScheduleTable table_;
    HourLists lists_ = FillHourLists();
};

TEST_F(TimeTableTest, HourListsRepeatTheCycle) {
    // Row 0 holds the column headings. The sizes are asserted first because the reads below would
    // run off a shorter list.
    ASSERT_EQ(lists_.hour_labels.size(), 73u);
    ASSERT_EQ(lists_.hour_durations.size(), 73u);
    EXPECT_EQ(lists_.hour_labels[0], "게임시간간격");
    EXPECT_EQ(lists_.hour_durations[0], "현실지속시간");
    EXPECT_EQ(lists_.hour_labels[1], "미시(未時) 13~15");
    EXPECT_EQ(lists_.hour_durations[2], "45:36");
    // The real length of each double-hour of the cycle, as the table shows it.
    const char* const lengths[] = {"14:24", "45:36", "33:36", "19:12", "09:36", "04:48",
                                   "07:12", "09:36", "24:00", "40:48", "24:00", "07:12"};
    // The twelve lengths add up to 240 minutes, so six cycles, 72 rows, fill one day.
    for (std::size_t i = 1; i <= 12; ++i) {
        EXPECT_EQ(lists_.hour_durations[i], lengths[i - 1]) << "row " << i;
    }
    for (std::size_t i = 13; i <= 72; ++i) {
        EXPECT_EQ(lists_.hour_labels[i], lists_.hour_labels[i - 12]);
        EXPECT_EQ(lists_.hour_durations[i], lists_.hour_durations[i - 12]);
    }
}

TEST_F(TimeTableTest, LinesAtTenPastTwo) {
    const auto lines = At(141000);
    const TimeTableLine expected[] = {
        {43, {"축시(丑時) 01~03", "14:09:36~(07:12)", "18:09:36 ~", "22:09:36 ~", "02:09:36 ~"}},
        {48, {"오시(午時) 11~13", "15:55:12~(07:12)", "19:55:12 ~", "23:55:12 ~", "03:55:12 ~"}},
        {49, {"미시(未時) 13~15", "16:02:24~(14:24)", "20:02:24 ~", "00:02:24 ~", "04:02:24 ~"}},
        {54, {"자시(子時) 23~01", "18:04:48~(04:48)", "22:04:48 ~", "02:04:48 ~", "06:04:48 ~"}},
    };
    // Row 43 lasts from 14:09:36 to 14:16:48, so 14:10:00 falls in it and it comes first.
    EXPECT_EQ(lines[0], expected[0]);
    EXPECT_EQ(lines[5], expected[1]);
    EXPECT_EQ(lines[6], expected[2]);
    EXPECT_EQ(lines[11], expected[3]);
}

TEST_F(TimeTableTest, LinesAcrossMidnight) {
    const auto lines = At(235600);
    // Row 72 runs from 23:55:12 to 00:02:24 and is still current; the next line wraps to row 1.
    EXPECT_EQ(lines[0], (TimeTableLine{72,
                                       {"오시(午時) 11~13", "23:55:12~(07:12)", "03:55:12 ~",
                                        "07:55:12 ~", "11:55:12 ~"}}));
    EXPECT_EQ(lines[1], (TimeTableLine{1,
                                       {"미시(未時) 13~15", "00:02:24~(14:24)", "04:02:24 ~",
                                        "08:02:24 ~", "12:02:24 ~"}}));
}

TEST_F(TimeTableTest, FirstLineFollowsTheClock) {
    struct Case {
        std::int32_t t;
        int row;
    };
    // The times sit one second either side of a row's start: 00:02:23 is still row 72, 00:02:24 is
    // row 1.
    for (const Case c : {Case{224, 1}, Case{235511, 71}, Case{235512, 72}, Case{0, 72},
                         Case{223, 72}, Case{141000, 43}}) {
        const auto lines = At(c.t);
        EXPECT_EQ(lines[0].row, c.row) << c.t;
        for (std::size_t k = 1; k < lines.size(); ++k) {
            EXPECT_EQ(lines[k].row, lines[k - 1].row % 72 + 1) << c.t;
        }
    }
}

}  // namespace
}  // namespace gameclock
