#include "text.h"

#include <limits>

namespace gameclock {

StringList SplitFields(std::string_view text, std::string_view separator, std::size_t max_fields) {
    StringList fields;
    std::string_view rest = text;
    do {
        if (fields.size() >= max_fields) {
            break;
        }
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

std::string FormatClockValue(std::int32_t hhmmss) {
    return PadTwo(hhmmss / 10000) + ":" + PadTwo((hhmmss % 10000) / 100) + ":" +
           PadTwo(hhmmss % 100);
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    // Accumulate as a negative number so that INT32_MIN fits.
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 - (c - '0');
        if (value < std::numeric_limits<std::int32_t>::min()) {
            return std::nullopt;
        }
    }
    if (!negative) {
        value = -value;
        if (value > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(value);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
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
            if (chars == max_chars) {
                return std::string(text.substr(0, i)) + "\xE2\x80\xA6";  // …
            }
            ++chars;
        }
    }
    return std::string(text);
}

}  // namespace gameclock
