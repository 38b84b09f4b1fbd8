/*
 * Checks the alarm list from its text to the popups: single lines are parsed into slots, whole
 * files fill a table, arming reloads the file and readies the slots, and a pass compares the slots
 * with the current times. The state that ties these together is each slot's last fired hour.
 * Loading an alarm keeps it, arming sets it to kArmed, firing stores the hour, and a pass in a
 * different hour arms the slot again. Clock, notifier and file lookup are replaced by fakes or
 * lambdas, so the pass tests need neither real time nor sound.
 */
#include "core/alarms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "alarmtesting.h"
#include "core/errors.h"
#include "core/text.h"

namespace gameclock {
namespace {

using namespace gameclock::testing;

// Builds a slot as it stands after arming, so a pass can fire it without any file or ArmAlarms
// call. The slot number is left at its default.
AlarmSlot Alarm(AlarmKind kind, std::int32_t start, std::int32_t end, std::int32_t weekday,
                std::string title = "t", std::string message = "m") {
    AlarmSlot a;
    a.kind = kind;
    a.start_time = start;
    a.end_time = end;
    a.weekday = weekday;
    a.title = std::move(title);
    a.message = std::move(message);
    a.last_fired_hour = kArmed;
    return a;
}

// ---------------------------------------------------------------- loading

TEST(LoadAlarmLine, FieldsAsWritten) {
    // A line is split at the bars and its parts are counted from 0: the line's own number, kind,
    // start, end, weekday, title, message. The leading number is not used; the example line begins
    // with 4 but loads as number 1, the slot passed in.
    struct Case {
        const char* name;
        const char* line;
        AlarmSlot slot;  // number 1, last fired hour kept at 5
    };
    // Supplies the two values that are the same in every case, the slot number 1 and the last
    // fired hour 5.
    const auto slot = [](std::int32_t kind, std::int32_t start, std::int32_t end,
                         std::int32_t weekday, std::string title, std::string message) {
        AlarmSlot a{1, AlarmKind{kind}, start, end, weekday, std::move(title), std::move(message),
                    5};
        return a;
    };
    // Times are read by dropping the colon and taking the rest as one number. So "8:05" becomes
    // 805, but "20:5" becomes 205, which is five past two and not five past eight in the evening.
    const Case cases[] = {
        {"example line",
         "4|7|00:00|23:59|0|현실시간 예제|알림팝업 목록에서 지우세요.////마우스 우클릭 메뉴|",
         slot(7, 0, 2359, 0, "현실시간 예제", "알림팝업 목록에서 지우세요.////마우스 우클릭 메뉴")},
        {"no closing bar", "4|7|20:00|20:30|6|a|b", slot(7, 2000, 2030, 6, "a", "b")},
        {"one-digit hour", "1|7|8:05|9:00|0|a|b|", slot(7, 805, 900, 0, "a", "b")},
        {"no colon", "1|7|2000|2030|0|a|b|", slot(7, 2000, 2030, 0, "a", "b")},
        {"one-digit minutes read as hours", "1|7|20:5|21:00|0|a|b|",
         slot(7, 205, 2100, 0, "a", "b")},
        {"leading blanks and sign", "1| 5|  +20:00| -1|  0|a|b|", slot(5, 2000, -1, 0, "a", "b")},
        {"title keeps its blanks", "1|6|0|1|0| a b |b|", slot(6, 0, 1, 0, " a b ", "b")},
        {"empty message closed by a second bar", "1|7|0|1|0|a||", slot(7, 0, 1, 0, "a", "")},
        {"message cut at a bar", "1|7|0|1|0|a|b|c|d", slot(7, 0, 1, 0, "a", "b")},
        {"negative kind loads", "1|-3|0|1|9|a|b|", slot(-3, 0, 1, 9, "a", "b")},
    };
    for (const auto& c : cases) {
        AlarmSlot a;
        // A value other than the default, so the comparison shows that loading a line leaves the
        // last fired hour alone.
        a.last_fired_hour = 5;
        LoadAlarmLine(a, 1, c.line, "lunexa.gogo");
        EXPECT_EQ(a, c.slot) << c.name;
    }
}

// An empty line is the exception to keeping the last fired hour: the 20 set here becomes kArmed.
// The kind becomes the end-of-list mark, and texts and times are cleared.
TEST(LoadAlarmLine, EmptyLineResetsAndArmsTheSlot) {
    AlarmSlot a = Alarm(AlarmKind::kRealTime, 2000, 2030, 6);
    a.last_fired_hour = 20;
    LoadAlarmLine(a, 4, "", "lunexa.gogo");
    EXPECT_EQ(a, (AlarmSlot{4, AlarmKind::kEndOfList, 0, 0, 0, "", "", kArmed}));
}

// Each error carries the field's index, the kind of problem and the field's text as written. A
// value is out of range only if it is a number at all, so 99999999999 is out of range while
// 99999999999x is not a number.
TEST(LoadAlarmLine, BadLinesNameLineFieldAndText) {
    using P = AlarmLoadError::Problem;
    struct Case {
        const char* name;
        const char* line;
        int field;
        P problem;
        const char* text;
    };
    // An empty message counts as present only when a bar closes it: "a||" loads with an empty
    // message, while "a|" at the end of the line reports field 6 as missing. The time 99999:999999
    // is too large once its colon is gone, yet the error quotes it with the colon.
    const Case cases[] = {
        {"bad minutes", "1|7|20:3x|21:00|0|a|b|", 2, P::kNotANumber, "20:3x"},
        {"trailing blank", "1|7 |20:00|21:00|0|a|b|", 1, P::kNotANumber, "7 "},
        {"empty number field", "1||20:00|21:00|0|a|b|", 1, P::kNotANumber, ""},
        {"bad end", "1|7|20:00|9pm|0|a|b|", 3, P::kNotANumber, "9pm"},
        {"bad weekday", "1|7|20:00|21:00|sat|a|b|", 4, P::kNotANumber, "sat"},
        {"beyond 32 bits", "1|7|20:00|21:00|2147483648|a|b|", 4, P::kOutOfRange, "2147483648"},
        {"eleven digits", "1|99999999999|20:00|21:00|0|a|b|", 1, P::kOutOfRange, "99999999999"},
        {"below 32 bits", "1|-2147483649|20:00|21:00|0|a|b|", 1, P::kOutOfRange, "-2147483649"},
        {"a time of eleven digits", "1|7|99999:999999|21:00|0|a|b|", 2, P::kOutOfRange,
         "99999:999999"},
        {"digits and a letter", "1|99999999999x|20:00|21:00|0|a|b|", 1, P::kNotANumber,
         "99999999999x"},
        {"blanks only", "   ", 1, P::kMissingField, ""},
        {"stops after the start", "1|7|20:00", 3, P::kMissingField, ""},
        {"message not closed", "1|7|20:00|21:00|0|a|", 6, P::kMissingField, ""},
        {"first bad field wins", "1|x|y", 1, P::kNotANumber, "x"},
    };
    // The slot has to come out of a failed load exactly as it went in, so its old values differ
    // from those in the bad lines.
    const AlarmSlot before = Alarm(AlarmKind::kGroupTime, 100, 200, 0, "old", "old");
    for (const auto& c : cases) {
        AlarmSlot a = before;
        try {
            LoadAlarmLine(a, 2, c.line, "lunexa.gogo");
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const AlarmLoadError& e) {
            EXPECT_EQ(e.File(), "lunexa.gogo") << c.name;
            EXPECT_EQ(e.Line(), 3) << c.name;  // slot 2 is the file's third line
            EXPECT_EQ(e.Field(), c.field) << c.name;
            EXPECT_EQ(e.FieldProblem(), c.problem) << c.name;
            EXPECT_EQ(e.Text(), c.text) << c.name;
        }
        EXPECT_EQ(a, before) << c.name;
    }
}

// The wording is checked through what(), which is also reachable through the base class Error. The
// file is named just as the caller passed it, with or without a folder.
TEST(LoadAlarmLine, Messages) {
    AlarmSlot a;
    try {
        LoadAlarmLine(a, 2, "1|7|20:3x|21:00|0|a|b|", "lunexa.gogo");
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     R"(lunexa.gogo, line 3, field 2 (start time): "20:3x" is not a number)");
    }
    try {
        LoadAlarmLine(a, 2, "1|7|20:00|21:00|2147483648|a|b|", "lunexa.gogo");
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "lunexa.gogo, line 3, field 4 (weekday): \"2147483648\" is out of "
                     "range (-2147483648 to 2147483647)");
    }
    try {
        LoadAlarmLine(a, 5, "1|7|20:00|21:00|0|a|", "/opt/hg/lunexa.gogo");
        FAIL();
    } catch (const AlarmLoadError& e) {
        EXPECT_STREQ(
            e.what(),
            "/opt/hg/lunexa.gogo, line 6, field 6 (message): missing (an alarm line needs 7 "
            "fields separated by \"|\")");
        EXPECT_EQ(e.FieldName(), "message");
    }
}

