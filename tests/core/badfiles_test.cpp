// Bad alarm lists through the reader, the loader and the clock tick: every
// case ends in a defined outcome with a short message naming the file, never
// a hang, a crash or unbounded memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "alarmtesting.h"
#include "badfiles.h"
#include "core/alarms.h"
#include "core/errors.h"
#include "core/quiz.h"
#include "core/text.h"
#include "core/textfile.h"
#include "core/tick.h"
#ifndef _WIN32
#include "cp949reference.h"  // iconv: the C library's on Linux; MinGW has none
#endif
#include "quiztesting.h"
#include "tests/core/ostesting.h"

namespace gameclock {
namespace {

namespace fs = std::filesystem;
using namespace gameclock::testing;

/// Slots from 1 up to the first of kind kEndOfList.
int LoadedAlarms(const AlarmTable& table) {
    int n = 0;
    while (n < kAlarmSlots && table[n + 1].kind != AlarmKind::kEndOfList) {
        ++n;
    }
    return n;
}

class BadFilesTest : public BadAlarmListsTest {};

TEST_F(BadFilesTest, LoaderOutcomes) {
    Watchdog watchdog(60);
    for (const BadFile& c : lists_->Cases()) {
        SCOPED_TRACE(c.name);
        AlarmTable table;
        try {
            LoadAlarmList(table, c.path);
            EXPECT_TRUE(c.outcome == BadOutcome::kLoads || c.outcome == BadOutcome::kNoAlarms ||
                        c.outcome == BadOutcome::kAnyOf);
            if (c.outcome == BadOutcome::kLoads) {
                EXPECT_EQ(LoadedAlarms(table), c.alarms);
            } else if (c.outcome == BadOutcome::kNoAlarms) {
                EXPECT_EQ(table, AlarmTable{});
            }
        } catch (const AlarmLoadError& e) {
            EXPECT_TRUE(c.outcome == BadOutcome::kBadLine || c.outcome == BadOutcome::kAnyOf)
                << e.what();
            EXPECT_EQ(e.File(), c.path);
            EXPECT_LT(std::string(e.what()).size(), kShortMessage);
            if (c.outcome == BadOutcome::kBadLine) {
                EXPECT_EQ(e.Line(), c.line);
                EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            }
        } catch (const FileError& e) {
            EXPECT_EQ(c.outcome, BadOutcome::kUnreadable) << e.what();
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_EQ(std::string(e.what()).rfind(c.path + ": ", 0), 0u);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST_F(BadFilesTest, LoadedTextsAsDecoded) {
    AlarmTable table;
    LoadAlarmList(table, lists_->Case("not code page 949").path);
    EXPECT_EQ(table[1].title, "\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(table[1].message, "\uFFFD");
    for (const char* name : {"UTF-8 without byte-order mark", "UTF-8 with byte-order mark"}) {
        LoadAlarmList(table, lists_->Case(name).path);
        EXPECT_EQ(table[1].title, "현실시간") << name;
    }
}

/// The tick of a window whose alarm list is the bad file: it starts at 20:00:00
/// on a Saturday and runs three ticks.
struct TickRun {
    std::vector<std::string> errors;
    std::size_t popups = 0;
    bool started = false;
};

class ErrorView : public SilentClockView {
  public:
    void ShowAlarmError(const std::string& message) override { errors.push_back(message); }
    std::vector<std::string> errors;
};

TickRun RunTicks(const std::string& path, int ticks = 3) {
    FakeClock clock(Saturday(20, 0, 0));
    ErrorView view;
    RecordingNotifier notifier(clock);
    ClockTick tick(clock, view, notifier, path);
    for (int i = 0; i < ticks; ++i) {
        tick.Run();
        clock.Advance(1);
    }
    return {view.errors, notifier.shown.size(), tick.AlarmsStarted()};
}

TEST_F(BadFilesTest, TickOutcomes) {
    Watchdog watchdog(60);
    for (const BadFile& c : lists_->Cases()) {
        SCOPED_TRACE(c.name);
        const TickRun run = RunTicks(c.path);
        switch (c.outcome) {
            case BadOutcome::kLoads:
                EXPECT_TRUE(run.errors.empty());
                EXPECT_EQ(run.popups, static_cast<std::size_t>(c.alarms));
                EXPECT_TRUE(run.started);
                break;
            case BadOutcome::kNoAlarms:
                EXPECT_TRUE(run.errors.empty());
                EXPECT_EQ(run.popups, 0u);
                EXPECT_TRUE(run.started);
                break;
            case BadOutcome::kUnreadable:
            case BadOutcome::kBadLine:
                // Reported once, retried every tick, no alarms meanwhile.
                ASSERT_EQ(run.errors.size(), 1u);
                EXPECT_EQ(run.errors[0].rfind(c.path, 0), 0u) << run.errors[0];
                EXPECT_NE(run.errors[0].find(c.reason), std::string::npos) << run.errors[0];
                EXPECT_LT(run.errors[0].size(), kShortMessage);
                EXPECT_EQ(run.popups, 0u);
                EXPECT_FALSE(run.started);
                break;
            case BadOutcome::kAnyOf:
                // Each tick reads other bytes, so each error may be news.
                EXPECT_LE(run.errors.size(), 3u);
                for (const auto& e : run.errors) {
                    EXPECT_EQ(e.rfind(c.path, 0), 0u) << e;
                    EXPECT_LT(e.size(), kShortMessage);
                }
                break;
        }
    }
}

TEST_F(BadFilesTest, HugeTitleAndMessageGiveASmallPopup) {
    FakeClock clock(Saturday(20, 0, 0));
    ErrorView view;
    RecordingNotifier notifier(clock);
    ClockTick tick(clock, view, notifier, lists_->Case("1 MB title and message").path);
    tick.Run();
    ASSERT_EQ(notifier.shown.size(), 1u);
    const AlarmPopup& popup = notifier.shown[0].popup;
    EXPECT_EQ(popup.title, std::string(kMaxPopupTextChars, 'x') + "… ");
    EXPECT_EQ(popup.text, std::string(kMaxPopupTextChars, 'x') + "…");
    // The table and the message as written keep the whole line.
    EXPECT_EQ(tick.Alarms().Table()[1].title.size(), 500'000u);
}

/// The quiz's defined behaviour on each bad file: an unreadable one is reported
/// once (not again at every minute), keeps the line and the width and leaves
/// quiz mode on; any other shows one of its lines, cut to a size a window can
/// have.
TEST_F(BadFilesTest, QuizOutcomes) {
    Watchdog watchdog(60);
    for (const BadFile& c : lists_->Cases()) {
        SCOPED_TRACE(c.name);
        RecordingQuizView view;
        QuizStrip strip(view, kStudyWindowWidths, c.path);
        strip.ShowNextQuestion();
        EXPECT_TRUE(strip.QuizMode());
        if (!c.quiz_error.empty()) {
            strip.OnSecond(200100);
            ASSERT_EQ(view.errors.size(), 1u);  // at creation, not again each minute
            EXPECT_EQ(view.errors[0].rfind(c.path + ": " + c.quiz_error, 0), 0u) << view.errors[0];
            EXPECT_EQ(view.caption, "design caption");
            EXPECT_EQ(view.width, 610);
            EXPECT_TRUE(strip.QuizMode());
        } else {
            EXPECT_TRUE(view.errors.empty());
            EXPECT_EQ(view.captions, 1);
            EXPECT_LE(view.caption.size(), 4 * kMaxQuizLineChars + 3);
            EXPECT_LE(view.width, static_cast<int>(8 * (4 * kMaxQuizLineChars + 3) + 40));
        }
    }
}

TEST(BadQuizFile, MegabyteLineIsCut) {
    TempFolder folder;
    RecordingQuizView view;
    QuizStrip strip(view, kStudyWindowWidths,
                    folder.Write("lunexa.quiz", std::string(1 << 20, 'q') + " // a\n"));
    strip.ShowNextQuestion();
    EXPECT_EQ(view.caption, std::string(kMaxQuizLineChars, 'q') + "…");
}

TEST(BadQuizFile, UnreadableFileNamesIt) {
    TempFolder folder;
    const auto path = folder.Write("lunexa.quiz", "q // a\n");
    const testing::UnreadableFile unreadable(path);
    const auto pick = [&]() -> std::string {
        RecordingQuizView view;
        QuizStrip strip(view, kStudyWindowWidths, path);
        strip.ShowNextQuestion();
        return (strip.QuizMode() ? "on " : "off ") + view.caption + " " +
               (view.errors.empty() ? std::string("no error") : view.errors[0]);
    };
    std::string why;
    const auto result = testing::RunWhereUnreadable(pick, why);
    if (!result) {
        GTEST_SKIP() << why;
    }
    EXPECT_EQ(*result, "on design caption " + path +
                           ": cannot be opened: " + testing::UnreadableFile::Reason());
}

TEST(ShortenText, CutsWholeCharacters) {
    EXPECT_EQ(ShortenText("abc", 3), "abc");
    EXPECT_EQ(ShortenText("abcd", 3), "abc…");
    EXPECT_EQ(ShortenText("현실시간", 2), "현실…");
    EXPECT_EQ(ShortenText("", 0), "");
    EXPECT_EQ(ShortenText("a", 0), "…");
}

TEST(SplitFields, StopsAfterMaxFields) {
    EXPECT_EQ(SplitFields("a|b|c|d", "|", 2), (StringList{"a", "b"}));
    EXPECT_EQ(SplitFields("a|b|", "|", 7), (StringList{"a", "b"}));
    EXPECT_EQ(SplitFields("a||", "|", 7), (StringList{"a", ""}));
    EXPECT_EQ(SplitFields(std::string(1 << 20, '|'), "|", 7).size(), 7u);
}

/// A reader of a file that tests whether it exists before it reads it: the
/// quiz strip or the clock tick with its alarm list. Between the test and the
/// read the file may go, or change.
class RacedReader {
  public:
    virtual ~RacedReader() = default;
    const std::string& Path() const { return path_; }
    /// A file of the reader's format whose one entry is "new", to rename over Path().
    virtual std::string WriteNew() = 0;
    /// Reads Path() once, `between` running after its existence test; the
    /// errors reported so far.
    virtual std::vector<std::string> Read(const std::function<void()>& between) = 0;
    /// What the reader shows of the new file's entry.
    virtual std::string Shown() const = 0;
    /// What it shows of it when it read the new file.
    virtual std::string NewShown() const = 0;
    /// After an error it keeps what it had.
    virtual void ExpectKeptAfterError() = 0;
    /// The next read finds no file: no error again, and the reader goes off.
    virtual void ExpectNextReadWithoutFile() = 0;

  protected:
    RacedReader(const std::string& name, const std::string& text)
        : path_(folder_.Write(name, text)) {}

    TempFolder folder_;
    const std::string path_;
};

class QuizReader : public RacedReader {
  public:
    QuizReader() : RacedReader("lunexa.quiz", "old // line\n") {}
    std::string WriteNew() override { return folder_.Write("new.quiz", "new // line\n"); }
    std::vector<std::string> Read(const std::function<void()>& between) override {
        strip_.SetFileExists([between](const std::string& path) {
            const bool exists = FileExists(path);
            between();
            return exists;
        });
        strip_.ShowNextQuestion();
        return view_.errors;
    }
    std::string Shown() const override { return view_.caption; }
    std::string NewShown() const override { return "new  line"; }
    void ExpectKeptAfterError() override {
        EXPECT_TRUE(strip_.QuizMode());
        EXPECT_EQ(view_.caption, "design caption");
    }
    void ExpectNextReadWithoutFile() override {
        // The next minute finds no file: quiz mode off, the strip hidden.
        strip_.SetFileExists({[](const std::string& path) { return FileExists(path); }});
        strip_.OnSecond(120000);
        EXPECT_EQ(view_.errors.size(), 1u);
        EXPECT_FALSE(strip_.QuizMode());
        EXPECT_FALSE(view_.visible);
        EXPECT_EQ(view_.caption, "");
        EXPECT_EQ(view_.width, kStudyWindowWidths.min_width);
    }

  private:
    RecordingQuizView view_;
    QuizStrip strip_{view_, kStudyWindowWidths, path_};
};

class AlarmListReader : public RacedReader {
  public:
    AlarmListReader() : RacedReader("lunexa.gogo", AlarmList({AllDayAlarm("old", "m")})) {}
    std::string WriteNew() override {
        return folder_.Write("new.gogo", AlarmList({AllDayAlarm("new", "m")}));
    }
    std::vector<std::string> Read(const std::function<void()>& between) override {
        tick_.Alarms().SetFileExists([this, between](const std::string& path) {
            const bool exists = FileExists(path);
            if (path == path_) {
                between();
            }
            return exists;
        });
        tick_.Run();
        return view_.errors;
    }
    std::string Shown() const override {
        std::string titles;
        for (const auto& shown : notifier_.shown) {
            titles += (titles.empty() ? "" : "|") + shown.popup.title;
        }
        return titles;
    }
    std::string NewShown() const override { return "new "; }
    void ExpectKeptAfterError() override { EXPECT_FALSE(tick_.AlarmsStarted()); }
    void ExpectNextReadWithoutFile() override {
        // The next tick finds no file: the alarms go off, as at a start without one.
        clock_.Advance(1);
        tick_.Run();
        EXPECT_EQ(view_.errors.size(), 1u);
        EXPECT_TRUE(tick_.AlarmsStarted());
        EXPECT_TRUE(tick_.Alarms().AlarmsOff());
        EXPECT_TRUE(notifier_.shown.empty());
    }

  private:
    FakeClock clock_{Saturday(20, 0, 0)};
    ErrorView view_;
    RecordingNotifier notifier_{clock_};
    ClockTick tick_{clock_, view_, notifier_, path_};
};

/// What happens to the file between the existence test and the read. What
/// cannot be read: a FIFO on POSIX; on Windows, which has none in its file
/// system, a file another program holds without sharing.
enum class Race { kDeleted, kReplaced, kReplacedByUnreadable };

struct RaceCase {
    const char* name;
    std::function<std::unique_ptr<RacedReader>()> reader;
    Race race;
};

class FileRaceTest : public ::testing::TestWithParam<RaceCase> {};

TEST_P(FileRaceTest, ReportsOnceOrReadsTheNewFile) {
    Watchdog watchdog(30);  // a FIFO opened for reading would wait for a writer
    const auto reader = GetParam().reader();
    const std::string path = reader->Path();
    std::function<void()> between;
#ifdef _WIN32
    std::optional<testing::UnreadableFile> held;
#endif
    switch (GetParam().race) {
        case Race::kDeleted:
            between = [&] { fs::remove(path); };
            break;
        case Race::kReplaced:
            // An editor saves by writing a new file and renaming it over the old one.
            between = [&] { fs::rename(reader->WriteNew(), path); };
            break;
        case Race::kReplacedByUnreadable:
            between = [&] {
                fs::remove(path);
#ifdef _WIN32
                std::ofstream(path, std::ios::binary) << "held";
                held.emplace(path);
#else
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
#endif
            };
            break;
    }
    const std::vector<std::string> errors = reader->Read(between);
    switch (GetParam().race) {
        case Race::kDeleted:
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], path + ": cannot be opened: " + testing::NoSuchFileReason());
            reader->ExpectKeptAfterError();
            reader->ExpectNextReadWithoutFile();
            break;
        case Race::kReplaced:
            EXPECT_TRUE(errors.empty());
            EXPECT_EQ(reader->Shown(), reader->NewShown());
            break;
        case Race::kReplacedByUnreadable:
            ASSERT_EQ(errors.size(), 1u);
#ifdef _WIN32
            EXPECT_EQ(errors[0], path + ": cannot be opened: " + testing::UnreadableFile::Reason());
#else
            EXPECT_EQ(errors[0], path + ": is not a regular file");
#endif
            break;
    }
}

#ifdef _WIN32
constexpr const char* kQuizUnreadable = "QuizReplacedByAHeldFile";
constexpr const char* kAlarmListUnreadable = "AlarmListReplacedByAHeldFile";
#else
constexpr const char* kQuizUnreadable = "QuizReplacedByAFifo";
constexpr const char* kAlarmListUnreadable = "AlarmListReplacedByAFifo";
#endif

std::unique_ptr<RacedReader> MakeQuizReader() {
    return std::make_unique<QuizReader>();
}
std::unique_ptr<RacedReader> MakeAlarmListReader() {
    return std::make_unique<AlarmListReader>();
}

INSTANTIATE_TEST_SUITE_P(
    QuizAndAlarmList, FileRaceTest,
    ::testing::Values(RaceCase{"QuizDeleted", MakeQuizReader, Race::kDeleted},
                      RaceCase{"QuizReplaced", MakeQuizReader, Race::kReplaced},
                      RaceCase{kQuizUnreadable, MakeQuizReader, Race::kReplacedByUnreadable},
                      RaceCase{"AlarmListDeleted", MakeAlarmListReader, Race::kDeleted},
                      RaceCase{"AlarmListReplaced", MakeAlarmListReader, Race::kReplaced},
                      RaceCase{kAlarmListUnreadable, MakeAlarmListReader,
                               Race::kReplacedByUnreadable}),
    [](const ::testing::TestParamInfo<RaceCase>& row) { return std::string(row.param.name); });

TEST(BadFilePermission, UnreadableListNamesTheFile) {
    TempFolder folder;
    const auto path = folder.Write("lunexa.gogo", AlarmList({AllDayAlarm()}));
    const testing::UnreadableFile unreadable(path);
    const auto load = [&]() -> std::string {
        const TickRun run = RunTicks(path, 2);
        return run.errors.size() == 1 && !run.started ? run.errors[0] : "no single error";
    };
    std::string why;
    const auto message = testing::RunWhereUnreadable(load, why);
    if (!message) {
        GTEST_SKIP() << why;
    }
    EXPECT_EQ(*message, path + ": cannot be opened: " + testing::UnreadableFile::Reason());
}

TEST(ReadTextLines, FirstLinesMatchTheWholeRead) {
    TempFolder folder;
    const std::string bytes =
        "a\r\nb\rc\n\nd\xB0\xA1\r\n\xFF"
        "e";
    const auto path = folder.Write("f", bytes);
    const StringList all = ReadTextLines(path);
    ASSERT_EQ(all.size(), 6u);
    for (std::size_t n = 0; n <= all.size() + 1; ++n) {
        const StringList first = ReadTextLines(path, n);
        const StringList expected(
            all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(n, all.size())));
        EXPECT_EQ(first, expected) << n;
    }
    // The encoding is that of the whole file: the first line alone would be
    // valid UTF-8, but the file is not.
    const auto mixed = folder.Write("g", "\xEA\xB0\x80\n\xB0\xA1");
    EXPECT_EQ(ReadTextLines(mixed, 1), StringList{ReadTextLines(mixed).front()});
}

TEST(TextFileLines, SameLinesAsTheWholeRead) {
    TempFolder folder;
    const std::string files[] = {
        "",
        "\xEF\xBB\xBF",
        "\xEF\xBB\xBF\xEF\xBB\xBF\n\xEF\xBB\xBFx",  // only the first mark is dropped
        "a\r\nb\rc\n\nd\r",
        "\xB0\xA1\r\n\xFF\n\xA2\xE8\n\xC7\xD1",  // code page 949
        "\xEA\xB0\x80\n\xEB\x8B\xB5",            // UTF-8
        std::string("a\nb\0c\nd", 7),
    };
    for (const auto& bytes : files) {
        const auto path = folder.Write("f", bytes);
        const StringList all = ReadTextLines(path);
        const TextFileLines lines(path);
        ASSERT_EQ(lines.size(), all.size()) << bytes;
        for (std::size_t n = 0; n < all.size(); ++n) {
            EXPECT_EQ(lines[n], all[n]) << bytes << " line " << n;
        }
    }
    // No limit on the number of lines: they are not held apart.
    const auto many = folder.Write("many", std::string(kMaxTextFileLines, '\n') + "last");
    const TextFileLines lines(many);
    EXPECT_EQ(lines.size(), kMaxTextFileLines + 1);
    EXPECT_EQ(lines[kMaxTextFileLines], "last");
}

TEST(ReadTextLines, TooManyLinesIsAnErrorNamingTheFile) {
    TempFolder folder;
    const auto at_limit = folder.Write("at", std::string(kMaxTextFileLines, '\n'));
    EXPECT_EQ(ReadTextLines(at_limit).size(), kMaxTextFileLines);
    const auto over = folder.Write("over", std::string(kMaxTextFileLines, '\n') + "x");
    try {
        ReadTextLines(over);
        ADD_FAILURE() << "read";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), over + ": has more than 1048576 lines; it is not read");
    }
    EXPECT_EQ(ReadTextLines(over, 2).size(), 2u);
}

#ifndef _WIN32
/// Where two decodings first differ, for a short failure message.
std::string FirstDifference(const std::string& bytes, const std::string& ours,
                            const std::string& reference) {
    if (ours == reference) {
        return {};
    }
    std::size_t at = 0;
    while (at < ours.size() && at < reference.size() && ours[at] == reference[at]) {
        ++at;
    }
    return "decodings of " + std::to_string(bytes.size()) + " bytes differ at output byte " +
           std::to_string(at);
}

// glibc swallows the unassigned pair A2 E8 and reports the byte after it as the
// bad one, which cost the old decoder the line end that followed.
TEST(DecodeText, UnassignedPairKeepsTheNextLineEnd) {
    EXPECT_EQ(DecodeText("a\xA2\xE8\nb\xFF"), "a\uFFFD\uFFFD\nb\uFFFD");
}

TEST(DecodeText, Cp949AgreesWithIconvOnEveryPair) {
    // Each pair, then a byte that is no character in either encoding (so
    // far more of the text is bad as UTF-8 and it is read as code page 949),
    // then a line end so pairs do not run together.
    std::string bytes;
    for (int lead = 0x80; lead < 0x100; ++lead) {
        for (int trail = 1; trail < 0x100; ++trail) {
            if (lead == 0xA2 && trail == 0xE8) {
                continue;  // see UnassignedPairKeepsTheNextLineEnd
            }
            bytes += static_cast<char>(lead);
            bytes += static_cast<char>(trail);
            bytes += "\xFF\n";
        }
    }
    EXPECT_EQ(FirstDifference(bytes, DecodeText(bytes), testing::ReferenceCp949(bytes)), "");
}

TEST(DecodeText, Cp949AgreesWithIconvOnRandomBytes) {
    std::mt19937 random(949);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(1024, '\0');
        for (auto& b : bytes) {
            // Mostly high bytes, where the pairs are; no zero byte.
            const auto r = random();
            b = static_cast<char>(r % 4 == 0 ? 1 + (r >> 8) % 0x7F : 0x80 + (r >> 8) % 0x80);
        }
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
            if (bytes[i] == '\xA2' && bytes[i + 1] == '\xE8') {
                bytes[i + 1] = 'x';
            }
        }
        bytes += '\xFF';
        ASSERT_EQ(FirstDifference(bytes, DecodeText(bytes), testing::ReferenceCp949(bytes)), "")
            << "round " << round;
    }
}
#endif

}  // namespace
}  // namespace gameclock
