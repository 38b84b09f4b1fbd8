#include "core/tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "alarmtesting.h"
#include "core/text.h"

namespace gameclock {
namespace {

using namespace gameclock::testing;

/// Records what a tick shows; `events` collects the blink and topmost calls of
/// the latest tick.
class RecordingView : public ClockView {
  public:
    void ShowRealTime(const std::string& text) override { real_time = text; }
    void ShowGameTime(const GameClockReading& r) override { reading = r; }
    void StartBlink() override { events.emplace_back("start"); }
    void StopBlink() override { events.emplace_back("stop"); }
    void PutOnTop() override { events.emplace_back("top"); }
    void ShowAlarmError(const std::string& message) override { errors.push_back(message); }

    std::string real_time;
    GameClockReading reading;
    std::vector<std::string> events;
    std::vector<std::string> errors;
};

class TickTest : public ::testing::Test {
  protected:
    /// Sets the clock to `t` and runs one tick; returns the tick's events.
    std::vector<std::string> TickAt(const LocalTime& t) {
        clock_.Set(t);
        view_.events.clear();
        tick_.Run();
        return view_.events;
    }

    /// Ticks once a second from `from` to `to` inclusive.
    void TickThrough(const LocalTime& from, const LocalTime& to) {
        for (auto s = SerialSeconds(from); s <= SerialSeconds(to); ++s) {
            TickAt(LocalTimeFromSerial(s));
        }
    }

    void WriteList(const std::vector<std::string>& lines) {
        folder_.Write("lunexa.gogo", AlarmList(lines));
    }

    TempFolder folder_;
    FakeClock clock_{Saturday(0, 0, 0)};
    RecordingView view_;
    RecordingNotifier notifier_{clock_};
    ClockTick tick_{clock_, view_, notifier_, AlarmListPath(folder_.Path(""))};
};

TEST_F(TickTest, ShowsBothClocks) {
    clock_.Set(Saturday(13, 5, 7));
    EXPECT_EQ(tick_.Run(), 130507);
    EXPECT_EQ(view_.real_time, "13:05:07");
    EXPECT_EQ(tick_.RealHHMM(), 1305);
    EXPECT_EQ(tick_.GameHHMM(), view_.reading.game_hhmm);
    EXPECT_FALSE(view_.reading.game_time_text.empty());
}

/// A clock that moves on by one second each time it is read.
class SteppingClock : public Clock {
  public:
    explicit SteppingClock(LocalTime start) : serial_(SerialSeconds(start)) {}
    LocalTime Now() const override {
        ++reads;
        return LocalTimeFromSerial(serial_++);
    }

    mutable int reads = 0;