// GoogleTest makes a new fixture object for each test, so no test sees a file written by another.
class AlarmFileTest : public ::testing::Test {
  protected:
    TempFolder folder_;
};

// Slots are filled by position below the header, so the lines numbered 4, 5 and 6 land in slots 1,
// 2 and 3. The three lines end in CRLF, LF and nothing at all, and the two bytes C7 D1 must arrive
// as the UTF-8 text of one Korean syllable.
TEST_F(AlarmFileTest, ExampleFileFillsSlotsAndSkipsTheHeader) {
    // Header in code page 949 that would be a valid alarm line; a title in code page 949.
    const auto path = folder_.Write("lunexa.gogo",
                                    "1|7|00:00|23:59|0|\xC7\xD1|header|\r\n"
                                    "4|7|00:00|23:59|0|\xC7\xD1|m1|\r\n"
                                    "5|6|00:00|23:59|0|b|m2|\n"
                                    "6|5|00:00|23:59|0|c|m3|");
    AlarmTable table;
    LoadAlarmList(table, path);
    // The last fired hour is still 0 and not kArmed, because loading alone does not arm a slot.
    EXPECT_EQ(table[1], (AlarmSlot{1, AlarmKind::kRealTime, 0, 2359, 0, "한", "m1", 0}));
    EXPECT_EQ(table[2], (AlarmSlot{2, AlarmKind::kGroupTime, 0, 2359, 0, "b", "m2", 0}));
    EXPECT_EQ(table[3], (AlarmSlot{3, AlarmKind::kGameTime, 0, 2359, 0, "c", "m3", 0}));
    EXPECT_EQ(table[4], AlarmSlot{});
}

