#include "textfile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "errors.h"
#include "os.h"

namespace gameclock {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// What stands at the start of some bytes read as UTF-8: a character of
// `len` bytes, or, when `valid` is false, `len` bytes that are no character
// and become one U+FFFD: the longest start of a character they hold, at
// least one byte. Strict UTF-8: no overlong forms, no surrogates, nothing
// above U+10FFFF.
struct Utf8Step {
    std::size_t len = 1;
    bool valid = false;
};

Utf8Step NextUtf8(std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    if (c < 0x80) {
        return {1, true};
    }
    std::size_t len = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0)
            lo = 0xA0;
        if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0)
            lo = 0x90;
        if (c == 0xF4)
            hi = 0x8F;
    } else {
        return {1, false};
    }
    for (std::size_t k = 1; k < len; ++k) {
        if (k >= s.size()) {
            return {k, false};  // cut at the end
        }
        const auto b = static_cast<unsigned char>(s[k]);
        if (k == 1 ? (b < lo || b > hi) : !IsContinuation(b)) {
            return {k, false};
        }
    }
    return {len, true};
}

constexpr int kHangulSyllables = 11172;  // U+AC00 to U+D7A3

// The index of the Hangul syllable that the UTF-8 bytes of one character
// make, [0, kHangulSyllables), or -1 for any other character.
int HangulSyllableIndex(const char* utf8, std::size_t len) {
    if (len != 3) {
        return -1;
    }
    const auto b0 = static_cast<unsigned char>(utf8[0]);
    const auto b1 = static_cast<unsigned char>(utf8[1]);
    const auto b2 = static_cast<unsigned char>(utf8[2]);
    const int value = (b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
    return value >= 0xAC00 && value < 0xAC00 + kHangulSyllables ? value - 0xAC00 : -1;
}

std::string DecodeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t good = 0;  // start of the run of characters not yet copied
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const Utf8Step step = NextUtf8(bytes.substr(i));
        if (!step.valid) {
            out.append(bytes.substr(good, i - good));
            out.append(kReplacement);
            good = i + step.len;
        }
        i += step.len;
    }
    out.append(bytes.substr(good));
    return out;
}

// kCp949Single, kCp949Pair, kCommonSyllableBits: made from iconv's CP949 by
// cp949tablegen.
#include "cp949table.inc"

constexpr std::uint16_t kNoCharacter = 0xFFFF;

// One character of code page 949: its code point and whether it is one of the
// 2,350 common Hangul syllables.
struct Cp949Char {
    char16_t code = 0;
    bool common_hangul = false;
};

bool IsCommonSyllable(int index) {
    return (kCommonSyllableBits[static_cast<std::size_t>(index) / 8] >> (index % 8) & 1) != 0;
}

void AppendUtf8(std::string& out, char16_t code) {
    const auto c = static_cast<unsigned>(code);
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | c >> 6));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | c >> 12));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Reads `bytes` as code page 949, calling `on_char` with each character and,
// for each byte that starts no character, with nullopt. Each byte costs one
// look-up in a table, whatever the input; an invalid or cut sequence costs
// only its first byte, so a bad trail byte that is plain ASCII (a line end,
// say) is kept.
template <typename OnChar>
void WalkCp949(std::string_view bytes, OnChar on_char) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::uint16_t code = kCp949Single[b];
        std::size_t used = 1;
        bool common_hangul = false;
        if (code == kNoCharacter && b >= 0x80 && i + 1 < bytes.size()) {
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            code = kCp949Pair[static_cast<std::size_t>(b - 0x80) * 256 + trail];
            used = 2;
            // Code page 949 writes the common syllables in its first Hangul
            // block, leads B0 to C8; the other 8,822 come from its extension.
            common_hangul = b >= 0xB0 && b <= 0xC8 && trail >= 0xA1 && trail <= 0xFE &&
                            code >= 0xAC00 && code < 0xAC00 + kHangulSyllables;
        }
        if (code == kNoCharacter) {
            on_char(std::optional<Cp949Char>());
            ++i;
            continue;
        }
        on_char(std::optional<Cp949Char>(Cp949Char{static_cast<char16_t>(code), common_hangul}));
        i += used;
    }
}

std::string DecodeCp949(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 3 / 2 + 16);
    WalkCp949(bytes, [&out](const std::optional<Cp949Char>& c) {
        if (!c) {
            out.append(kReplacement);
        } else {
            AppendUtf8(out, c->code);
        }
    });
    return out;
}

// How well some bytes read in one encoding: the byte runs that are no
// character (each one U+FFFD) and the common Hangul syllables.
struct Tally {
    std::size_t bad = 0;
    std::size_t common_hangul = 0;
};

Tally TallyCp949(std::string_view bytes) {
    Tally tally;
    WalkCp949(bytes, [&tally](const std::optional<Cp949Char>& c) {
        if (!c) {
            ++tally.bad;
        } else if (c->common_hangul) {
            ++tally.common_hangul;
        }
    });
    return tally;
}

