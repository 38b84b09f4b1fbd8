/*
 * Checks text decoding and line splitting in two stages. Tables of byte strings go straight to
 * DecodeText and SplitLines, with no file involved. The fixture tests then write bytes into a
 * temporary directory and read them back through ReadTextLines and TextFileLines, using SplitLines
 * as the measure for both. The last tests cover the positions noted for undecodable bytes, the
 * errors for paths that cannot be read, and FileExists.
 */
#include "core/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "tests/core/ostesting.h"

namespace gameclock {
namespace {

namespace fs = std::filesystem;

TEST(DecodeText, Cases) {
    struct Case {
        const char* name;
        // Holds a std::string so that a case can contain a zero byte. Such cases pass the length,
        // as in std::string("ab\0cd", 5), because a plain literal would be cut at the zero.
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"code page 949", "\xB9\xCC\xBD\xC3", "미시"},
        {"code page 949 beside ASCII", "a\xC7\xD1z", "a한z"},
        // Code page 949 that is also valid UTF-8 ("ġŲ", "ûõ  å"): the
        // reading with more Hangul syllables wins.
        {"code page 949 alarm list that is valid UTF-8",
         "no|kind|start|end|weekday|title|message|\r\n"
         "1|7|00:00|23:59|0|\xC4\xA1\xC5\xB2|\xC3\xBC\xC5\xA9|\r\n",
         "no|kind|start|end|weekday|title|message|\r\n1|7|00:00|23:59|0|치킨|체크|\r\n"},
        {"code page 949 quiz line that is valid UTF-8", "\xC3\xBB\xC3\xB5 // \xC3\xA5",
         "청천 // 책"},
        {"UTF-8 stays UTF-8", "미시|낮", "미시|낮"},
        // Valid in both: code page 949 reads "誘몄떆" and "臾몃떟", a hanja
        // and rare syllables, which do not count.
        {"UTF-8 word 미시 that is also valid code page 949", "미시", "미시"},
        {"UTF-8 word 문답 that is also valid code page 949", "문답", "문답"},
        {"UTF-8 Korean lines",
         "번호|종류|시작|끝|요일|제목|내용|\n1|7|20:00|20:30|6|천하표행|서두르세요|\n",
         "번호|종류|시작|끝|요일|제목|내용|\n1|7|20:00|20:30|6|천하표행|서두르세요|\n"},
        {"UTF-8 byte-order mark dropped", "\xEF\xBB\xBF미시", "미시"},
        {"byte-order mark means UTF-8 even where code page 949 reads more Hangul",
         "\xEF\xBB\xBF\xC3\xBB\xC3\xB5", "ûõ"},
        {"byte-order mark before bad UTF-8", "\xEF\xBB\xBF\xC7\xD1", "\uFFFD\uFFFD"},
        {"byte-order mark alone", "\xEF\xBB\xBF", ""},
        {"ASCII only", "1|7|20:00|20:30|0|a b|c//d|\r\n", "1|7|20:00|20:30|0|a b|c//d|\r\n"},
        {"ASCII header over code page 949 lines",
         "no|title\r\n1|\xC3\xB5\xC7\xCF\xC7\xA5\xC7\xE0\r\n2|\xC7\xCF\xBF\xEE\xB0\xCB",
         "no|title\r\n1|천하표행\r\n2|하운검"},
        {"code page 949 and UTF-8 lines: fewer bad bytes as code page 949",
         "\xC7\xD1\xB1\xDB\n\xEA\xB0\x80\n", "한글\n媛\uFFFD\n"},
        {"UTF-8 with one stray byte stays UTF-8", "하운검협록\xFF\n천하표행",
         "하운검협록\uFFFD\n천하표행"},
        {"cut UTF-8 character at the end is one U+FFFD", "가나\xEB\x8B", "가나\uFFFD"},
        {"text ends at a zero byte", std::string("ab\0cd", 5), "ab"},
        {"zero byte first", std::string("\0ab", 3), ""},
        {"cut lead byte at the end", "\xB9\xCC\xB9", "미\xEF\xBF\xBD"},
        {"bad trail byte keeps the line end", "\xB9\n\xC7\xD1", "\xEF\xBF\xBD\n한"},
        {"lone high byte", "\xFF", "\xEF\xBF\xBD"},
        {"empty", "", ""},
    };
    // EXPECT_EQ does not stop the loop, so one run reports every failing case, each by its name.
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeText(c.bytes), c.text) << c.name;
    }
}