TEST_F(AlarmFileTest, HeaderOnlyOrEmptyFileLeavesTheTable) {
    AlarmTable table;
    table[1] = Alarm(AlarmKind::kRealTime, 1, 2, 0);
    const AlarmTable before = table;
    // The last of these would be a valid alarm, but as the first line of the file it is the header
    // and is skipped.
    for (const char* bytes : {"", "header only\r\n", "1|7|00:00|23:59|0|a|b|"}) {
        LoadAlarmList(table, folder_.Write("lunexa.gogo", bytes));
        EXPECT_EQ(table, before) << bytes;
    }
}

TEST_F(AlarmFileTest, FailureStopsAtTheLineAndKeepsEarlierSlots) {
    AlarmTable table;
    table[2] = Alarm(AlarmKind::kGroupTime, 100, 200, 0, "old", "old");
    table[3] = Alarm(AlarmKind::kGroupTime, 100, 200, 0, "old3", "old3");
    const auto path = folder_.Write("lunexa.gogo",
                                    AlarmList({"1|7|20:00|20:30|6|new|m|", "2|5|20:3x|21:00|0|x|y|",
                                               "3|7|01:00|02:00|0|never|read|"}));
    try {
        LoadAlarmList(table, path);
        FAIL();
    } catch (const AlarmLoadError& e) {
        EXPECT_EQ(e.File(), path);
        EXPECT_EQ(e.Line(), 3);
        EXPECT_EQ(e.Field(), 2);
    }
    EXPECT_EQ(table[1].title, "new");
    // The bad line's slot is not half overwritten.
    EXPECT_EQ(table[2], Alarm(AlarmKind::kGroupTime, 100, 200, 0, "old", "old"));
    EXPECT_EQ(table[3].title, "old3");
}

TEST_F(AlarmFileTest, UnreadableFileLeavesTheTable) {
    // A directory under the file's name exists but cannot be read as a list. Unlike removed read
    // permission, this also fails for a user with full rights.
    std::filesystem::create_directory(folder_.Path("lunexa.gogo"));
    AlarmTable table;
    table[1] = Alarm(AlarmKind::kRealTime, 1, 2, 0);
    const AlarmTable before = table;
    EXPECT_THROW(LoadAlarmList(table, folder_.Path("lunexa.gogo")), FileError);
    EXPECT_EQ(table, before);
}