Tally TallyUtf8(std::string_view bytes) {
    Tally tally;
    while (!bytes.empty()) {
        if (static_cast<unsigned char>(bytes[0]) < 0x80) {
            bytes.remove_prefix(1);
            continue;
        }
        const Utf8Step step = NextUtf8(bytes);
        if (!step.valid) {
            ++tally.bad;
        } else if (const int syllable = HangulSyllableIndex(bytes.data(), step.len);
                   syllable >= 0 && IsCommonSyllable(syllable)) {
            ++tally.common_hangul;
        }
        bytes.remove_prefix(step.len);
    }
    return tally;
}

// Whether a read stopped at a zero byte, and the file's size when it is a
// regular file.
struct ZeroByteStop {
    bool found = false;
    std::optional<std::size_t> file_size;
};

// Reads the bytes up to the first zero byte, at most `max_bytes` (a whole
// number of MiB) of them; tells in `stop`, when given, whether a zero byte
// ended them.
std::string ReadFileBytes(const std::string& path, std::size_t max_bytes = kMaxTextFileBytes,
                          ZeroByteStop* stop = nullptr) {
    os::InputFile file(path);
    if (!file.IsOpen()) {
        throw FileError(path, "cannot be opened: " + os::ErrorText(file.Error()));
    }
    const auto type = file.Type();
    if (!type) {
        throw FileError(path, "cannot be read: " + os::ErrorText(file.Error()));
    }
    if (*type == os::FileType::kDirectory) {
        throw FileError(path, "is a directory, not a text file");
    }
    if (*type == os::FileType::kStream) {
        throw FileError(path, "is not a regular file");
    }
    if (stop != nullptr && *type == os::FileType::kRegular) {
        stop->file_size = static_cast<std::size_t>(file.Size());
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), max_bytes + 1)));
    std::array<char, 65536> chunk{};
    for (;;) {
        const auto got = file.Read(chunk.data(), chunk.size());
        if (!got) {
            throw FileError(path, "cannot be read: " + os::ErrorText(file.Error()));
        }
        if (*got == 0) {
            break;
        }
        const std::string_view piece(chunk.data(), *got);
        const auto zero = piece.find('\0');
        bytes.append(piece.substr(0, zero));
        if (bytes.size() > max_bytes) {
            throw FileError(path, "is larger than " +
                                      std::to_string(max_bytes / (std::size_t{1024} * 1024)) +
                                      " MiB; it is not read");
        }
        if (zero != std::string_view::npos) {
            if (stop != nullptr) {
                stop->found = true;
            }
            break;
        }
    }
    return bytes;
}

// A file's text bytes and the encoding they are read in.
struct EncodedText {
    std::string_view bytes;  // without a byte-order mark
    bool utf8 = false;
};

// The encoding of a file's bytes (up to its first zero byte). A byte-order
// mark means UTF-8. Otherwise the encoding in which fewer byte runs are no
// character wins, so a file valid in only one encoding is read in that one.
// Bytes valid in both (345 of the 2,350 common syllables in code page 949 are
// also valid UTF-8, and short UTF-8 texts are often valid code page 949) are
// read in the encoding that yields more of the common Hangul syllables, and
// in code page 949, the files' own format, on a tie. Only the common ones
// count: UTF-8 read as code page 949 yields mostly rare syllables from its
// extension, which with all syllables counted made one UTF-8 word in ten
// read as code page 949.
EncodedText ChooseEncoding(std::string_view bytes) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (bytes.substr(0, kBom.size()) == kBom) {
        return {bytes.substr(kBom.size()), true};
    }
    const Tally utf8 = TallyUtf8(bytes);
    const Tally cp949 = TallyCp949(bytes);
    const bool as_utf8 =
        utf8.bad != cp949.bad ? utf8.bad < cp949.bad : utf8.common_hangul > cp949.common_hangul;
    return {bytes, as_utf8};
}

// `bytes` decoded as UTF-8 or as code page 949.
std::string DecodeAs(std::string_view bytes, bool utf8) {
    return utf8 ? DecodeUtf8(bytes) : DecodeCp949(bytes);
}

// The one line-end rule of the text files: a line ends at CR LF, at LF or at
// CR. Where the line that starts at `start` of `text` ends, and where the
// next one starts; `ended` is false for a last line without a line end. In
// neither encoding is a CR or LF byte part of a longer character, so the rule
// holds for the bytes and the decoded text alike.
struct LineSpan {
    std::size_t end = 0;
    std::size_t next = 0;
    bool ended = false;
};

LineSpan LineFrom(std::string_view text, std::size_t start) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
        return {text.size(), text.size(), false};
    }
    return {end, end + (text.substr(end, 2) == "\r\n" ? 2 : 1), true};
}

// Calls `on_line` with each line of `text`, without its line end: a last line
// without a line end counts, a line end at the very end adds no empty line.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine on_line) {
    for (std::size_t start = 0; start < text.size();) {
        const LineSpan line = LineFrom(text, start);
        on_line(text.substr(start, line.end - start));
        start = line.next;
    }
}

