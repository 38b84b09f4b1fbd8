#include "clock.h"

#include <chrono>
#include <ctime>

#include "text.h"

namespace gameclock {
namespace {

// Howard Hinnant's civil-calendar algorithms.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool IsLeap(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::int64_t DaysFromCivil(int year, int month, int day) {
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;                          // [0, 399]
    const std::int64_t mp = (month + 9) % 12;                        // [0, 11]
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;           // [0, 365]
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // [0, 146096]
    return era * 146097 + doe - 719468;
}

int LocalTime::Weekday() const {
    // 1970-01-01 was a Thursday (4).
    const std::int64_t days = DaysFromCivil(year, month, day);
    return static_cast<int>(days + 3 - FloorDiv(days + 3, 7) * 7) + 1;
}

std::string LocalTime::ClockText() const {
    return FormatClockFields({hour, minute, second});
}

std::string LocalTime::DateTimeText() const {
    std::string y = std::to_string(year);
    if (y.size() < 4) {
        y = std::string(4 - y.size(), '0') + y;
    }
    return y + "-" + PadTwo(month) + "-" + PadTwo(day) + " " + ClockText();
}

std::int64_t SerialSeconds(const LocalTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.SecondsOfDay();
}

LocalTime LocalTimeFromSerial(std::int64_t serial) {
    const std::int64_t days = FloorDiv(serial, 86400);
    const std::int64_t secs = serial - days * 86400;
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    LocalTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    return t;
}

std::optional<LocalTime> ParseClockText(std::string_view text) {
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
    if (!y || !mo || !d || !t || *y < 1 || *mo < 1 || *mo > 12 || *d < 1 ||
        *d > DaysInMonth(static_cast<int>(*y), static_cast<int>(*mo))) {
        return std::nullopt;
    }
    t->year = static_cast<int>(*y);
    t->month = static_cast<int>(*mo);
    t->day = static_cast<int>(*d);
    return t;
}

LocalTime SystemClock::Now() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&secs, &tm);
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second shows as :59
    t.millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
    return t;
}

}  // namespace gameclock