TEST_F(AlarmFileTest, LinesAfterTheHundredthAreIgnored) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 100; ++i) {
        lines.push_back(std::to_string(i) + "|7|00:00|00:01|0|title " + std::to_string(i) + "|m|");
    }
    // Parsing this line would throw, since its start time is no number. That the load returns
    // normally shows that reading stops after slot 100.
    lines.emplace_back("101|7|not a number");
    lines.emplace_back("");
    lines.emplace_back("103|5|00:00|00:01|0|x|y|");
    AlarmTable table;
    LoadAlarmList(table, folder_.Write("lunexa.gogo", AlarmList(lines)));
    EXPECT_EQ(table[100].title, "title 100");
    EXPECT_EQ(table[100].number, 100);
}

// Exactly one slash joins folder and name, whether or not the folder already ends in one. An empty
// folder gives the bare name, which is relative to the working directory.
TEST(AlarmListPath, JoinsTheFolder) {
    EXPECT_EQ(AlarmListPath("/opt/hg/"), "/opt/hg/lunexa.gogo");
    EXPECT_EQ(AlarmListPath("/opt/hg"), "/opt/hg/lunexa.gogo");
    EXPECT_EQ(AlarmListPath(""), "lunexa.gogo");
}

TEST(AlarmSoundAvailable, NeedsBothFilesInTheirPlaces) {
    // The list as the program finds it, not in the working directory; either
    // file may come from the configuration folder.
    const ProgramFiles files(FileSearch({"/opt/hg/lunexa.gogo", "/cfg/lunexa.gogo"}),
                             FileSearch({"./lunexa00.wav", "/cfg/lunexa00.wav"}),
                             FileSearch("./lunexa.quiz"));
    struct Case {
        std::set<std::string> existing;
        bool available;
    };
    // Each file may be found at any of its own candidates, independently of the other. The third
    // case fails because ./lunexa.gogo is not among the places searched for the list, and the last
    // because the quiz file cannot stand in for the sound.
    const Case cases[] = {
        {{"./lunexa00.wav", "/opt/hg/lunexa.gogo"}, true},
        {{"/cfg/lunexa00.wav", "/cfg/lunexa.gogo"}, true},
        {{"./lunexa00.wav", "./lunexa.gogo"}, false},
        {{"./lunexa00.wav"}, false},
        {{"/cfg/lunexa.gogo", "./lunexa.quiz"}, false},
    };
    for (const Case& c : cases) {
        // Answers from the set in the case, so the disk is not touched.
        const auto exists = [&](const std::string& path) { return c.existing.count(path) > 0; };
        EXPECT_EQ(AlarmSoundAvailable(files, exists), c.available)
            << ::testing::PrintToString(c.existing);
    }
}

// ---------------------------------------------------------------- arming

class ArmingTest : public ::testing::Test {
  protected:
    // The order of these members matters: the notifier takes the clock, and the pass takes all
    // three, so each must be constructed before its users.
    FakeClock clock_{Saturday(20, 0, 0)};
    RecordingNotifier notifier_{clock_};
    TempFolder folder_;
    AlarmPass pass_{clock_, notifier_, folder_.Path("lunexa.gogo")};
};

TEST_F(ArmingTest, ArmsUpToAndIncludingTheFirstEmptySlot) {
    // Slot 2 has a negative kind and slot 4 has kind 0, with a real alarm behind it in slot 5 to
    // show where arming stops.
    folder_.Write("lunexa.gogo", AlarmList({"1|7|0|1|0|a|b|", "2|-1|0|1|0|a|b|", "3|7|0|1|0|a|b|",
                                            "4|0|0|1|0|a|b|", "5|7|0|1|0|a|b|"}));
    pass_.ArmAlarms();
    // The first arming filled the table. Marking the slots with 5 now makes visible which of them
    // the second arming touches, since reloading the same file keeps the mark.
    for (int slot = 1; slot <= 6; ++slot) {
        pass_.Table()[slot].last_fired_hour = 5;
    }
    pass_.ArmAlarms();
    // A negative kind does not stop the arming; only kind 0 does, and that
    // slot is armed too.
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_EQ(pass_.Table()[slot].last_fired_hour, kArmed) << slot;
    }
    EXPECT_EQ(pass_.Table()[5].last_fired_hour, 5);
    EXPECT_EQ(pass_.Table()[6].last_fired_hour, 5);
    EXPECT_FALSE(pass_.AlarmsOff());
}

