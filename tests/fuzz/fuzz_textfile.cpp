// The text reader: decoding (UTF-8 or code page 949), splitting into lines,
// and reading a file whole, only its first lines, or one line at a time. Besides crashes, it checks
// the decoding against plain iconv and the lines against a plain rule.
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/textfile.h"
#include "fuzzfile.h"
#include "tests/core/cp949reference.h"

namespace {

using namespace gameclock;
using fuzz::Require;

// A UTF-8 check written apart from the reader's: each character is decoded and
// its value tested.
bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = 1;
        std::uint32_t value = c;
        std::uint32_t least = 0;
        if (c >= 0x80) {
            if ((c & 0xE0) == 0xC0) {
                len = 2, value = c & 0x1Fu, least = 0x80;
            } else if ((c & 0xF0) == 0xE0) {
                len = 3, value = c & 0x0Fu, least = 0x800;
            } else if ((c & 0xF8) == 0xF0) {
                len = 4, value = c & 0x07u, least = 0x10000;
            } else {
                return false;
            }
            if (s.size() - i < len) {
                return false;
            }
            for (std::size_t k = 1; k < len; ++k) {
                const auto d = static_cast<unsigned char>(s[i + k]);
                if ((d & 0xC0) != 0x80) {
                    return false;
                }
                value = value << 6 | (d & 0x3Fu);
            }
            if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
                return false;
            }
        }
        i += len;
    }
    return true;
}

// The length of the UTF-8 character that starts `s`, or 0 when none does.
std::size_t Utf8CharLength(std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return len <= s.size() && IsUtf8(s.substr(0, len)) ? len : 0;
}

// UTF-8 with each run of bytes that is no character replaced by one U+FFFD:
// the longest start of a character there (a lead byte, then bytes that a
// character could go on with), or a single byte.
std::string ReferenceUtf8(std::string_view s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::string_view rest = s.substr(i);
        if (const std::size_t len = Utf8CharLength(rest); len > 0) {
            out.append(rest.substr(0, len));
            i += len;
            continue;
        }
        const auto c = static_cast<unsigned char>(rest[0]);
        std::size_t run = 1;
        if (c >= 0xC2 && c <= 0xF4) {
            const std::size_t len = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            // Longest k whose bytes, padded with continuation bytes, make a character.
            for (std::size_t k = std::min(len - 1, rest.size()); k >= 2; --k) {
                if (IsUtf8(std::string(rest.substr(0, k)) + std::string(len - k, '\x80'))) {
                    run = k;
                    break;
                }
            }
        }
        out.append("\xEF\xBF\xBD");
        i += run;
    }
    return out;
}

// The 2,350 Hangul syllables that code page 949 writes in its first block
// (leads B0 to C8, trails A1 to FE), found by encoding every syllable with iconv.
const std::vector<bool>& CommonSyllables() {
    static const std::vector<bool> kCommon = [] {
        std::vector<bool> marks(11172);
        iconv_t cd = iconv_open("CP949", "UTF-8");
        for (std::size_t n = 0; n < marks.size(); ++n) {
            const std::uint32_t value = 0xAC00 + static_cast<std::uint32_t>(n);
            char utf8[3] = {static_cast<char>(0xE0 | value >> 12),
                            static_cast<char>(0x80 | (value >> 6 & 0x3F)),
                            static_cast<char>(0x80 | (value & 0x3F))};
            char encoded[8];
            char* in = utf8;
            std::size_t in_left = 3;
            char* out = encoded;
            std::size_t out_left = sizeof encoded;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1) &&
                out - encoded == 2) {
                const auto lead = static_cast<unsigned char>(encoded[0]);
                const auto trail = static_cast<unsigned char>(encoded[1]);
                marks[n] = lead >= 0xB0 && lead <= 0xC8 && trail >= 0xA1;
            }
        }
        iconv_close(cd);
        Require(std::count(marks.begin(), marks.end(), true) == 2350);
        return marks;
    }();
    return kCommon;
}

// The U+FFFD characters and the common Hangul syllables in text; bytes that
// are no UTF-8 are passed over.
std::pair<std::size_t, std::size_t> Count(std::string_view text) {
    std::size_t replacements = 0;
    std::size_t common = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = Utf8CharLength(text.substr(i));
        if (len == 3) {
            const auto byte = [&](std::size_t k) {
                return static_cast<unsigned char>(text[i + k]);
            };
            const std::uint32_t value =
                (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
            replacements += value == 0xFFFD;
            common +=
                value >= 0xAC00 && value < 0xAC00 + 11172 && CommonSyllables()[value - 0xAC00];
        }
        i += std::max<std::size_t>(len, 1);  // a byte that starts no character
    }
    return {replacements, common};
}

// Every line end made LF, and one LF after a last line that has none.
std::string OneLfPerLine(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    if (!out.empty() && out.back() != '\n') {
        out += '\n';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    const std::string text = DecodeText(bytes);
    Require(text.find('\0') == std::string::npos);
    Require(IsUtf8(text));

    const std::string_view before_zero = bytes.substr(0, bytes.find('\0'));
    if (before_zero.substr(0, 3) == "\xEF\xBB\xBF") {
        Require(text == ReferenceUtf8(before_zero.substr(3)));
    } else if (before_zero.find("\xA2\xE8") == std::string_view::npos) {
        // glibc reports the byte after the unassigned pair A2 E8 as the bad
        // one; elsewhere the reader must decode exactly as iconv does. The
        // reading with fewer bad runs wins, then the one with more common
        // syllables, then code page 949. A U+FFFD in the bytes themselves is
        // no bad run.
        const std::string as_utf8 = ReferenceUtf8(before_zero);
        const std::string as_cp949 = testing::ReferenceCp949(before_zero);
        const auto [utf8_replacements, utf8_common] = Count(as_utf8);
        const auto [cp949_bad, cp949_common] = Count(as_cp949);
        const std::size_t utf8_bad = utf8_replacements - Count(before_zero).first;
        const bool utf8 = utf8_bad != cp949_bad ? utf8_bad < cp949_bad : utf8_common > cp949_common;
        Require(text == (utf8 ? as_utf8 : as_cp949));
    }

    const StringList lines = SplitLines(text);
    std::string joined;
    for (const auto& line : lines) {
        Require(line.find_first_of("\r\n") == std::string::npos);
        joined += line;
        joined += '\n';
    }
    Require(joined == OneLfPerLine(text));

    static fuzz::FuzzFile file;
    const std::string& path = file.Write(bytes);
    Require(ReadTextLines(path) == lines);
    const TextFileLines one_at_a_time(path);
    Require(one_at_a_time.size() == lines.size());
    if (!lines.empty()) {
        // Each line costs a scan up to it: the first, the last and one between.
        for (const std::size_t i : {std::size_t{0}, lines.size() - 1, size % lines.size()}) {
            Require(one_at_a_time[i] == lines[i]);
        }
    }
    const std::size_t wanted = size % 7;
    const StringList first = ReadTextLines(path, wanted);
    Require(first.size() == std::min(wanted, lines.size()));
    for (std::size_t i = 0; i < first.size(); ++i) {
        Require(first[i] == lines[i]);
    }
    return 0;
}
