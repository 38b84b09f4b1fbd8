/*
 * Cuts, formats, parses and shortens text; the functions keep no state between calls. The clock
 * formatters take a packed number apart by division and remainder and pass the fields to
 * FormatClockFields, which pads each through PadTwo. ParseInt32 strips blanks and a sign itself,
 * then leaves the digits and the range to ParseDigits.
 */
#include "text.h"

#include <limits>

namespace gameclock {

StringList SplitFields(std::string_view text, std::string_view separator, std::size_t max_fields) {
    StringList fields;
    std::string_view rest = text;
    // The body runs before the test, so an empty text still yields one empty field.
    do {
        if (fields.size() >= max_fields) {
            break;
        }
        // An empty separator would match at 0 and never shorten `rest`, so the whole text becomes
        // one field.
        const auto at = separator.empty() ? std::string_view::npos : rest.find(separator);
        if (at == std::string_view::npos) {
            fields.emplace_back(rest);
            rest = {};
        } else {
            fields.emplace_back(rest.substr(0, at));
            rest.remove_prefix(at + separator.size());
        }
    } while (!rest.empty());
    return fields;
}

std::string PadTwo(std::int64_t n) {
    std::string digits = std::to_string(n);
    return n < 10 ? "0" + digits : digits;
}

std::string FormatClockFields(std::initializer_list<std::int32_t> fields) {
    std::string text;
    for (const std::int32_t field : fields) {
        if (!text.empty()) {
            text += ':';
        }
        text += PadTwo(field);
    }
    return text;
}

std::string FormatClockValue(std::int32_t hhmmss) {
    // 90700 splits into 9, 7 and 0.
    return FormatClockFields({hhmmss / 10000, (hhmmss % 10000) / 100, hhmmss % 100});
}

std::string FormatClockHHMM(std::int32_t hhmm) {
    return FormatClockFields({hhmm / 100, hhmm % 100});
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    const auto digits = text.find_first_not_of(" \t");
    if (digits == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(digits);
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+') {
        text.remove_prefix(1);
    }
    // The magnitude of INT32_MIN is one more than INT32_MAX.
    const std::int64_t max =
        std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    // A lone sign leaves an empty text here, which ParseDigits refuses.
    const auto value = ParseDigits(text, max);
    if (!value) {
        return std::nullopt;
    }
    // Negated while still 64 bits wide, since 2147483648 does not fit in 32.
    return static_cast<std::int32_t>(negative ? -*value : *value);
}

bool HasInt32Form(std::string_view text) {
    const auto digits = text.find_first_not_of(" \t");
    if (digits == std::string_view::npos) {
        return false;
    }
    text.remove_prefix(digits);
    if (text.front() == '-' || text.front() == '+') {
        text.remove_prefix(1);
    }
    // Without the empty check a bare "-" would pass, as the search finds nothing in an empty text.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    // The search resumes in `text`, not in `out`, so a `to` that contains `from` is not replaced
    // again.
    for (auto at = text.find(from); at != std::string_view::npos; at = text.find(from, pos)) {
        out.append(text.substr(pos, at - pos)).append(to);
        pos = at + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string ShortenText(std::string_view text, std::size_t max_chars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A byte that is not a continuation byte starts a character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // Tested only where a character starts, so the cut never splits one: "abc" with a
            // limit of 2 is cut at i = 2.
            if (chars == max_chars) {
                return std::string(text.substr(0, i)) + "\xE2\x80\xA6";  // …
            }
            ++chars;
        }
    }
    return std::string(text);
}

}  // namespace gameclock