// A shorter list does not remove the alarms it no longer mentions. Slots 2 and 3 keep their
// contents and are armed again, and slot 4, the first empty one, is the last to be armed.
TEST_F(ArmingTest, ReloadKeepsSlotsPastTheNewEndAndArmsThem) {
    folder_.Write("lunexa.gogo", AlarmList({"1|7|0|1|0|a|b|", "2|7|0|1|0|b|b|", "3|7|0|1|0|c|b|"}));
    pass_.ArmAlarms();
    for (int slot = 1; slot <= 3; ++slot) {
        pass_.Table()[slot].last_fired_hour = 20;
    }
    folder_.Write("lunexa.gogo", AlarmList({"1|5|0|1|0|new|b|"}));
    pass_.ArmAlarms();
    EXPECT_EQ(pass_.Table()[1].title, "new");
    EXPECT_EQ(pass_.Table()[2].title, "b");
    EXPECT_EQ(pass_.Table()[3].title, "c");
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_EQ(pass_.Table()[slot].last_fired_hour, kArmed) << slot;
    }
}

// The exception leaves ArmAlarms before any slot is armed, so slot 1 holds its new alarm with the
// hour still at 0. A bad line, unlike a missing file, does not switch the alarms off.
TEST_F(ArmingTest, FailedLoadArmsNothing) {
    folder_.Write("lunexa.gogo", AlarmList({"1|7|0|1|0|a|b|", "2|7|x|1|0|a|b|"}));
    EXPECT_THROW(pass_.ArmAlarms(), AlarmLoadError);
    EXPECT_EQ(pass_.Table()[1].kind, AlarmKind::kRealTime);
    EXPECT_EQ(pass_.Table()[1].last_fired_hour, 0);
    EXPECT_FALSE(pass_.AlarmsOff());
}

TEST_F(ArmingTest, MissingFileSilencesEveryPassForGood) {
    pass_.Table()[1] = Alarm(AlarmKind::kRealTime, 0, 2359, 0);
    pass_.Table()[1].last_fired_hour = 20;
    pass_.ArmAlarms();
    EXPECT_TRUE(pass_.AlarmsOff());
    EXPECT_EQ(pass_.Table()[1].last_fired_hour, kArmed);  // arming runs without a file too

    folder_.Write("lunexa.gogo", AlarmList({"1|7|00:00|23:59|0|back|b|"}));
    pass_.ArmAlarms();
    EXPECT_EQ(pass_.Table()[1].title, "back");  // read again...
    // Slot 1 is armed and its window covers the whole day, so only the switched-off state can keep
    // it from showing.
    pass_.CheckAlarms(2000, 1200);
    EXPECT_TRUE(notifier_.shown.empty());  // ...but never shown
    EXPECT_TRUE(pass_.AlarmsOff());
}

// ---------------------------------------------------------------- the pass

class PassTest : public ::testing::Test {
  protected:
    /// Runs a pass every ten seconds from `from` to `to` inclusive with the real
    /// time as both clocks' time; returns the last fired hour of slot 1 after each pass
    /// keyed by "HH:MM:SS".
    std::map<std::string, std::optional<std::int32_t>> Passes(LocalTime from, LocalTime to) {
        std::map<std::string, std::optional<std::int32_t>> states;
        // Counting in serial seconds lets a range run past midnight into the next day. The step of
        // ten seconds is why a slot armed on the hour fires at ten seconds past it in the tests
        // below.
        for (auto s = SerialSeconds(from); s <= SerialSeconds(to); s += 10) {
            clock_.Set(LocalTimeFromSerial(s));
            pass_.CheckAlarms(clock_.Now().HHMM(), clock_.Now().HHMM());
            // The key has no date, so in a range longer than a day later passes would replace
            // earlier ones.
            states[clock_.Now().ClockText()] = pass_.Table()[1].last_fired_hour;
        }
        return states;
    }

    FakeClock clock_{Saturday(20, 0, 0)};
    RecordingNotifier notifier_{clock_};
    // The path is never read, as these tests fill the table directly and do not call ArmAlarms.
    AlarmPass pass_{clock_, notifier_, "unused"};
};

