/*
 * Runs QuizStrip against a real file in a temporary folder and checks it through a view that only
 * records what it is told. A test writes, deletes or blocks the file, then drives the strip by a
 * direct pick, a user request, a mode toggle or a tick whose time is an HHMMSS number.
 * PickQuizLine hands its result or exception straight back, while ShowNextQuestion and OnSecond
 * pass the line, width and errors on to the view. Quiz mode and the strip's visibility are checked
 * separately, since they can disagree.
 */
#include "core/quiz.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "alarmtesting.h"
#include "core/errors.h"
#include "quiztesting.h"

namespace gameclock {
namespace {

using namespace gameclock::testing;

class QuizTest : public ::testing::Test {
  protected:
    void WriteQuiz(const std::string& bytes) { folder_.Write("lunexa.quiz", bytes); }
    // remove_all takes away a file or a folder and accepts a path that does not exist, so this
    // works after WriteQuiz, after MakeQuizUnreadable and on a fresh fixture.
    void RemoveQuiz() { std::filesystem::remove_all(folder_.Path("lunexa.quiz")); }
    /// A folder in place of the file: it exists but cannot be read.
    void MakeQuizUnreadable() {
        RemoveQuiz();
        std::filesystem::create_directory(folder_.Path("lunexa.quiz"));
    }
    /// Window creation, then its showing.
    void CreateAndShow() {
        // The pick comes first because it settles the mode that ShowStripForMode then applies to
        // the strip.
        strip_.ShowNextQuestion();
        strip_.ShowStripForMode();
    }

