/*
 * Checks the text forms of the clock reading: the status line, its JSON, the table of a whole day
 * and the time table. Readings are computed from a schedule loaded afresh for each test. Times are
 * passed as hhmmss digits, so 1000 means 00:10:00.
 */
#include "cli/readout.h"

#include <gtest/gtest.h>

#include <sstream>

namespace gameclock::cli {
namespace {

class ReadoutTest : public ::testing::Test {
  protected:
    void SetUp() override { LoadSchedule(table_); }
    // `rows` is used without a test, so `t` must be a time the schedule covers.
    GameClockReading At(std::int32_t t) const {
        const auto rows = FindScheduleRows(table_, t);
        return ComputeGameClock(rows->current_row, rows->next_row, SecondsOfDay(t));
    }
    ScheduleTable table_;
};

TEST_F(ReadoutTest, StatusLineAndJson) {
    // Of 863 seconds 407 are left, shown as 06:47; 456 have passed, and 456 / 863 is 53%.
    EXPECT_EQ(StatusLine(At(1000)), "14:03:24  미(13)>06:47>신(15)  53%");
    const auto lines = TimeTableLinesAt(table_, FillHourLists(), 1000);
    EXPECT_EQ(StatusJson(At(1000), "00:10:00", lines),
              "{\"text\": \"14:03:24  미(13)>06:47>신(15)  53%\", \"tooltip\": \"00:10:00\\n"
              "미시(未時) 13~15  00:02:24~(14:24)\\n신시(申時) 15~17  00:16:48~(45:36)\\n"
              "유시(酉時) 17~19  01:02:24~(33:36)\", \"percentage\": 53}");
}

TEST(JsonString, EscapesWhatJsonNeeds) {
    EXPECT_EQ(JsonString("a\"b\\c\n\t\x01 미"), "\"a\\\"b\\\\c\\n\\t\\u0001 미\"");
}

TEST_F(ReadoutTest, DayHasEverySecond) {
    std::ostringstream out;
    WriteDay(table_, out);
    const std::string text = out.str();
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line,
              "real\trow\tnext\tduration\tremaining\tremaining_text\tpercent\tsteps\t"
              "game_seconds\tgame_time\tgame_hhmm\tcurrent_label\tnext_label");
    int count = 0;
    std::string at_ten;
    std::string last;
    while (std::getline(in, line)) {
        if (count == 600)
            at_ten = line;
        last = line;
        ++count;
    }
    EXPECT_EQ(count, 86400);
    EXPECT_EQ(at_ten,
              "00:10:00\t1\t2\t863\t407\t06:47\t53\t5284\t50604\t14:03:24\t1403\t미(13)\t신(15)");
    // Row 72 is followed by row 1: the last period runs on past midnight.
    EXPECT_EQ(last,
              "23:59:59\t72\t1\t431\t144\t02:24\t67\t6659\t44394\t12:19:54\t1219\t오(11)\t미(13)");
}

TEST_F(ReadoutTest, TableHeaderAndLines) {
    std::ostringstream out;
    WriteTable(TimeTableLinesAt(table_, FillHourLists(), 235600), out);
    std::istringstream in(out.str());
    std::string header, first;
    std::getline(in, header);
    std::getline(in, first);
    EXPECT_EQ(header, "line\trow\t게임속 시진\t현실시간~(지속)\t다음시간1\t다음시간2\t다음시간3");
    EXPECT_EQ(first,
              "1\t72\t오시(午時) 11~13\t23:55:12~(07:12)\t03:55:12 ~\t07:55:12 ~\t11:55:12 ~");
}

}  // namespace
}  // namespace gameclock::cli