// Firing at 20:00:00 stores hour 20, which blocks further popups for the rest of that hour.
// Leaving the window at 20:31 changes nothing; the slot is armed again only by the first pass in
// another hour, at 21:00:00.
TEST_F(PassTest, SaturdayEveningTimeline) {
    pass_.Table()[1] = Alarm(AlarmKind::kRealTime, 2000, 2030, 6, "저녁", "a//b");
    const auto states = Passes(Saturday(19, 59, 50), Saturday(21, 0, 10));
    EXPECT_EQ(notifier_.Times(), std::vector<std::string>{"20:00:00"});
    const std::pair<const char*, std::optional<std::int32_t>> expected[] = {
        {"19:59:50", kArmed}, {"20:00:00", 20}, {"20:00:10", 20},     {"20:30:50", 20},
        {"20:31:00", 20},     {"20:59:50", 20}, {"21:00:00", kArmed}, {"21:00:10", kArmed},
    };
    for (const auto& [at, state] : expected) {
        EXPECT_EQ(states.at(at), state) << at;
    }
    const AlarmPopup& popup = notifier_.shown.at(0).popup;
    EXPECT_EQ(popup.slot, 1);
    // The popup's title gets a blank added at its end. Its text has the line breaks put in, while
    // its message stays as it was written.
    EXPECT_EQ(popup.title, "저녁 ");
    EXPECT_EQ(popup.text, "a\rb");
    EXPECT_EQ(popup.message, "a//b");
}

// Weekdays run up to 7 for Sunday, with 6 for Saturday, and 0 means every day. Only real-time
// alarms can have a weekday: game-time and group-time alarms with any of these days set do not
// fire, even on that day.
TEST_F(PassTest, WeekdayRule) {
    struct Case {
        const char* name;
        AlarmKind kind;
        std::int32_t weekday;
        LocalTime day;
        bool fires;
    };
    const Case cases[] = {
        {"real time on its day", AlarmKind::kRealTime, 6, Saturday(20, 0, 0), true},
        {"real time on another day", AlarmKind::kRealTime, 6, At(2024, 6, 2, 20, 0, 0), false},
        {"real time every day", AlarmKind::kRealTime, 0, At(2024, 6, 4, 20, 0, 0), true},
        {"Sunday is 7", AlarmKind::kRealTime, 7, At(2024, 6, 2, 20, 0, 0), true},
        {"weekday beyond 7", AlarmKind::kRealTime, 9, Saturday(20, 0, 0), false},
        {"game time with a weekday", AlarmKind::kGameTime, 6, Saturday(20, 0, 0), false},
        {"group time with a weekday", AlarmKind::kGroupTime, 6, Saturday(20, 0, 0), false},
        {"game time every day", AlarmKind::kGameTime, 0, Saturday(20, 0, 0), true},
    };
    for (const auto& c : cases) {
        // A fresh, armed slot for each case, so that a popup in one case cannot block the next. A
        // case that does not fire must leave it armed.
        pass_.Table()[1] = Alarm(c.kind, 0, 2359, c.weekday);
        notifier_.shown.clear();
        clock_.Set(c.day);
        pass_.CheckAlarms(2000, 2000);
        EXPECT_EQ(notifier_.shown.size(), c.fires ? 1u : 0u) << c.name;
        EXPECT_EQ(pass_.Table()[1].last_fired_hour, c.fires ? 20 : kArmed) << c.name;
    }
}

// With the start before the end, both ends belong to the window. Otherwise a time is inside if it
// is after the start or before the end, both ends left out: for 2330 to 30, 2331 and 0 are in,
// 2330 and 30 are out. Equal ends take this second rule, so 2000 to 2000 covers the whole day
// except 20:00.
TEST_F(PassTest, WindowEnds) {
    struct Case {
        const char* name;
        std::int32_t start;
        std::int32_t end;
        std::int32_t v;
        bool in;
    };
    const Case cases[] = {
        {"start included", 2000, 2030, 2000, true},
        {"last minute included", 2000, 2030, 2030, true},
        {"minute before", 2000, 2030, 1959, false},
        {"minute after", 2000, 2030, 2031, false},
        {"across midnight: start excluded", 2330, 30, 2330, false},
        {"across midnight: after the start", 2330, 30, 2331, true},
        {"across midnight: midnight", 2330, 30, 0, true},
        {"across midnight: end excluded", 2330, 30, 30, false},
        {"across midnight: midday", 2330, 30, 1200, false},
        {"equal ends: that minute out", 2000, 2000, 2000, false},
        {"equal ends: next minute in", 2000, 2000, 2001, true},
        {"equal ends: minute before in", 2000, 2000, 1959, true},
    };
    for (const auto& c : cases) {
        pass_.Table()[1] = Alarm(AlarmKind::kRealTime, c.start, c.end, 0);
        notifier_.shown.clear();
        pass_.CheckAlarms(c.v, 0);
        EXPECT_EQ(notifier_.shown.size(), c.in ? 1u : 0u) << c.name;
    }
}