    TempFolder folder_;
    RecordingQuizView view_;
    // Must stay below folder_ and view_: members are built in order of declaration, and this
    // initializer uses both.
    QuizStrip strip_{view_, kStudyWindowWidths, folder_.Path("lunexa.quiz")};
};

// The two rules meet at a label of 285, where 285 + 40 is exactly 325. One pixel more gives 326,
// and anything narrower stays at the minimum.
TEST(FitQuizWidth, LabelPlusFortyAtLeast325) {
    const std::map<int, int> cases = {
        {0, 325},   {200, 325}, {284, 325},  {285, 325},
        {286, 326}, {487, 527}, {3000, 3040}};  // wider than any screen: no cap
    for (const auto& [label, width] : cases) {
        EXPECT_EQ(FitQuizWidth(label, kStudyWindowWidths), width) << "label " << label;
    }
}

TEST_F(QuizTest, PickShowsTheEntryWithEveryDoubleSlashRemoved) {
    struct Case {
        const char* name;
        std::string line;
        std::string shown;
    };
    const Case cases[] = {
        {"blanks around the marker stay", "문답공부문제 // 답", "문답공부문제  답"},
        {"several markers", "a//b//c//", "abc"},
        {"single slash stays", "1/2 // 반", "1/2  반"},
        {"three slashes leave one", "a///b", "a/b"},
        {"only the marker", "//", ""},
        {"four slashes", "////", ""},
        {"an empty line", "", ""},
        {"no marker", "그대로", "그대로"},
    };
    // The file holds a single line, so the random draw has one possible result. The added CR LF
    // also shows that the line end is not part of the returned text. For "a///b" the first two
    // slashes are removed as a pair and the third is left alone.
    for (const Case& c : cases) {
        WriteQuiz(c.line + "\r\n");
        EXPECT_EQ(strip_.PickQuizLine(), c.shown) << c.name;
        EXPECT_TRUE(strip_.QuizMode()) << c.name;
    }
}

TEST_F(QuizTest, CodePage949FileIsDecoded) {
    // 0xB9 cannot begin a UTF-8 sequence, so these bytes read as text only if the strip falls back
    // to the Korean code page.
    WriteQuiz("\xB9\xAE\xC1\xA6//\xB4\xE4");  // 문제//답, no line end
    EXPECT_EQ(strip_.PickQuizLine(), "문제답");
}

TEST_F(QuizTest, MissingFileTurnsQuizModeOffHidesTheStripAndReportsNothing) {
    WriteQuiz("q // a\n");
    strip_.ShowNextQuestion();
    ASSERT_TRUE(strip_.QuizMode());
    RemoveQuiz();
    // Set by hand so that the false checked below can only come from the pick itself.
    view_.visible = true;
    EXPECT_EQ(strip_.PickQuizLine(), "");
    EXPECT_FALSE(strip_.QuizMode());
    EXPECT_FALSE(view_.visible);

    // A request without the file still updates the view: the empty caption measures 0 px, and 0 +
    // 40 is raised to 325.
    strip_.ShowNextQuestion();
    EXPECT_EQ(view_.caption, "");
    EXPECT_EQ(view_.width, 325);
    EXPECT_TRUE(view_.errors.empty());
}

TEST_F(QuizTest, CreationWithoutTheFile) {
    // The view starts visible, 610 wide and with a design caption, so every value checked on it
    // below must have been set by the strip.
    CreateAndShow();
    EXPECT_FALSE(strip_.QuizMode());
    EXPECT_FALSE(view_.visible);
    EXPECT_EQ(view_.caption, "");
    EXPECT_EQ(view_.width, 325);
}

// An existing file without lines differs from a missing one: both give an empty caption, but only
// the missing file ends quiz mode.
TEST_F(QuizTest, EmptyFileShowsAnEmptyStripKeepsQuizModeAndNeverReports) {
    WriteQuiz("");
    CreateAndShow();
    EXPECT_TRUE(strip_.QuizMode());
    EXPECT_TRUE(view_.visible);
    EXPECT_EQ(view_.caption, "");
    EXPECT_EQ(view_.width, 325);
    for (std::int32_t t = 120000; t <= 120500; t += 100) {  // five minutes of refreshes
        strip_.OnSecond(t);
    }
    strip_.ShowNextQuestion();
    // One caption at creation, six from the ticks 120000 to 120500 with both ends included, and
    // one from the last request: 1 + 6 + 1 = 8.
    EXPECT_EQ(view_.captions, 8);
    EXPECT_TRUE(strip_.QuizMode());
    EXPECT_TRUE(view_.errors.empty());
}

TEST_F(QuizTest, FileIsReadAnewAtEveryPick) {
    WriteQuiz("하나\n");
    EXPECT_EQ(strip_.PickQuizLine(), "하나");
    WriteQuiz("둘 // 2\n");
    EXPECT_EQ(strip_.PickQuizLine(), "둘  2");
    WriteQuiz("\n");
    EXPECT_EQ(strip_.PickQuizLine(), "");
    RemoveQuiz();
    EXPECT_EQ(strip_.PickQuizLine(), "");
    // An empty line and a missing file both return "", so the mode is what tells the last two
    // picks apart.
    EXPECT_FALSE(strip_.QuizMode());
}

TEST_F(QuizTest, WidthFollowsTheLine) {
    const std::string long_line(100, 'x');  // 800 px
    WriteQuiz(long_line + "\n");
    strip_.ShowNextQuestion();
    EXPECT_EQ(view_.width, 840);
    WriteQuiz("short\n");  // 40 px
    strip_.ShowNextQuestion();
    // 40 + 40 is only 80, so the minimum applies. The width shrinks again after a long line
    // instead of keeping the widest value.
    EXPECT_EQ(view_.width, 325);
}

TEST_F(QuizTest, UnreadableFileKeepsLineAndWidthAndLeavesQuizModeOn) {
    WriteQuiz("before\n");
    CreateAndShow();
    strip_.ToggleQuizMode();  // clock mode, so that the pick is seen to set QuizMode
    ASSERT_FALSE(strip_.QuizMode());
    MakeQuizUnreadable();
    // The mode is switched on even though the pick throws, so a caller that catches FileError
    // finds the strip in quiz mode.
    EXPECT_THROW(strip_.PickQuizLine(), FileError);
    EXPECT_TRUE(strip_.QuizMode());

    view_.errors.clear();
    // Unlike PickQuizLine, this call does not let the exception out: the failure reaches the view
    // as one message, and the old caption stays.
    strip_.ShowNextQuestion();
    EXPECT_EQ(view_.caption, "before");
    EXPECT_EQ(view_.width, 325);
    ASSERT_EQ(view_.errors.size(), 1U);
    EXPECT_NE(view_.errors[0].find("lunexa.quiz"), std::string::npos) << view_.errors[0];
}

// The programs look for "./lunexa.quiz"; the message names the file by its
// absolute path all the same.
TEST_F(QuizTest, MessagesNameTheAbsolutePath) {
    MakeQuizUnreadable();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder_.Path(""));
    QuizStrip strip(view_, kStudyWindowWidths, FileSearch(std::string(kQuizPath)));
    strip.ShowNextQuestion();
    // The working directory belongs to the whole process, so it is put back before the ASSERT
    // below, which would leave the test early on failure.
    std::filesystem::current_path(previous);
    ASSERT_EQ(view_.errors.size(), 1U);
    const std::string absolute =
        std::filesystem::path(folder_.Path("lunexa.quiz")).lexically_normal().string();
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with the path.
    EXPECT_EQ(view_.errors[0].rfind(absolute + ": ", 0), 0U) << view_.errors[0];
#ifdef _WIN32
    EXPECT_EQ(AbsolutePath("C:/a/./b/../c"), "C:\\a\\c");
#else
    EXPECT_EQ(AbsolutePath("/a/./b/../c"), "/a/c");
#endif
}

TEST_F(QuizTest, UnreadableFileIsReportedOnceByTheMinuteRefresh) {
    WriteQuiz("q\n");
    CreateAndShow();
    MakeQuizUnreadable();
    // Eleven ticks on second 00, each failing in the same way, yet only the first one is reported.
    for (std::int32_t t = 100000; t <= 101000; t += 100) {
        strip_.OnSecond(t);
    }
    EXPECT_EQ(view_.errors.size(), 1U);
    strip_.ShowNextQuestion();  // asked for by the user: told again
    EXPECT_EQ(view_.errors.size(), 2U);
    strip_.OnSecond(101100);
    EXPECT_EQ(view_.errors.size(), 2U);

    // The folder standing in for the file must go before a file of that name can be written.
    RemoveQuiz();
    WriteQuiz("back\n");
    strip_.OnSecond(101200);
    EXPECT_EQ(view_.caption, "back");
    MakeQuizUnreadable();
    strip_.OnSecond(101300);  // a new failure after a good pick is news
    EXPECT_EQ(view_.errors.size(), 3U);
}

TEST_F(QuizTest, EachPickReseedsAndDrawsUniformly) {
    std::string lines;
    for (int i = 0; i < 10; ++i) {
        lines += "line " + std::to_string(i) + "\n";
    }
    WriteQuiz(lines);

    std::uint64_t seed = 0;
    int seeds_taken = 0;
    // The lambda refers to locals of this test while strip_ belongs to the fixture and outlives
    // them, so the source is replaced further down before they go out of scope.
    strip_.SetSeedSource([&] {
        ++seeds_taken;
        return seed++;
    });
    std::map<std::string, int> counts;
    const int picks = 5000;
    // The seeds run from 0 to 4999 on each run, so the counts do not vary by chance. For a fair
    // draw the standard deviation is about 21, which puts the limits of 400 and 600 more than four
    // deviations from 500.
    for (int i = 0; i < picks; ++i) {
        ++counts[strip_.PickQuizLine()];
    }
    EXPECT_EQ(seeds_taken, picks);
    ASSERT_EQ(counts.size(), 10U);
    for (const auto& [line, n] : counts) {
        EXPECT_GT(n, 400) << line;  // 500 expected for each
        EXPECT_LT(n, 600) << line;
    }

    // The same seed gives the same line: the seed is all the pick depends on.
    strip_.SetSeedSource([] { return 12345U; });
    const std::string first = strip_.PickQuizLine();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(strip_.PickQuizLine(), first);
    }
}

