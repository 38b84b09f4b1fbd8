/*
 * Checks the text helpers with tables of input and expected result: splitting, padding, clock
 * formatting, number parsing and replacement. Each loop adds the case's name or text to the
 * failure message, since the line number alone would not tell which row failed. The formatters are
 * expected to write out-of-range fields as they are, while the parsers reject bad input by
 * returning no value.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include "core/errors.h"

namespace gameclock {
namespace {

struct SplitCase {
    const char* name;
    std::string_view text;
    std::string_view separator;
    StringList fields;
};

// A separator closes the field before it, and a new field follows only if text remains. So "a||"
// gives "a" and "", with nothing after the second bar, but empty text still gives one field. "aaa"
// split at "aa" matches at the start, leaving "" and "a".
TEST(SplitFields, Cases) {
    const SplitCase cases[] = {
        {"empty text gives one empty field", "", "|", {""}},
        {"lone separator gives one empty field", "|", "|", {""}},
        {"two separators give two empty fields", "||", "|", {"", ""}},
        {"leading separator", "|a", "|", {"", "a"}},
        {"empty middle field", "a||b", "|", {"a", "", "b"}},
        {"one trailing separator adds nothing", "a|b|", "|", {"a", "b"}},
        {"two trailing separators add one field", "a||", "|", {"a", ""}},
        {"no separator", "abc", "|", {"abc"}},
        {"multi-character matches never overlap", "aaa", "aa", {"", "a"}},
        {"schedule row",
         "000224|001647|130000|145959|미시|낮",
         "|",
         {"000224", "001647", "130000", "145959", "미시", "낮"}},
        {"alarm line",
         "1|7|20:00|20:30|6|천하표행|천하표행 가즈아~|",
         "|",
         {"1", "7", "20:00", "20:30", "6", "천하표행", "천하표행 가즈아~"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitFields(c.text, c.separator), c.fields) << c.name;
    }
}

// Two is a minimum width, not a limit: 123 keeps all its digits.
TEST(PadTwo, PadsOnlyBelowTen) {
    EXPECT_EQ(PadTwo(0), "00");
    EXPECT_EQ(PadTwo(9), "09");
    EXPECT_EQ(PadTwo(10), "10");
    EXPECT_EQ(PadTwo(45), "45");
    EXPECT_EQ(PadTwo(123), "123");
}

// The number is read as HHMMSS with its leading zeros lost, so 62624 splits into 6, 26 and 24, and
// 224 into 0, 2 and 24.
TEST(FormatClockValue, Fields) {
    EXPECT_EQ(FormatClockValue(224), "00:02:24");
    EXPECT_EQ(FormatClockValue(62624), "06:26:24");
    EXPECT_EQ(FormatClockValue(235959), "23:59:59");
    EXPECT_EQ(FormatClockValue(0), "00:00:00");
    EXPECT_EQ(FormatClockValue(126075), "12:60:75") << "fields are written without correction";
}

TEST(FormatClockFields, PadsAndJoins) {
    struct Case {
        // An initializer_list only points at its numbers. They live as long as the cases array
        // because they are written in its braces; a Case copied to outlive the array would point
        // at nothing.
        std::initializer_list<std::int32_t> fields;
        std::string_view text;
    };
    const Case cases[] = {
        {{14, 5}, "14:05"},
        {{0, 0, 0}, "00:00:00"},
        {{9, 7, 0}, "09:07:00"},
        {{23, 59, 59}, "23:59:59"},
        {{99, 99}, "99:99"},
        {{45, 36}, "45:36"},
        {{100, 5}, "100:05"},  // a field past two digits is written whole
        {{12, 60, 75}, "12:60:75"},
        {{-5, 3}, "0-5:03"},  // as PadTwo writes a negative field
        {{7}, "07"},
        {{}, ""},
        {{1, 2, 3, 4, 5, 6}, "01:02:03:04:05:06"},  // more fields than the quick buffer holds
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatClockFields(c.fields), c.text) << c.text;
    }
    // The last two digits are the minutes and the rest the hour: 2005 gives 20 and 05, and 5 gives
    // 0 and 5. 2460 is not carried over into 25:00.
    EXPECT_EQ(FormatClockHHMM(2005), "20:05");
    EXPECT_EQ(FormatClockHHMM(5), "00:05");
    EXPECT_EQ(FormatClockHHMM(2460), "24:60");
}

TEST(ParseDigits, OnlyDigitsWithinTheLimit) {
    struct Case {
        std::string_view text;
        // The limit itself is still accepted: 100000 passes with a limit of 100000, and 100001
        // does not.
        std::int64_t max;
        std::optional<std::int64_t> value;
    };
    // Held in 64 bits so that kInt32Max + 1 in the table does not overflow.
    constexpr std::int64_t kInt32Max = 2147483647;
    const Case cases[] = {
        {"0", kInt32Max, 0},
        {"007", kInt32Max, 7},
        {"2147483647", kInt32Max, kInt32Max},
        {"2147483648", kInt32Max, std::nullopt},
        {"2147483648", kInt32Max + 1, kInt32Max + 1},
        {"00000000000000000000000042", kInt32Max, 42},  // many zeros never overflow
        {"99999999999999999999", kInt32Max, std::nullopt},
        {"100000", 100000, 100000},
        {"100001", 100000, std::nullopt},
        {"9", 9, 9},
        {"10", 9, std::nullopt},
        {"", kInt32Max, std::nullopt},
        {" 7", kInt32Max, std::nullopt},
        {"7 ", kInt32Max, std::nullopt},
        {"+7", kInt32Max, std::nullopt},
        {"-7", kInt32Max, std::nullopt},
        {"1x", kInt32Max, std::nullopt},
        {"1:2", kInt32Max, std::nullopt},
        {"\xEF\xBC\x91", kInt32Max, std::nullopt},  // a full-width 1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDigits(c.text, c.max), c.value) << '"' << c.text << "\" up to " << c.max;
    }
    // Called without a limit, so this relies on the default one, and a break here stops the build
    // instead of failing a test.
    static_assert(ParseDigits("235959") == 235959, "usable at compile time");
}

// Looser than ParseDigits at the front, where blanks and one sign are accepted, but a trailing
// blank still makes the text invalid.
TEST(ParseInt32, PlatformConversion) {
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> value;
    };
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int,
    // even with a minus in front.
    const Case cases[] = {
        {"7", 7},
        {"  7", 7},
        {"\t7", 7},
        {"-5", -5},
        {"+5", 5},
        {"0005", 5},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"7 ", std::nullopt},
        {"2147483648", std::nullopt},
        {"-", std::nullopt},
        {"1x", std::nullopt},
        {"20:3x", std::nullopt},
        {"- 5", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        // The quotes make empty text and stray blanks visible in the message.
        EXPECT_EQ(ParseInt32(c.text), c.value) << '"' << c.text << '"';
    }
}

// Looks at the shape alone and ignores the size. For "99999999999999999999" it says true while
// ParseInt32 gives no value, and the two answers together mean a number out of range.
TEST(HasInt32Form, TellsNumbersOutOfRangeFromNoNumbers) {
    for (const std::string_view number : {"7", " -0", "+2147483648", "99999999999999999999"}) {
        EXPECT_TRUE(HasInt32Form(number)) << '"' << number << '"';
    }
    for (const std::string_view other : {"", " ", "-", "7 ", "1x", "- 5", "9,999"}) {
        EXPECT_FALSE(HasInt32Form(other)) << '"' << other << '"';
    }
}

// The search goes on behind each match and does not look at the result again: "////" holds two
// matches, and "///" one, with the last slash left over.
TEST(ReplaceAll, ReplacesEveryOccurrenceLeftToRight) {
    EXPECT_EQ(ReplaceAll("a//b////c", "//", "\r"), "a\rb\r\rc");
    EXPECT_EQ(ReplaceAll("미시(13:00)", ":00", ""), "미시(13)");
    EXPECT_EQ(ReplaceAll("a/b", "//", ""), "a/b");
    EXPECT_EQ(ReplaceAll("///", "//", ""), "/");
}

}  // namespace
}  // namespace gameclock