// A pass that arms a slot does not also fire it. At 21:00:00 the stored 20 differs from 21 and the
// slot is only armed; the popup follows with the next pass at 21:00:10, still inside the window.
TEST_F(PassTest, WindowAcrossAnHourFiresInEachHour) {
    pass_.Table()[1] = Alarm(AlarmKind::kRealTime, 2050, 2110, 0);
    const auto states = Passes(Saturday(20, 49, 50), Saturday(22, 0, 10));
    EXPECT_EQ(notifier_.Times(), (std::vector<std::string>{"20:50:00", "21:00:10"}));
    EXPECT_EQ(states.at("21:00:00"), kArmed);
    EXPECT_EQ(states.at("21:10:50"), 21);
    EXPECT_EQ(states.at("22:00:00"), kArmed);
}

// The start minute is left out of a window across midnight, so the first popup waits until
// 23:31:00. Midnight is a change of hour like any other: armed at 00:00:00, fired at 00:00:10.
TEST_F(PassTest, WindowAcrossMidnight) {
    pass_.Table()[1] = Alarm(AlarmKind::kRealTime, 2330, 30, 0);
    Passes(Saturday(23, 29, 50), At(2024, 6, 2, 1, 0, 10));
    EXPECT_EQ(notifier_.Times(), (std::vector<std::string>{"23:31:00", "00:00:10"}));
    EXPECT_EQ(pass_.Table()[1].last_fired_hour, kArmed);  // re-armed at 01:00:00
}

TEST_F(PassTest, EqualEndsFireOnceAnHour) {
    pass_.Table()[1] = Alarm(AlarmKind::kRealTime, 2000, 2000, 0);
    Passes(Saturday(0, 0, 0), Saturday(23, 59, 50));
    std::vector<std::string> expected{"00:00:00"};
    for (int h = 1; h < 24; ++h) {
        // In hour 20 the slot is armed at 20:00:00, but that whole minute lies outside the window,
        // so it fires at 20:01:00. Other hours fire ten seconds after the hour.
        expected.push_back(h == 20 ? "20:01:00" : PadTwo(h) + ":00:10");
    }
    EXPECT_EQ(notifier_.Times(), expected);
}

TEST_F(PassTest, WholeDayWindowFiresTenSecondsAfterEachHour) {
    pass_.Table()[1] = Alarm(AlarmKind::kRealTime, 0, 2359, 0);
    Passes(Saturday(0, 0, 0), Saturday(23, 59, 50));
    // Midnight fires on the hour itself because the slot starts out armed and needs no pass for
    // that.
    std::vector<std::string> expected{"00:00:00"};
    for (int h = 1; h < 24; ++h) {
        expected.push_back(PadTwo(h) + ":00:10");
    }
    EXPECT_EQ(notifier_.Times(), expected);
}

