#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text.h"

/// Reading the users' hand-written text files (alarm list, quiz file).
namespace gameclock {

/// Largest text the reader takes from one file; a longer read is an error.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{16} * 1024 * 1024;

/// Most lines the reader takes from one file; a file with more is an error.
/// Every line is a string of its own, so without this bound 16 MiB of bare
/// line ends would become half a gigabyte of empty strings and seconds of work.
inline constexpr std::size_t kMaxTextFileLines = 1u << 20;

/// Decodes file bytes, in UTF-8 or code page 949, to UTF-8. The text ends at
/// the first zero byte. A leading UTF-8 byte-order mark means UTF-8 (the mark
/// is dropped). Otherwise the bytes are read in the encoding in which fewer
/// byte runs are no character; on a tie (bytes valid in both), in the one
/// that yields more of the 2,350 common Hangul syllables (those of KS X 1001),
/// and in code page 949 when that ties too.
/// Every byte run that is no character in the chosen encoding becomes U+FFFD.
/// Each byte is looked at a bounded number of times.
std::string DecodeText(std::string_view bytes);

/// Splits text into lines at CR LF, LF or CR. A last line without a line end
/// counts, a line end at the very end adds no empty line, and empty lines in the
/// middle count. An empty text has no lines.
StringList SplitLines(std::string_view text);

/// Reads the file at `path` into lines (DecodeText, then SplitLines).
/// Throws FileError naming the file when it cannot be opened, is a directory,
/// a FIFO or socket, holds more than kMaxTextFileBytes before a zero byte or
/// more than kMaxTextFileLines lines. Never blocks on a FIFO.
StringList ReadTextLines(const std::string& path);

/// The first `max_lines` lines of the file at `path`, the same as the first
/// lines ReadTextLines(path) gives; the lines after them are neither decoded
/// nor split nor counted, so a reader that needs a few lines of a huge file
/// pays little more than the read. Throws FileError as ReadTextLines does,
/// except for the number of lines, and with `max_bytes` (a whole number of
/// MiB, at most kMaxTextFileBytes) as the size limit.
StringList ReadTextLines(const std::string& path, std::size_t max_lines,
                         std::size_t max_bytes = kMaxTextFileBytes);

/// A place in a text file: line and column counted from 1, the column in
/// characters as the text reads.
struct TextPosition {
    std::size_t line = 0;
    std::size_t column = 0;
    friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

/// What a read left out of a file's text or could not decode, for a reader
/// that tells the user (`gameclock check`).
struct TextFileNotes {
    /// The line where a zero byte ended the text, if one did.
    std::optional<std::size_t> zero_byte_line;
    /// The bytes from the zero byte to the end of the file, zero byte
    /// included; unknown for a file that is no regular file (a device).
    std::optional<std::size_t> ignored_bytes;
    /// Whether the text was read as UTF-8 (else as code page 949).
    bool utf8 = false;
    /// The first kMaxNotedPositions byte runs that are no character in that
    /// encoding (each shows as U+FFFD), in file order...
    std::vector<TextPosition> undecodable;
    /// ...and how many there are in all.
    std::size_t undecodable_count = 0;
};

/// Most undecodable places TextFileNotes lists.
inline constexpr std::size_t kMaxNotedPositions = 10;

/// ReadTextLines(path, max_lines, max_bytes), and what the read left out or
/// could not decode in `notes` (over the whole text, not only its first
/// `max_lines` lines).
StringList ReadTextLines(const std::string& path, std::size_t max_lines, std::size_t max_bytes,
                         TextFileNotes& notes);

/// The lines of a text file, each decoded only when asked for: for a reader
/// that wants one line of a file that may hold a million (the quiz pick). The
/// lines are those of ReadTextLines, without its limit on their number, since
/// they are not held apart.
class TextFileLines {
  public:
    /// Reads the file at `path`. Throws FileError as ReadTextLines does,
    /// except for the number of lines.
    explicit TextFileLines(const std::string& path);

    /// The number of lines: ReadTextLines(path).size().
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    /// Line `n`, [0, size()): ReadTextLines(path)[n]. Scans the file up to it.
    std::string operator[](std::size_t n) const;

  private:
    std::string bytes_;  // up to the first zero byte, without a byte-order mark
    bool utf8_ = false;
    std::size_t count_ = 0;
};

/// True when something exists at `path` (a file, a directory, a device...).
bool FileExists(const std::string& path);

}  // namespace gameclock
