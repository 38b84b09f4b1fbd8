#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Small text and clock-value helpers shared by the schedule, the game clock,
/// the alarm list and the time table. All texts are UTF-8.
namespace gameclock {

using StringList = std::vector<std::string>;

/// Cuts `text` at each occurrence of `separator` (not empty). Always yields at
/// least one field; one separator at the very end adds no empty field
/// ("a|b|" gives a, b) while two give one ("a||" gives a, ""). Matches never
/// overlap: "aaa" split at "aa" gives "", "a". At most `max_fields` fields
/// are made (the first ones); the text after them is not looked at, so a
/// reader that needs a few fields of a huge line pays only for those.
StringList SplitFields(std::string_view text, std::string_view separator,
                       std::size_t max_fields = std::numeric_limits<std::size_t>::max());

/// Decimal digits of `n`, with a leading zero when n < 10 (9 -> "09", 123 -> "123").
std::string PadTwo(std::int64_t n);

/// Clock fields joined by colons, each as PadTwo writes it: {14, 5} gives
/// "14:05", {9, 7, 0} "09:07:00"; out-of-range fields are written as they
/// come ({12, 60, 75} gives "12:60:75"). Every clock text of the programs
/// (HH:MM, HH:MM:SS, MM:SS) is made here.
std::string FormatClockFields(std::initializer_list<std::int32_t> fields);

/// An HHMMSS number as "HH:MM:SS"; out-of-range fields are written as they come.
std::string FormatClockValue(std::int32_t hhmmss);

/// An HHMM number as "HH:MM"; out-of-range fields are written as they come.
std::string FormatClockHHMM(std::int32_t hhmm);

/// The value of `text` when it is one or more ASCII decimal digits and nothing
/// else (no blank, no sign) and at most `max`; nullopt otherwise. Leading
/// zeros are allowed ("007" is 7). Every reading of decimal digits goes
/// through here.
constexpr std::optional<std::int64_t> ParseDigits(
    std::string_view text, std::int64_t max = std::numeric_limits<std::int32_t>::max()) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;  // [0, max]
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const int digit = c - '0';
        if (value > (max - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

/// The desktop platform's text-to-integer conversion: optional leading blanks,
/// an optional sign, then decimal digits and nothing else, within 32 bits.
std::optional<std::int32_t> ParseInt32(std::string_view text);

/// Whether `text` has the form ParseInt32 reads (leading blanks, a sign,
/// digits), whatever its size: true for a number that ParseInt32 refuses
/// only for being outside 32 bits ("2147483648", "99999999999").
bool HasInt32Form(std::string_view text);

/// `text` with every occurrence of `from` replaced by `to`, scanning left to right.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// `text` cut to its first `max_chars` UTF-8 characters, with "…" appended
/// when anything was cut; unchanged when it is not longer. For quoting text
/// from users' files in messages and popups, which must stay small whatever
/// the file holds.
std::string ShortenText(std::string_view text, std::size_t max_chars);

/// Seconds since midnight of an HHMMSS number.
constexpr std::int32_t SecondsOfDay(std::int32_t hhmmss) {  // [0, 86399] for a time of day
    return (hhmmss / 10000) * 3600 + ((hhmmss % 10000) / 100) * 60 + hhmmss % 100;
}

/// HHMMSS number of a count of seconds since midnight.
constexpr std::int32_t HHMMSSOfSeconds(std::int32_t seconds) {  // [0, 235959]
    return (seconds / 3600) * 10000 + ((seconds / 60) % 60) * 100 + seconds % 60;
}

}  // namespace gameclock
