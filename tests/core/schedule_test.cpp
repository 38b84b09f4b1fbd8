/*
 * Tests the built-in timetable of 72 rows and the lookup of the row that holds a given second.
 * Times are HHMMSS integers, so 1647 is 00:16:47, and both ends of a row belong to it. The rows
 * cover the day without gaps, and row 72 runs over midnight up to row 1. Lengths are therefore
 * taken in seconds of the day, and the lookup has to handle the wrap.
 */
#include "core/schedule.h"

#include <gtest/gtest.h>

#include "core/text.h"

namespace gameclock {
namespace {

ScheduleTable Loaded() {
    ScheduleTable table;
    LoadSchedule(table);
    return table;
}

TEST(LoadSchedule, FillsRowsFromBuiltInLines) {
    const ScheduleTable table = Loaded();
    EXPECT_EQ(table[1], (ScheduleRow{224, 1647, 130000, 145959, "미시", "낮"}));
    EXPECT_EQ(table[72], (ScheduleRow{235512, 223, 110000, 125959, "오시", "밤"}));
    EXPECT_EQ(table[43].real_start, 140936);
    EXPECT_EQ(table[43].hour_name, "축시");
    EXPECT_EQ(kScheduleLines[0], "실시작|실끝|겜시작|겜끝|한자시간|낮밤");
    EXPECT_EQ(table[0], ScheduleRow{}) << "row 0 is never written";
}

TEST(LoadSchedule, UnusedFieldsHoldTheirValues) {
    const ScheduleTable table = Loaded();
    // Rows 5 to 71 all expect 5959, that is 00:59:59; only the first four rows and the last hold
    // another end.
    for (int row = 1; row <= kScheduleRows; ++row) {
        const int game_end = row == 1 ? 145959 : row <= 4 ? 165959 : row == 72 ? 125959 : 5959;
        const bool day = (row <= 3) || (row >= 10 && row <= 15) || (row >= 23 && row <= 25);
        EXPECT_EQ(table[row].game_end, game_end) << "row " << row;
        EXPECT_EQ(table[row].day_night, day ? "낮" : "밤") << "row " << row;
    }
}

TEST(LoadSchedule, SecondRunChangesNothing) {
    ScheduleTable twice = Loaded();
    LoadSchedule(twice);
    EXPECT_EQ(twice, Loaded());
}

TEST(Schedule, SixCyclesFourHoursApart) {
    const ScheduleTable table = Loaded();
    std::int32_t cycle = 0;
    for (int row = 1; row <= 12; ++row) {
        // Both ends count, hence the + 1: row 1, 00:02:24 to 00:16:47, lasts 1007 - 144 + 1 = 864
        // seconds.
        cycle += SecondsOfDay(table[row].real_end) - SecondsOfDay(table[row].real_start) + 1;
    }
    EXPECT_EQ(cycle, 4 * 3600);
    // Stops at 60 because row + 12 must not pass row 72.
    for (int row = 1; row <= 60; ++row) {
        const ScheduleRow& later = table[row + 12];
        EXPECT_EQ(SecondsOfDay(later.real_start), SecondsOfDay(table[row].real_start) + 4 * 3600);
        EXPECT_EQ(later.hour_name, table[row].hour_name);
        EXPECT_EQ(later.game_start, table[row].game_start);
    }
}

TEST(FindScheduleRows, NamedSeconds) {
    const ScheduleTable table = Loaded();
    struct Case {
        std::int32_t t;
        int current;
        int next;
    };
    // 223 is the last second of row 72, which began at 23:55:12 the evening before, and 224 is the
    // first of row 1.
    const Case cases[] = {
        {223, 72, 1},     {224, 1, 2},  {0, 72, 1},   {235959, 72, 1}, {235512, 72, 1},
        {235511, 71, 72}, {1647, 1, 2}, {1648, 2, 3}, {62623, 20, 21}, {62624, 21, 22},
    };
    for (const auto& c : cases) {
        const auto rows = FindScheduleRows(table, c.t);
        ASSERT_TRUE(rows) << c.t;
        EXPECT_EQ(rows->current, c.current) << c.t;
        EXPECT_EQ(rows->next, c.next) << c.t;
        EXPECT_EQ(rows->current_row, table[c.current]) << c.t;
        EXPECT_EQ(rows->next_row, table[c.next]) << c.t;
    }
    EXPECT_EQ(FindScheduleRows(table, 62623)->current_row.hour_name, "인시");
    EXPECT_EQ(FindScheduleRows(table, 62624)->current_row.hour_name, "묘시");
}

TEST(FindScheduleRows, NoTimeOfDayFindsNothing) {
    const ScheduleTable table = Loaded();
    // Row 72 wraps, so a bare comparison with its ends would accept 236000, which is above 235512,
    // and -1, which is below 223; such values have to be turned away separately.
    for (const std::int32_t t : {236000, 240000, 999999, -1}) {
        EXPECT_FALSE(FindScheduleRows(table, t)) << t;
    }
}

TEST(FindScheduleRows, EverySecondOfTheDayFindsOneContiguousRow) {
    const ScheduleTable table = Loaded();
    // Second 0 lies in row 72, so the walk starts there.
    int previous = 72;
    for (std::int32_t s = 0; s < 86400; ++s) {
        const std::int32_t t = HHMMSSOfSeconds(s);
        const auto rows = FindScheduleRows(table, t);
        ASSERT_TRUE(rows) << t;
        // Rows follow each other in order, row 1 after row 72.
        ASSERT_TRUE(rows->current == previous || rows->current == previous % 72 + 1) << t;
        ASSERT_EQ(rows->next, rows->current % 72 + 1) << t;
        int matches = 0;
        for (int row = 1; row <= kScheduleRows; ++row) {
            const auto& r = table[row];
            // A row whose start is greater than its end runs over midnight: 235512 to 223 matches
            // from its start onwards or up to its end.
            const bool in = r.real_start <= r.real_end ? (r.real_start <= t && t <= r.real_end)
                                                       : (t >= r.real_start || t <= r.real_end);
            matches += in ? 1 : 0;
        }
        ASSERT_EQ(matches, 1) << t;
        previous = rows->current;
    }
    EXPECT_EQ(previous, 72);
}

}  // namespace
}  // namespace gameclock