// The bytes of the first `max_lines` lines, each with its line end. Cutting
// before decoding is sound: see LineFrom.
std::string_view FirstLines(std::string_view bytes, std::size_t max_lines) {
    std::size_t start = 0;
    for (std::size_t n = 0; n < max_lines && start < bytes.size(); ++n) {
        start = LineFrom(bytes, start).next;
    }
    return bytes.substr(0, start);
}

// The number of lines SplitLines makes of `text`.
std::size_t CountLines(std::string_view text) {
    std::size_t lines = 0;
    ForEachLine(text, [&lines](std::string_view /*line*/) { ++lines; });
    return lines;
}

// Notes the byte runs of `bytes` that are no character when read as UTF-8 or
// as code page 949, at their line and column (each character or run one
// column). Line by line: no character spans a line end (see LineFrom).
void NoteUndecodable(std::string_view bytes, bool utf8, TextFileNotes& notes) {
    std::size_t line_number = 0;
    ForEachLine(bytes, [&](std::string_view line) {
        ++line_number;
        std::size_t column = 1;
        const auto bad = [&] {
            if (notes.undecodable.size() < kMaxNotedPositions) {
                notes.undecodable.push_back({line_number, column});
            }
            ++notes.undecodable_count;
        };
        if (!utf8) {
            WalkCp949(line, [&](const std::optional<Cp949Char>& c) {
                if (!c) {
                    bad();
                }
                ++column;
            });
            return;
        }
        while (!line.empty()) {
            const Utf8Step step =
                static_cast<unsigned char>(line[0]) < 0x80 ? Utf8Step{1, true} : NextUtf8(line);
            if (!step.valid) {
                bad();
            }
            ++column;
            line.remove_prefix(step.len);
        }
    });
}

// The line (from 1) that the end of `bytes` stands on.
std::size_t LineAtEnd(std::string_view bytes) {
    std::size_t line = 1;
    for (std::size_t start = 0; start < bytes.size();) {
        const LineSpan span = LineFrom(bytes, start);
        line += span.ended ? 1 : 0;
        start = span.next;
    }
    return line;
}

}  // namespace

std::string DecodeText(std::string_view bytes) {
    const EncodedText text = ChooseEncoding(bytes.substr(0, bytes.find('\0')));
    return DecodeAs(text.bytes, text.utf8);
}

StringList SplitLines(std::string_view text) {
    StringList lines;
    lines.reserve(CountLines(text));
    ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

StringList ReadTextLines(const std::string& path) {
    const std::string text = DecodeText(ReadFileBytes(path));
    if (CountLines(text) > kMaxTextFileLines) {
        throw FileError(
            path, "has more than " + std::to_string(kMaxTextFileLines) + " lines; it is not read");
    }
    return SplitLines(text);
}

StringList ReadTextLines(const std::string& path, std::size_t max_lines, std::size_t max_bytes) {
    const std::string bytes = ReadFileBytes(path, max_bytes);
    // The encoding is chosen on the whole file, but only the wanted lines are
    // decoded and split.
    const EncodedText text = ChooseEncoding(bytes);
    return SplitLines(DecodeAs(FirstLines(text.bytes, max_lines), text.utf8));
}

StringList ReadTextLines(const std::string& path, std::size_t max_lines, std::size_t max_bytes,
                         TextFileNotes& notes) {
    ZeroByteStop stop;
    const std::string bytes = ReadFileBytes(path, max_bytes, &stop);
    const EncodedText text = ChooseEncoding(bytes);
    notes = TextFileNotes{};
    notes.utf8 = text.utf8;
    if (stop.found) {
        notes.zero_byte_line = LineAtEnd(bytes);
        if (stop.file_size && *stop.file_size > bytes.size()) {
            notes.ignored_bytes = *stop.file_size - bytes.size();
        }
    }
    NoteUndecodable(text.bytes, text.utf8, notes);
    return SplitLines(DecodeAs(FirstLines(text.bytes, max_lines), text.utf8));
}

TextFileLines::TextFileLines(const std::string& path) : bytes_(ReadFileBytes(path)) {
    const EncodedText text = ChooseEncoding(bytes_);
    utf8_ = text.utf8;
    bytes_.erase(0, bytes_.size() - text.bytes.size());
    // The line ends are the same bytes before and after decoding (LineFrom).
    count_ = CountLines(bytes_);
}

std::string TextFileLines::operator[](std::size_t n) const {
    const std::string_view bytes = bytes_;
    std::size_t start = 0;
    for (std::size_t line = 0; line < n; ++line) {
        if (start >= bytes.size()) {
            return {};
        }
        start = LineFrom(bytes, start).next;
    }
    return DecodeAs(bytes.substr(start, LineFrom(bytes, start).end - start), utf8_);
}

bool FileExists(const std::string& path) {
    return os::Exists(path);
}

}  // namespace gameclock