  private:
    mutable std::int64_t serial_;
};

TEST(ClockTickReads, EachStepReadsTheClockItself) {
    SteppingClock clock(Saturday(10, 59, 58));
    RecordingView view;
    RecordingNotifier notifier(clock);
    ClockTick tick(clock, view, notifier, "/nonexistent/lunexa.gogo");
    EXPECT_EQ(tick.Run(), 105959);
    EXPECT_EQ(view.real_time, "10:59:58");
    EXPECT_EQ(tick.RealHHMM(), 1100);
    EXPECT_EQ(clock.reads, 3);  // the pass of a missing list reads no weekday
    // The game clock is the one of t, 10:59:59.
    ScheduleTable table;
    LoadSchedule(table);
    const auto rows = FindScheduleRows(table, 105959);
    ASSERT_TRUE(rows);
    EXPECT_EQ(view.reading,
              ComputeGameClock(rows->current_row, rows->next_row, SecondsOfDay(105959)));
}

// The real hour changes at 01:00:00 and 02:00:00; the game hour changes at
// 00:09:36, 00:16:47, 00:39:36, 01:02:23 and 02:00:00 (both at once there).
TEST_F(TickTest, BlinkTable) {
    struct Case {
        const char* name;
        LocalTime first;
        std::vector<int> blink_ticks;                  // after each tick
        std::vector<std::vector<std::string>> events;  // blink calls of each tick
    };
    using E = std::vector<std::string>;
    const Case cases[] = {
        {"first tick blinks even in real hour 0",
         Saturday(0, 50, 0),
         {1, 2, 3, 0, 0},
         {{"start"}, {}, {}, {"stop"}, {}}},
        {"change at T+1 renews",
         Saturday(0, 59, 59),
         {1, 1, 2, 3, 0},
         {{"start"}, {"start"}, {}, {}, {"stop"}}},
        {"change at T+2 renews",
         Saturday(0, 59, 58),
         {1, 2, 1, 2, 3, 0},
         {{"start"}, {}, {"start"}, {}, {}, {"stop"}}},
        {"change at T+3 is lost",
         Saturday(0, 59, 57),
         {1, 2, 3, 0, 0, 0},
         {{"start"}, {}, {}, {"stop"}, {}, {}}},
        {"game hour alone",
         Saturday(0, 9, 32),
         {1, 2, 3, 0, 1, 2, 3, 0},
         {{"start"}, {}, {}, {"stop"}, {"start"}, {}, {}, {"stop"}}},
        {"real and game hour together blink once",
         Saturday(1, 59, 56),
         {1, 2, 3, 0, 1, 2},
         {{"start"}, {}, {}, {"stop"}, {"start"}, {}}},
    };
    for (const auto& c : cases) {
        FakeClock clock(c.first);
        RecordingView view;
        RecordingNotifier notifier(clock);
        ClockTick tick(clock, view, notifier, folder_.Path("none.gogo"));
        for (std::size_t i = 0; i < c.blink_ticks.size(); ++i) {
            view.events.clear();
            tick.Run();
            E blink;
            for (const auto& e : view.events) {
                if (e != "top") {
                    blink.push_back(e);
                }
            }
            EXPECT_EQ(tick.BlinkTicks(), c.blink_ticks[i]) << c.name << ", tick " << i;
            EXPECT_EQ(blink, c.events[i]) << c.name << ", tick " << i;
            clock.Advance(1);
        }
    }
}

TEST_F(TickTest, LostChangeStillMovesTheLastHour) {
    TickThrough(Saturday(0, 59, 57), Saturday(1, 0, 5));
    EXPECT_EQ(tick_.LastRealHour(), 1);
    EXPECT_EQ(tick_.BlinkTicks(), 0);
}

TEST_F(TickTest, FirstTickArmsAndPassesButStaysOffTop) {
    WriteList({"1|7|20:00|20:30|6|evening|m|"});
    EXPECT_EQ(TickAt(Saturday(20, 0, 0)), std::vector<std::string>{"start"});
    EXPECT_TRUE(tick_.AlarmsStarted());
    EXPECT_EQ(notifier_.Times(), std::vector<std::string>{"20:00:00"});
    EXPECT_EQ(tick_.Alarms().Table()[1].last_fired_hour, 20);
    EXPECT_EQ(TickAt(Saturday(20, 0, 10)), std::vector<std::string>{"top"});
}

TEST_F(TickTest, PassesAndTopOnlyOnSecondsEndingInZero) {
    WriteList({"1|7|00:00|23:59|0|hourly|m|"});
    std::vector<std::string> tops;
    for (auto s = SerialSeconds(Saturday(20, 59, 55)); s <= SerialSeconds(Saturday(21, 0, 15));
         ++s) {
        const auto events = TickAt(LocalTimeFromSerial(s));
        if (std::find(events.begin(), events.end(), "top") != events.end()) {
            tops.push_back(clock_.Now().ClockText());
        }
    }
    // Armed and fired at the first tick; re-armed by the pass at 21:00:00, which
    // would have fired at 21:00:01 had every tick run a pass.
    EXPECT_EQ(notifier_.Times(), (std::vector<std::string>{"20:59:55", "21:00:10"}));
    EXPECT_EQ(tops, (std::vector<std::string>{"21:00:00", "21:00:10"}));

    // Two ticks in one such second both pass; a skipped one passes nothing.
    EXPECT_EQ(TickAt(Saturday(21, 0, 20)), std::vector<std::string>{"top"});
    EXPECT_EQ(TickAt(Saturday(21, 0, 20)), std::vector<std::string>{"top"});
    EXPECT_TRUE(TickAt(Saturday(21, 0, 31)).empty());
}

TEST_F(TickTest, StartInsideAWindowFiresAtOnce) {
    WriteList({"1|7|20:00|20:30|6|evening|m|"});
    TickAt(Saturday(20, 10, 3));
    EXPECT_EQ(notifier_.Times(), std::vector<std::string>{"20:10:03"});
}

TEST_F(TickTest, AlarmCheckFiresAgainInTheSameHour) {
    WriteList({"1|7|20:00|20:30|6|evening|m|"});
    TickThrough(Saturday(19, 59, 55), Saturday(20, 15, 7));
    EXPECT_EQ(notifier_.Times(), std::vector<std::string>{"20:00:00"});
    tick_.RequestAlarmCheck();
    EXPECT_FALSE(tick_.AlarmsStarted());
    TickAt(Saturday(20, 15, 8));
    EXPECT_EQ(notifier_.Times(), (std::vector<std::string>{"20:00:00", "20:15:08"}));
    EXPECT_EQ(tick_.Alarms().Table()[1].last_fired_hour, 20);
    EXPECT_TRUE(tick_.AlarmsStarted());
}

// Over a whole real day each alarm of the example lines fires at the first
// pass and then at the second pass of each new hour of its clock: the first
// pass in a new hour re-arms it, the next fires it.
TEST_F(TickTest, ExampleLinesFireOncePerHourOfTheirClock) {
    WriteList(
        {"4|7|00:00|23:59|0|real|m|", "5|6|00:00|23:59|0|group|m|", "6|5|00:00|23:59|0|game|m|"});
    std::vector<std::int32_t> real_hours;
    std::vector<std::int32_t> game_hours;
    std::vector<std::array<bool, 4>> fired;  // by slot, per pass
    for (auto s = SerialSeconds(Saturday(0, 0, 0)); s <= SerialSeconds(Saturday(23, 59, 59)); ++s) {
        const std::size_t before = notifier_.shown.size();
        clock_.Set(LocalTimeFromSerial(s));
        if (tick_.Run() % 10 != 0) {
            ASSERT_EQ(notifier_.shown.size(), before);
            continue;
        }
        real_hours.push_back(tick_.RealHHMM() / 100);
        game_hours.push_back(tick_.GameHHMM() / 100);
        std::array<bool, 4> now{};
        for (std::size_t i = before; i < notifier_.shown.size(); ++i) {
            now[static_cast<std::size_t>(notifier_.shown[i].popup.slot)] = true;
        }
        fired.push_back(now);
    }
    const auto expected = [](const std::vector<std::int32_t>& hours, std::size_t i) {
        if (i == 0) {
            return true;
        }
        return i >= 2 && hours[i] == hours[i - 1] && hours[i - 1] != hours[i - 2];
    };
    int game_popups = 0;
    for (std::size_t i = 0; i < fired.size(); ++i) {
        EXPECT_EQ(fired[i][1], expected(real_hours, i)) << "real, pass " << i;
        EXPECT_EQ(fired[i][2], expected(game_hours, i)) << "group, pass " << i;
        EXPECT_EQ(fired[i][3], expected(game_hours, i)) << "game, pass " << i;
        game_popups += fired[i][3] ? 1 : 0;
    }
    EXPECT_EQ(game_popups, 6 * 24 + 1);  // six game days, plus the first pass's hour
    for (const auto& shown : notifier_.shown) {
        const auto slot = shown.popup.slot;
        EXPECT_EQ(shown.popup.kind, slot == 1   ? AlarmKind::kRealTime
                                    : slot == 2 ? AlarmKind::kGroupTime
                                                : AlarmKind::kGameTime);
    }
}

TEST_F(TickTest, LoadFailureIsReportedOncePerDistinctError) {
    const std::string path = folder_.Path("lunexa.gogo");
    WriteList({"1|7|00:00|23:59|0|a|b|", "2|7|20:3x|21:00|0|c|d|"});
    const std::string first = path + ", line 3, field 2 (start time): \"20:3x\" is not a number";

    TickAt(Saturday(20, 0, 0));
    EXPECT_EQ(view_.errors, std::vector<std::string>{first});
    EXPECT_FALSE(tick_.AlarmsStarted());
    EXPECT_TRUE(notifier_.shown.empty());
    EXPECT_EQ(tick_.Alarms().Table()[1].last_fired_hour, 0);  // nothing armed

    TickAt(Saturday(20, 0, 1));  // loads again, fails the same way: no second report
    EXPECT_EQ(view_.errors.size(), 1u);

    WriteList({"1|7|00:00|23:59|0|a|"});
    TickAt(Saturday(20, 0, 2));
    ASSERT_EQ(view_.errors.size(), 2u);
    EXPECT_NE(view_.errors[1].find("line 2, field 6 (message): missing"), std::string::npos);

    // The bad line is gone; its slot must not linger as a half-loaded alarm.
    WriteList({"1|7|00:00|23:59|0|a|b|"});
    TickAt(Saturday(20, 0, 3));
    EXPECT_TRUE(tick_.AlarmsStarted());
    EXPECT_EQ(notifier_.Times(), std::vector<std::string>{"20:00:03"});

    // The error last shown is news again after a good load.
    WriteList({"1|7|00:00|23:59|0|a|"});
    tick_.RequestAlarmCheck();
    TickAt(Saturday(20, 0, 4));
    ASSERT_EQ(view_.errors.size(), 3u);
    EXPECT_EQ(view_.errors[2], view_.errors[1]);
}

TEST_F(TickTest, UnreadableListIsReportedAndRetried) {
    std::filesystem::create_directory(folder_.Path("lunexa.gogo"));
    TickAt(Saturday(20, 0, 0));
    TickAt(Saturday(20, 0, 1));
    ASSERT_EQ(view_.errors.size(), 1u);
    EXPECT_EQ(view_.errors[0].rfind(folder_.Path("lunexa.gogo"), 0), 0u);
    EXPECT_FALSE(tick_.AlarmsStarted());
    EXPECT_FALSE(tick_.Alarms().AlarmsOff());

    std::filesystem::remove(folder_.Path("lunexa.gogo"));
    WriteList({"1|7|00:00|23:59|0|a|b|"});
    TickAt(Saturday(20, 0, 2));
    EXPECT_TRUE(tick_.AlarmsStarted());
    EXPECT_EQ(notifier_.shown.size(), 1u);
}

TEST_F(TickTest, MissingListKeepsAlarmsOffAfterItAppears) {
    TickAt(Saturday(20, 0, 0));
    EXPECT_TRUE(tick_.AlarmsStarted());
    EXPECT_TRUE(tick_.Alarms().AlarmsOff());
    WriteList({"1|7|00:00|23:59|0|a|b|"});
    tick_.RequestAlarmCheck();
    TickThrough(Saturday(20, 0, 1), Saturday(21, 0, 30));
    EXPECT_TRUE(notifier_.shown.empty());
    EXPECT_TRUE(view_.errors.empty());
}

}  // namespace
}  // namespace gameclock