TEST_F(QuizTest, RefreshOnlyOnSecondZeroWhileInQuizMode) {
    WriteQuiz("a\nb\nc\n");
    CreateAndShow();
    const int after_create = view_.captions;
    std::vector<std::int32_t> refreshed;
    for (std::int32_t t : {120958, 120959, 121000, 121001, 121059, 121100, 121100, 121159}) {
        // Refreshes are told by the caption count and not by the text, because a new draw from
        // three lines may well give the same line again.
        const int before = view_.captions;
        strip_.OnSecond(t);
        if (view_.captions != before) {
            refreshed.push_back(t);
        }
    }
    // Two ticks on one second 00 replace the line twice.
    EXPECT_EQ(refreshed, (std::vector<std::int32_t>{121000, 121100, 121100}));
    EXPECT_EQ(view_.captions, after_create + 3);

    strip_.ToggleQuizMode();  // clock mode: no refresh at all
    strip_.OnSecond(121200);
    strip_.OnSecond(0);
    EXPECT_EQ(view_.captions, after_create + 3);
    strip_.ToggleQuizMode();
    strip_.OnSecond(0);  // midnight is a second 00 too
    EXPECT_EQ(view_.captions, after_create + 4);
}

// A pick sets only the mode, whereas ToggleQuizMode flips the mode and makes the strip's
// visibility follow it. That is why a pick in clock mode leaves the two in disagreement until the
// next toggle.
TEST_F(QuizTest, PickInClockModeTurnsQuizModeOnButLeavesTheStripHidden) {
    WriteQuiz("q // a\n");
    CreateAndShow();
    EXPECT_TRUE(view_.visible);
    strip_.ToggleQuizMode();
    EXPECT_FALSE(strip_.QuizMode());
    EXPECT_FALSE(view_.visible);

    strip_.ShowNextQuestion();  // "다른문제보기" in clock mode
    EXPECT_TRUE(strip_.QuizMode());
    EXPECT_FALSE(view_.visible);
    const int before = view_.captions;
    strip_.OnSecond(130000);  // the hidden line is replaced every minute
    EXPECT_EQ(view_.captions, before + 1);

    strip_.ToggleQuizMode();  // turns quiz mode off again; the strip stays hidden
    EXPECT_FALSE(strip_.QuizMode());
    EXPECT_FALSE(view_.visible);
    strip_.ToggleQuizMode();  // a second one shows it
    EXPECT_TRUE(strip_.QuizMode());
    EXPECT_TRUE(view_.visible);
}

