#include "core/clock.h"

#include <gtest/gtest.h>

namespace gameclock {
namespace {

TEST(LocalTime, WeekdayAndSerialRoundTrip) {
    struct Case {
        LocalTime t;
        int weekday;
    };
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 0, 0}, 4},    {{2026, 12, 14, 5, 0, 0, 0}, 1},
        {{2026, 12, 19, 20, 0, 0, 0}, 6}, {{2026, 12, 20, 23, 59, 59, 0}, 7},
        {{2000, 2, 29, 12, 0, 0, 0}, 2},  {{1969, 12, 31, 0, 0, 0, 0}, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.t.Weekday(), c.weekday) << c.t.DateTimeText();
        EXPECT_EQ(LocalTimeFromSerial(SerialSeconds(c.t)), c.t) << c.t.DateTimeText();
    }
    FakeClock clock({2026, 12, 31, 23, 59, 59, 0});
    clock.Advance(1);
    EXPECT_EQ(clock.Now().DateTimeText(), "2027-01-01 00:00:00");
}

TEST(LocalTime, Numbers) {
    const LocalTime t{2026, 12, 14, 23, 55, 12, 0};
    EXPECT_EQ(t.HHMMSS(), 235512);
    EXPECT_EQ(t.HHMM(), 2355);
    EXPECT_EQ(t.SecondsOfDay(), 86112);
    EXPECT_EQ(t.ClockText(), "23:55:12");
}

TEST(ParseTimes, ValidAndInvalid) {
    EXPECT_EQ(ParseClockText("14:10:00")->HHMMSS(), 141000);
    for (const char* bad :
         {"25:00:00", "12:60:00", "12:00:60", "1:2", "", "12:00", "ab:cd:ef", "12:00:00 "}) {
        EXPECT_FALSE(ParseClockText(bad)) << bad;
    }
    const auto t = ParseDateTimeText("2024-02-29 20:00:00");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Weekday(), 4);
    for (const char* bad : {"2023-02-29 20:00:00", "2024-13-01 00:00:00", "2024-01-01T00:00:00",
                            "2024-1-01 00:00:00", "0000-01-01 00:00:00"}) {
        EXPECT_FALSE(ParseDateTimeText(bad)) << bad;
    }
}

}  // namespace
}  // namespace gameclock