// A line end closes a line instead of separating two: "a\n" is one line and "\n" is one empty
// line. CR LF counts as a single end, while LF CR counts as two, so "a\n\rb" has an empty line in
// the middle.
TEST(SplitLines, EveryLineEnd) {
    struct Case {
        const char* name;
        std::string_view text;
        StringList lines;
    };
    const Case cases[] = {
        {"empty text has no lines", "", {}},
        {"one line without end", "a", {"a"}},
        {"final LF adds nothing", "a\n", {"a"}},
        {"final CR LF adds nothing", "a\r\n", {"a"}},
        {"final CR adds nothing", "a\r", {"a"}},
        {"CR LF", "a\r\nb", {"a", "b"}},
        {"LF", "a\nb", {"a", "b"}},
        {"CR alone", "a\rb", {"a", "b"}},
        {"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"empty middle line counts", "a\n\nb", {"a", "", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"lone line end is one empty line", "\n", {""}},
        {"two line ends are two empty lines", "\r\n\r\n", {"", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.name;
    }
}

class TextFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time in separate
        // processes out of each other's directory.
        dir_ = fs::temp_directory_path() /
               ("gameclock-textfile-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    // Removes the directory with everything in it, so tests need not delete their own files.
    // GoogleTest also calls this after a failed ASSERT in the test body.
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& bytes) {
        auto path = (dir_ / name).string();
        // The temporary stream is closed at the end of this statement, so the bytes are written
        // out before the path is returned. Binary mode keeps Windows from turning LF into CR LF,
        // which would change the line ends under test. An existing file of the same name is
        // overwritten.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path dir_;
};

TEST_F(TextFileTest, ReadsCodePage949Lines) {
    const auto path = Write("list.txt", "head\r\n\xB9\xCC\xBD\xC3|\xB3\xB7\r\n\r\nlast");
    EXPECT_EQ(ReadTextLines(path), (StringList{"head", "미시|낮", "", "last"}));
}

TEST_F(TextFileTest, StopsAtZeroByte) {
    // The length 7 counts the zero byte and the three characters after it. "b" has no line end
    // before the zero, yet still counts as a line.
    const auto path = Write("zero.txt", std::string("a\nb\0c\nd", 7));
    EXPECT_EQ(ReadTextLines(path), (StringList{"a", "b"}));
}

// Every reader of a file splits it where SplitLines does: the whole read, the
// first lines, the lines one by one.
TEST_F(TextFileTest, EveryReaderSplitsAlike) {
    const std::string texts[] = {
        "",       "a",      "a\n", "a\r\n",    "a\r",      "a\r\nb",  "a\rb\nc\r\nd",
        "a\n\nb", "a\n\rb", "\n",  "\r\n\r\n", "\r\r\n\n", "x\r\ny\r"};
    int file = 0;
    for (const std::string& text : texts) {
        const std::string path = Write("lines" + std::to_string(file++) + ".txt", text);
        const StringList lines = SplitLines(text);
        EXPECT_EQ(ReadTextLines(path), lines) << text;
        const TextFileLines one_by_one(path);
        // Fatal on a mismatch, because the loop below indexes both lists up to lines.size().
        ASSERT_EQ(one_by_one.size(), lines.size()) << text;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            EXPECT_EQ(one_by_one[n], lines[n]) << text << " line " << n;
        }
        // Runs from no lines at all to one more than the text has. For "a\r\nb", with two lines,
        // the limits are 0, 1, 2 and 3, and the last two must both give the whole list.
        for (std::size_t first = 0; first <= lines.size() + 1; ++first) {
            const StringList wanted(
                lines.begin(),
                lines.begin() + static_cast<std::ptrdiff_t>(std::min(first, lines.size())));
            EXPECT_EQ(ReadTextLines(path, first, kMaxTextFileBytes), wanted)
                << text << " first " << first;
        }
    }
}

// Where `gameclock check` says a byte run is no character, or a zero byte
// ended the text: the lines counted as the readers split them.
TEST_F(TextFileTest, NotesPlaceWhatTheyFindOnItsLine) {
    struct Case {
        const char* name;
        std::string bytes;
        // Each position is a line and a place in that line, both counted from 1. The place counts
        // decoded characters, not bytes: in the first case the third line is C7 D1 FF, where the
        // first two bytes form one character, so the bad byte is at {3, 2}. A byte-order mark
        // takes up no place.
        std::vector<TextPosition> undecodable;
        std::optional<std::size_t> zero_byte_line;
    };
    const Case cases[] = {
        {"after CR LF, LF and CR",
         "\xB9\xCC\r\n\xFF\n\xC7\xD1\xFF\r\xFF",
         {{2, 1}, {3, 2}, {4, 1}},
         std::nullopt},
        {"cut lead byte before a line end", "\xB9\xCC\xB9\r\n\xB9", {{1, 2}, {2, 1}}, std::nullopt},
        {"UTF-8 cut before a line end",
         "\xEF\xBB\xBF\xEA\xB0\n\xEA\xB0\x80\xFF",
         {{1, 1}, {2, 2}},
         std::nullopt},
        {"empty lines count", "\n\r\n\r\xFF", {{4, 1}}, std::nullopt},
        {"zero byte on the third line", std::string("a\r\nb\rc\0d\n", 9), {}, 3},
        {"zero byte right after a CR LF", std::string("a\r\n\0", 4), {}, 2},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that no findings carry over from the one before.
        TextFileNotes notes;
        ReadTextLines(Write("notes.txt", c.bytes), kMaxTextFileLines, kMaxTextFileBytes, notes);
        EXPECT_EQ(notes.undecodable, c.undecodable) << c.name;
        EXPECT_EQ(notes.undecodable_count, c.undecodable.size()) << c.name;
        EXPECT_EQ(notes.zero_byte_line, c.zero_byte_line) << c.name;
    }
}

TEST_F(TextFileTest, ErrorsNameTheFile) {
    const auto missing = (dir_ / "missing.txt").string();
    // One byte over the limit, the smallest size that must be refused.
    const std::string big_path = Write("big.txt", std::string(kMaxTextFileBytes + 1, 'x'));
    std::vector<std::string> paths = {missing, dir_.string(), big_path};
#ifdef _WIN32
    // Held by another program that shares it with nobody.
    paths.push_back(Write("held.txt", "a\n"));
    // Stays in scope until the test ends, and so through the loop that tries to read the file.
    const testing::UnreadableFile held(paths.back());
#else
    const auto fifo = (dir_ / "fifo.txt").string();
    // Fatal on failure: without the FIFO the path would merely be missing, and the loop would pass
    // without testing a FIFO. Mode 0600 lets the owner read it, so permissions are not what makes
    // the read fail.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    paths.push_back(fifo);
#endif
    for (const auto& path : paths) {
        // Each path must end in a FileError. A read that succeeds is recorded as a failure and the
        // loop goes on, while an exception of an unrelated type is not caught here.
        try {
            ReadTextLines(path);  // a FIFO without writer must not block here
            ADD_FAILURE() << path << " was read";
        } catch (const FileError& e) {
            EXPECT_EQ(e.Path(), path);
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST_F(TextFileTest, FileExists) {
    // An empty file counts as existing.
    EXPECT_TRUE(FileExists(Write("here.txt", "")));
    EXPECT_FALSE(FileExists((dir_ / "gone.txt").string()));
}

}  // namespace
}  // namespace gameclock
