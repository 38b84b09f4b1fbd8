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

TEST(PadTwo, PadsOnlyBelowTen) {
    EXPECT_EQ(PadTwo(0), "00");
    EXPECT_EQ(PadTwo(9), "09");
    EXPECT_EQ(PadTwo(10), "10");
    EXPECT_EQ(PadTwo(45), "45");
    EXPECT_EQ(PadTwo(123), "123");
}

TEST(FormatClockValue, Fields) {
    EXPECT_EQ(FormatClockValue(224), "00:02:24");
    EXPECT_EQ(FormatClockValue(62624), "06:26:24");
    EXPECT_EQ(FormatClockValue(235959), "23:59:59");
    EXPECT_EQ(FormatClockValue(0), "00:00:00");
    EXPECT_EQ(FormatClockValue(126075), "12:60:75") << "fields are written without correction";
}

TEST(ParseInt32, PlatformConversion) {
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> value;
    };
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
        EXPECT_EQ(ParseInt32(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ReplaceAll, ReplacesEveryOccurrenceLeftToRight) {
    EXPECT_EQ(ReplaceAll("a//b////c", "//", "\r"), "a\rb\r\rc");
    EXPECT_EQ(ReplaceAll("미시(13:00)", ":00", ""), "미시(13)");
    EXPECT_EQ(ReplaceAll("a/b", "//", ""), "a/b");
    EXPECT_EQ(ReplaceAll("///", "//", ""), "/");
}

}  // namespace
}  // namespace gameclock
