#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Where the time comes from. Logic takes a Clock; only the programs' timers
/// and the command line use SystemClock, so tests can pin any moment.
namespace gameclock {

/// A local date and time of day.
struct LocalTime {
    int year = 1970;
    int month = 1;        // [1, 12]
    int day = 1;          // [1, 31]
    int hour = 0;         // [0, 23]
    int minute = 0;       // [0, 59]
    int second = 0;       // [0, 59]
    int millisecond = 0;  // [0, 999]

    /// Day of the week, 1 Monday to 7 Sunday.
    int Weekday() const;
    /// hours * 10000 + minutes * 100 + seconds.
    std::int32_t HHMMSS() const { return hour * 10000 + minute * 100 + second; }
    /// hours * 100 + minutes.
    std::int32_t HHMM() const { return hour * 100 + minute; }
    /// Seconds since midnight, [0, 86399].
    std::int32_t SecondsOfDay() const { return hour * 3600 + minute * 60 + second; }
    /// "HH:MM:SS".
    std::string ClockText() const;
    /// "YYYY-MM-DD HH:MM:SS".
    std::string DateTimeText() const;

    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

/// Seconds since 1970-01-01 00:00:00 of a local time, counting every day as
/// 86400 s (local wall-clock arithmetic, no time zone involved). The date is
/// proleptic Gregorian with a year in [-32767, 32767]; a day past the month's
/// end counts on into the next month.
std::int64_t SerialSeconds(const LocalTime& t);

/// The local time of a serial second count (inverse of SerialSeconds).
LocalTime LocalTimeFromSerial(std::int64_t serial);

/// Parses "HH:MM:SS" with two digits each; nullopt when it is no time of day.
std::optional<LocalTime> ParseClockText(std::string_view text);

/// Parses "YYYY-MM-DD HH:MM:SS"; nullopt when it is no valid date and time.
std::optional<LocalTime> ParseDateTimeText(std::string_view text);

/// The source of the local time.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalTime Now() const = 0;
};

/// The machine's local time.
class SystemClock final : public Clock {
  public:
    LocalTime Now() const override;
};

/// A clock that shows whatever it is set to; for tests and simulations.
class FakeClock final : public Clock {
  public:
    explicit FakeClock(LocalTime t = {}) : now_(t) {}
    LocalTime Now() const override { return now_; }
    void Set(const LocalTime& t) { now_ = t; }
    void Advance(std::int64_t seconds) {
        now_ = LocalTimeFromSerial(SerialSeconds(now_) + seconds);
    }

  private:
    LocalTime now_;
};

}  // namespace gameclock