TEST_F(QuizTest, QuizModeOnWithoutTheFileShowsTheOldLineUntilTheNextPick) {
    WriteQuiz("old line\n");
    CreateAndShow();
    strip_.ToggleQuizMode();
    RemoveQuiz();
    // Toggling does not look at the file, so the mode comes on and the last caption is shown
    // although the file is gone.
    strip_.ToggleQuizMode();
    EXPECT_TRUE(strip_.QuizMode());
    EXPECT_TRUE(view_.visible);
    EXPECT_EQ(view_.caption, "old line");

    strip_.OnSecond(130059);  // not second 00
    EXPECT_TRUE(view_.visible);
    strip_.OnSecond(130100);
    EXPECT_FALSE(strip_.QuizMode());
    EXPECT_FALSE(view_.visible);
    EXPECT_EQ(view_.caption, "");
    EXPECT_EQ(view_.width, 325);
    EXPECT_TRUE(view_.errors.empty());
}

TEST_F(QuizTest, DeletedFileEndsQuizModeAtSecondZeroAndItsReturnDoesNotRestoreIt) {
    WriteQuiz("q\n");
    CreateAndShow();
    RemoveQuiz();
    strip_.OnSecond(90030);
    EXPECT_TRUE(strip_.QuizMode());
    strip_.OnSecond(90100);
    EXPECT_FALSE(strip_.QuizMode());
    EXPECT_FALSE(view_.visible);

    WriteQuiz("q\n");
    // Outside quiz mode a tick picks nothing, so the returned file goes unnoticed here even on
    // second 00.
    strip_.OnSecond(90200);
    EXPECT_FALSE(strip_.QuizMode());
    EXPECT_FALSE(view_.visible);
    EXPECT_EQ(view_.caption, "");
}

}  // namespace
}  // namespace gameclock