TEST_F(PassTest, SeveralDueGiveOnePopupEachAndOneSound) {
    std::vector<std::string> probed;
    pass_.SetFileExists([&](const std::string& path) {
        probed.push_back(path);
        return true;
    });
    pass_.SetSoundOn(true);
    pass_.Table()[1] = Alarm(AlarmKind::kRealTime, 0, 2359, 0, "one");
    pass_.Table()[2] = Alarm(AlarmKind::kGameTime, 0, 2359, 0, "two");
    pass_.Table()[3] = Alarm(AlarmKind::kGroupTime, 0, 2359, 0, "three");
    // Real time is 20:00 and game time 13:00. Each slot stores the hour of the clock its kind
    // follows, hence 20 for slot 1 and 13 for slot 2.
    pass_.CheckAlarms(2000, 1300);
    ASSERT_EQ(notifier_.shown.size(), 3u);
    EXPECT_EQ(notifier_.shown[0].popup.kind, AlarmKind::kRealTime);
    EXPECT_EQ(notifier_.shown[1].popup.kind, AlarmKind::kGameTime);
    EXPECT_EQ(notifier_.shown[2].popup.kind, AlarmKind::kGroupTime);
    EXPECT_EQ(notifier_.shown[2].popup.title, "three ");
    EXPECT_EQ(pass_.Table()[1].last_fired_hour, 20);
    EXPECT_EQ(pass_.Table()[2].last_fired_hour, 13);
    EXPECT_EQ(notifier_.sounds, std::vector<std::string>{"./lunexa00.wav"});
    EXPECT_TRUE(pass_.SoundPlayed());

    // The next pass may play again once something fires.
    pass_.CheckAlarms(2010, 1300);
    // The flag tells only of the latest pass: nothing is due in this one, so it is false again.
    EXPECT_FALSE(pass_.SoundPlayed());
    pass_.CheckAlarms(2100, 1300);  // re-arms slot 1
    pass_.CheckAlarms(2100, 1300);
    EXPECT_EQ(notifier_.sounds.size(), 2u);
}

// The sound file is looked up when an alarm fires. Whether it is missing or the sound is switched
// off, the popup is still shown.
TEST_F(PassTest, SoundNeedsTheSwitchAndTheFile) {
    struct Case {
        const char* name;
        bool on;
        bool exists;
        bool plays;
    };
    const Case cases[] = {
        {"on, file there", true, true, true},
        {"off", false, true, false},
        {"file missing when firing", true, false, false},
    };
    for (const auto& c : cases) {
        pass_.SetSoundOn(c.on);
        pass_.SetFileExists([&](const std::string&) { return c.exists; });
        pass_.Table()[1] = Alarm(AlarmKind::kRealTime, 0, 2359, 0);
        notifier_.sounds.clear();
        notifier_.shown.clear();
        pass_.CheckAlarms(2000, 0);
        EXPECT_EQ(notifier_.shown.size(), 1u) << c.name;
        EXPECT_EQ(notifier_.sounds.size(), c.plays ? 1u : 0u) << c.name;
    }
}

// Positive kinds without a meaning are skipped, and their last fired hour is not even updated,
// while later slots still get their turn. A negative kind ends the pass, so slot 2 behind it stays
// silent, although arming runs on past such a slot.
TEST_F(PassTest, UnknownKindsNeverFireAndNegativeEndsThePass) {
    for (std::int32_t kind : {1, 2, 3, 4, 8, 100}) {
        pass_.Table()[1] = Alarm(AlarmKind{kind}, 0, 2359, 0);
        pass_.Table()[1].last_fired_hour = 3;  // left alone, even though hour 20 differs
        pass_.Table()[2] = Alarm(AlarmKind::kRealTime, 0, 2359, 0, "after");
        notifier_.shown.clear();
        pass_.CheckAlarms(2000, 2000);
        ASSERT_EQ(notifier_.shown.size(), 1u) << kind;
        EXPECT_EQ(notifier_.shown[0].popup.title, "after ") << kind;
        EXPECT_EQ(pass_.Table()[1].last_fired_hour, 3) << kind;
    }
    pass_.Table()[1] = Alarm(AlarmKind{-1}, 0, 2359, 0);
    pass_.Table()[2] = Alarm(AlarmKind::kRealTime, 0, 2359, 0, "after");
    notifier_.shown.clear();
    pass_.CheckAlarms(2000, 2000);
    EXPECT_TRUE(notifier_.shown.empty());
}

TEST_F(PassTest, MessageLineBreaks) {
    // Pairs of slashes are replaced from left to right, each by one carriage return. In "a///b"
    // the first two form a pair and the third is left over as a plain slash.
    const std::pair<const char*, const char*> cases[] = {
        {"a//b", "a\rb"}, {"a////b", "a\r\rb"}, {"a///b", "a\r/b"}, {"plain", "plain"}, {"", ""}};
    for (const auto& [message, text] : cases) {
        pass_.Table()[1] = Alarm(AlarmKind::kRealTime, 0, 2359, 0, "t", message);
        notifier_.shown.clear();
        pass_.CheckAlarms(2000, 0);
        ASSERT_EQ(notifier_.shown.size(), 1u);
        EXPECT_EQ(notifier_.shown[0].popup.text, text) << message;
    }
}

}  // namespace
}  // namespace gameclock
