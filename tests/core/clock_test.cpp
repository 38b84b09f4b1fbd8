/*
 * Checks that calendar fields, serial seconds and text describe the same moment. Table rows are
 * turned into serial seconds and back, and the weekday is computed from the fields, so a calendar
 * slip shows up on at least one side. Text goes through the two parsers, which answer with an
 * empty optional on bad input rather than a corrected time. A fake clock, moved by hand, shows the
 * carry from seconds up to the year.
 */
#include "core/clock.h"

#include <gtest/gtest.h>

namespace gameclock {
namespace {

TEST(LocalTime, WeekdayAndSerialRoundTrip) {
    struct Case {
        LocalTime t;
        // Monday is 1 and Sunday is 7, so the epoch day, a Thursday, expects 4.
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
    // One second carries through minute, hour, day and month into 2027.
    clock.Advance(1);
    EXPECT_EQ(clock.Now().DateTimeText(), "2027-01-01 00:00:00");
}

// Known dates around the leap-year rules: every fourth year, not the
// centuries, but every fourth century; and the ends of the years the parser takes.
TEST(LocalTime, CalendarAcrossLeapYearsAndCenturies) {
    struct Case {
        const char* fault;
        LocalTime t;
        // Seconds from 1970-01-01 00:00:00, negative before it. The two rows of 1900 differ by
        // 86400, exactly one day, which leaves no room for a 29 February.
        std::int64_t serial;
        int weekday;
    };
    const Case cases[] = {
        {"1900 is no leap year", {1900, 3, 1, 0, 0, 0, 0}, -2203891200, 4},
        {"day before a common century's March", {1900, 2, 28, 0, 0, 0, 0}, -2203977600, 3},
        {"2000 is a leap year", {2000, 2, 29, 0, 0, 0, 0}, 951782400, 2},
        {"March after a leap day", {2000, 3, 1, 0, 0, 0, 0}, 951868800, 3},
        {"2100 is no leap year", {2100, 3, 1, 0, 0, 0, 0}, 4107542400, 1},
        {"1600 is a leap year", {1600, 2, 29, 0, 0, 0, 0}, -11670998400, 2},
        {"2400 is a leap year", {2400, 2, 29, 0, 0, 0, 0}, 13574563200, 2},
        {"first parsed year", {1, 1, 1, 0, 0, 0, 0}, -62135596800, 1},
        {"last parsed year", {9999, 12, 31, 23, 59, 59, 0}, 253402214400 + 86399, 5},
        {"last second before the epoch", {1969, 12, 31, 23, 59, 59, 0}, -1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(SerialSeconds(c.t), c.serial);
        EXPECT_EQ(LocalTimeFromSerial(c.serial), c.t);
        EXPECT_EQ(c.t.Weekday(), c.weekday);
    }
    // A day past the month's end counts on, so such a time fails a round trip.
    EXPECT_EQ(SerialSeconds({2100, 2, 29, 0, 0, 0, 0}), 4107542400);
    // The date runs on while the time of day stays: 31 April at noon is 1 May at noon.
    EXPECT_EQ(SerialSeconds({2023, 4, 31, 12, 0, 0, 0}), SerialSeconds({2023, 5, 1, 12, 0, 0, 0}));
}

TEST(LocalTime, Numbers) {
    const LocalTime t{2026, 12, 14, 23, 55, 12, 0};
    EXPECT_EQ(t.HHMMSS(), 235512);
    EXPECT_EQ(t.HHMM(), 2355);
    // 23 * 3600 + 55 * 60 + 12 = 86112.
    EXPECT_EQ(t.SecondsOfDay(), 86112);
    EXPECT_EQ(t.ClockText(), "23:55:12");
}

TEST(ParseTimes, ValidAndInvalid) {
    EXPECT_EQ(ParseClockText("14:10:00")->HHMMSS(), 141000);
    // Each field needs two digits within its range, and nothing may follow, not even the space in
    // the last text.
    for (const char* bad :
         {"25:00:00", "12:60:00", "12:00:60", "1:2", "", "12:00", "ab:cd:ef", "12:00:00 "}) {
        EXPECT_FALSE(ParseClockText(bad)) << bad;
    }
    const auto t = ParseDateTimeText("2024-02-29 20:00:00");
    // Stops here on an empty result, since the next check reads through it.
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Weekday(), 4);
    for (const char* bad : {"2023-02-29 20:00:00", "2024-13-01 00:00:00", "2024-01-01T00:00:00",
                            "2024-1-01 00:00:00", "0000-01-01 00:00:00"}) {
        EXPECT_FALSE(ParseDateTimeText(bad)) << bad;
    }
    // The leap-day and month-length rules of the parser.
    for (const char* good : {"2000-02-29 00:00:00", "2400-02-29 00:00:00", "1904-02-29 00:00:00",
                             "2023-01-31 00:00:00", "2023-12-31 23:59:59", "0001-01-01 00:00:00"}) {
        EXPECT_TRUE(ParseDateTimeText(good)) << good;
    }
    // The sign in "+023" must fail although a general number reader would accept it, and hour 24
    // is refused rather than carried into the next day.
    for (const char* bad : {"1900-02-29 00:00:00", "2100-02-29 00:00:00", "2023-04-31 00:00:00",
                            "2023-01-00 00:00:00", "2023-00-10 00:00:00", "2023-01-32 00:00:00",
                            "+023-01-01 00:00:00", "2023-01-01 24:00:00"}) {
        EXPECT_FALSE(ParseDateTimeText(bad)) << bad;
    }
}

}  // namespace
}  // namespace gameclock
