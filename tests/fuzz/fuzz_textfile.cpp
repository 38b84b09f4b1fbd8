// The text reader: decoding (UTF-8 or code page 949), splitting into lines,
// and reading a file whole, only its first lines, or one line at a time. Besides crashes, it checks
// the decoding against plain iconv and the lines against a plain rule.
#include <cstdint>
#include <string>
#include <string_view>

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
    if (IsUtf8(before_zero)) {
        const bool bom = before_zero.substr(0, 3) == "\xEF\xBB\xBF";
        Require(text == before_zero.substr(bom ? 3 : 0));
    } else if (before_zero.find("\xA2\xE8") == std::string_view::npos) {
        // glibc reports the byte after the unassigned pair A2 E8 as the bad
        // one; elsewhere the reader must decode exactly as iconv does.
        Require(text == testing::ReferenceCp949(before_zero));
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
