/*
 * Converts between calendar fields, text and a count of seconds since 1970-01-01 00:00:00, and
 * reads the machine's local time. Weekdays and second counts both go through one day count built
 * on std::chrono's calendar, so they agree on which day a date is. The count carries no time zone:
 * it takes the fields as they stand. The parsers accept only fixed-width text and return nullopt
 * for anything else.
 */
#include "clock.h"

#include <chrono>
#include <ctime>

#include "os.h"
#include "text.h"

namespace gameclock {
namespace {

namespace chr = std::chrono;

chr::year_month_day DateOf(int year, int month, int day) {
    return {chr::year{year}, chr::month{static_cast<unsigned>(month)},
            chr::day{static_cast<unsigned>(day)}};
}

// A day past the month's end counts on into the next month (the 30th of
// February is the 1st or 2nd of March), so that a time that is no date fails
// the round trip through LocalTimeFromSerial.
chr::sys_days DaysOf(const LocalTime& t) {
    return chr::sys_days{DateOf(t.year, t.month, t.day)};
}

}  // namespace

int LocalTime::Weekday() const {
    // ISO numbering makes Sunday 7 rather than 0, which matches the weekday numbers the alarm pass
    // compares with.
    return static_cast<int>(chr::weekday{DaysOf(*this)}.iso_encoding());
}

std::string LocalTime::ClockText() const {
    return FormatClockFields({hour, minute, second});
}

std::string LocalTime::DateTimeText() const {
    std::string y = std::to_string(year);
    // Year 987 becomes "0987", keeping the four-digit width that ParseDateTimeText requires.
    if (y.size() < 4) {
        y = std::string(4 - y.size(), '0') + y;
    }
    return y + "-" + PadTwo(month) + "-" + PadTwo(day) + " " + ClockText();
}

std::int64_t SerialSeconds(const LocalTime& t) {
    // Milliseconds are dropped. The day count is widened before multiplying so that the product is
    // computed in 64 bits.
    return std::int64_t{DaysOf(t).time_since_epoch().count()} * 86400 + t.SecondsOfDay();
}

LocalTime LocalTimeFromSerial(std::int64_t serial) {
    const chr::sys_seconds at{chr::seconds{serial}};
    // Floor, not truncation, keeps the time of day non-negative before 1970: serial -1 is day -1
    // plus 86399 s, 1969-12-31 23:59:59.
    const auto days = chr::floor<chr::days>(at);
    const chr::year_month_day date{days};
    const chr::hh_mm_ss time{at - days};
    LocalTime t;
    t.year = static_cast<int>(date.year());
    t.month = static_cast<int>(static_cast<unsigned>(date.month()));
    t.day = static_cast<int>(static_cast<unsigned>(date.day()));
    t.hour = static_cast<int>(time.hours().count());
    t.minute = static_cast<int>(time.minutes().count());
    t.second = static_cast<int>(time.seconds().count());
    return t;
}

std::optional<LocalTime> ParseClockText(std::string_view text) {
    // The length is tested first, so the indexing and substr calls below stay in bounds.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return std::nullopt;
    const auto h = ParseDigits(text.substr(0, 2));
    const auto m = ParseDigits(text.substr(3, 2));
    const auto s = ParseDigits(text.substr(6, 2));
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59)
        return std::nullopt;
    LocalTime t;
    t.hour = static_cast<int>(*h);
    t.minute = static_cast<int>(*m);
    t.second = static_cast<int>(*s);
    return t;
}

std::optional<LocalTime> ParseDateTimeText(std::string_view text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ')
        return std::nullopt;
    const auto y = ParseDigits(text.substr(0, 4));
    const auto mo = ParseDigits(text.substr(5, 2));
    const auto d = ParseDigits(text.substr(8, 2));
    auto t = ParseClockText(text.substr(11));
    if (!y || !mo || !d || !t || *y < 1) {
        return std::nullopt;
    }
    t->year = static_cast<int>(*y);
    t->month = static_cast<int>(*mo);
    t->day = static_cast<int>(*d);
    // Rejects days the month lacks, such as 2023-02-29, which DaysOf would count on to 1 March.
    if (!DateOf(t->year, t->month, t->day).ok()) {
        return std::nullopt;
    }
    return t;
}

LocalTime SystemClock::Now() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    os::LocalCalendarTime(secs, tm);
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second shows as :59
    // Uses the same clock reading as the seconds, not a later one.
    t.millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
    return t;
}

}  // namespace gameclock
