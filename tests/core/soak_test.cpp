// A week of the shared tick, one tick per simulated second: 100 alarms, the
// alarm check command every hour and the quiz refresh every minute. Nothing
// may leak or grow, and every alarm must fire exactly as often as the alarm
// rules say, worked out here without the alarm pass.
#include <gtest/gtest.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define GAMECLOCK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAMECLOCK_ASAN 1
#endif
#endif
#ifdef GAMECLOCK_ASAN
#include <sanitizer/lsan_interface.h>
// From the sanitizer runtime; GCC ships no header that declares it.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "alarmtesting.h"
#include "core/alarms.h"
#include "core/gameclock.h"
#include "core/quiz.h"
#include "core/schedule.h"
#include "core/tick.h"
#include "quiztesting.h"

namespace gameclock {
namespace {

using namespace gameclock::testing;

/// Bytes of heap in use now.
std::size_t HeapInUse() {
#ifdef GAMECLOCK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#elif defined(_WIN32)
    std::size_t used = 0;
    _HEAPINFO entry{};
    while (_heapwalk(&entry) == _HEAPOK) {
        if (entry._useflag == _USEDENTRY) {
            used += entry._size;
        }
    }
    return used;
#else
    return mallinfo2().uordblks;
#endif
}

constexpr int kDays = 7;
constexpr std::int64_t kTicks = std::int64_t{kDays} * 86400;

/// One line of the list and how often it fires in the week; -1 for the
/// game-clock alarms, whose count the model below works out.
struct SoakAlarm {
    AlarmKind kind;
    std::string start;
    std::string end;
    std::int32_t weekday;
    int fires;
};

std::string ClockAt(int hour, int minute) {
    return std::to_string(hour) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute);
}

/// The 100 alarms. The week runs from Monday 00:00:00 to Sunday 23:59:59; the
/// check command comes at minute 30, second 6, of every hour.
std::vector<SoakAlarm> SoakAlarms() {
    std::vector<SoakAlarm> alarms;
    for (int h = 0; h < 24; ++h) {
        // Once a day: at h:00:00, the first pass in the window.
        alarms.push_back({AlarmKind::kRealTime, ClockAt(h, 0), ClockAt(h, 10), 0, kDays});
        // Twice a day: at h:20:00, and again at the check in the window.
        alarms.push_back({AlarmKind::kRealTime, ClockAt(h, 20), ClockAt(h, 40), 0, 2 * kDays});
    }
    for (int w = 1; w <= 7; ++w) {
        // Once a week, on its weekday only.
        alarms.push_back({AlarmKind::kRealTime, ClockAt(w, 0), ClockAt(w, 5), w, 1});
        alarms.push_back({AlarmKind::kRealTime, ClockAt(w + 12, 0), ClockAt(w + 12, 5), w, 1});
    }
    // Across midnight, ends excluded: at 23:51:00, and at 00:00:10 after the
    // re-arming at 00:00:00 (on the first day at the start, 00:00:00).
    alarms.push_back({AlarmKind::kRealTime, "23:50", "0:10", 0, 2 * kDays});
    alarms.push_back({AlarmKind::kRealTime, "23:50", "0:10", 0, 2 * kDays});
    // Equal ends: all day but one minute, so at the start of each hour (after
    // the re-arming pass) and at each check: 48 a day.
    alarms.push_back({AlarmKind::kRealTime, "12:45", "12:45", 0, 48 * kDays});
    alarms.push_back({AlarmKind::kRealTime, "0:00", "0:00", 0, 48 * kDays});
    // Never: a weekday that does not exist, an unknown kind, a window past
    // the end of the day, game-clock alarms with a weekday.
    alarms.push_back({AlarmKind::kRealTime, "0:00", "23:59", 8, 0});
    alarms.push_back({AlarmKind::kRealTime, "0:00", "23:59", -1, 0});
    alarms.push_back({AlarmKind{9}, "0:00", "23:59", 0, 0});
    alarms.push_back({AlarmKind::kRealTime, "25:00", "26:00", 0, 0});
    alarms.push_back({AlarmKind::kGameTime, "0:00", "23:59", 3, 0});
    alarms.push_back({AlarmKind::kGroupTime, "0:00", "23:59", 7, 0});
    // Game clock: ten game minutes of each game hour, and four later ones.
    for (int h = 0; h < 24; ++h) {
        alarms.push_back({h % 2 == 0 ? AlarmKind::kGameTime : AlarmKind::kGroupTime, ClockAt(h, 5),
                          ClockAt(h, 15), 0, -1});
    }
    for (const int h : {2, 8, 14, 20}) {
        alarms.push_back({AlarmKind::kGroupTime, ClockAt(h, 50), ClockAt(h, 59), 0, -1});
    }
    return alarms;
}

/// "8:05" as the HHMM number 805.
std::int32_t Hhmm(const std::string& clock) {
    const auto colon = clock.find(':');
    return std::stoi(clock.substr(0, colon)) * 100 + std::stoi(clock.substr(colon + 1));
}

/// One pass of the week: its second, the game time and whether the alarms
/// were armed just before it (the first tick and the tick after a check).
struct Pass {
    std::int64_t second;
    std::int32_t game_hhmm;
    bool arming;
};

/// The passes as the tick runs them: arming and a pass on the first tick and
/// on the tick after each check command, a pass on every other tick whose
/// seconds end in 0.
std::vector<Pass> WeekOfPasses(const LocalTime& start, const ScheduleTable& schedule) {
    std::vector<Pass> passes;
    const std::int64_t first = SerialSeconds(start);
    for (std::int64_t s = 0; s < kTicks; ++s) {
        const LocalTime t = LocalTimeFromSerial(first + s);
        const bool arming = s == 0 || (t.minute == 30 && t.second == 6);
        if (!arming && t.second % 10 != 0) {
            continue;
        }
        const auto rows = FindScheduleRows(schedule, t.HHMMSS());
        const std::int32_t game =
            ComputeGameClock(rows->current_row, rows->next_row, t.SecondsOfDay()).game_hhmm;
        passes.push_back({s, game, arming});
    }
    return passes;
}

/// How often a game-clock alarm whose window lies inside one game hour fires:
/// each stretch of passes in one game hour brings the first pass in the
/// window, and every arming pass in the window after it.
int GameAlarmFires(std::int32_t start, std::int32_t end, const std::vector<Pass>& passes) {
    int fires = 0;
    int hour = -1;
    bool fired = false;
    for (const Pass& p : passes) {
        if (p.game_hhmm / 100 != hour) {
            hour = p.game_hhmm / 100;
            fired = false;
        }
        if (p.game_hhmm < start || p.game_hhmm > end) {
            continue;
        }
        if (!fired || p.arming) {
            ++fires;
            fired = true;
        }
    }
    return fires;
}

/// Counts popups by slot and the passes that had any; keeps nothing else.
class CountingNotifier : public AlarmNotifier {
  public:
    explicit CountingNotifier(const Clock& clock) : clock_(clock) {}
    void ShowPopup(const AlarmPopup& popup) override {
        ++popups[static_cast<std::size_t>(popup.slot)];
        const std::int64_t now = SerialSeconds(clock_.Now());
        if (now != last_popup_second_) {
            last_popup_second_ = now;
            ++passes_with_popups;
        }
    }
    void PlaySound(const std::string&) override { ++sounds; }

    std::array<int, kAlarmSlots + 1> popups{};
    int passes_with_popups = 0;
    int sounds = 0;

  private:
    const Clock& clock_;
    std::int64_t last_popup_second_ = -1;
};

class SilentView : public SilentClockView {
  public:
    void ShowAlarmError(const std::string&) override { ++errors; }
    int errors = 0;
};

class QuizCounter : public QuizView {
  public:
    void SetStripVisible(bool) override {}
    void SetQuizCaption(const std::string& line) override {
        caption = line;
        ++captions;
    }
    int QuizLabelWidth() const override { return static_cast<int>(caption.size()) * 8; }
    void SetClientWidth(int) override {}
    void ShowQuizError(const std::string&) override { ++errors; }
    std::string caption;
    int captions = 0;
    int errors = 0;
};

TEST(Soak, WeekOfTicksWithAHundredAlarmsAndTheQuiz) {
    TempFolder folder;
    const std::vector<SoakAlarm> alarms = SoakAlarms();
    ASSERT_EQ(alarms.size(), static_cast<std::size_t>(kAlarmSlots));
    std::string list = "no|kind|start|end|weekday|title|message|\r\n";
    for (std::size_t i = 0; i < alarms.size(); ++i) {
        const SoakAlarm& a = alarms[i];
        list += std::to_string(i + 1) + "|" + std::to_string(KindNumber(a.kind)) + "|" + a.start +
                "|" + a.end + "|" + std::to_string(a.weekday) + "|alarm " + std::to_string(i + 1) +
                "|line one//line two|\r\n";
    }
    const std::string list_path = folder.Write("lunexa.gogo", list);
    std::string quiz;
    for (int i = 0; i < 50; ++i) {
        quiz += "question " + std::to_string(i) + " // answer " + std::to_string(i) + "\r\n";
    }
    const std::string quiz_path = folder.Write("lunexa.quiz", quiz);

    const LocalTime monday = At(2024, 6, 3, 0, 0, 0);
    ASSERT_EQ(monday.Weekday(), 1);
    FakeClock clock(monday);
    SilentView view;
    CountingNotifier notifier(clock);
    QuizCounter quiz_view;
    std::vector<std::size_t> heap_by_day;
    heap_by_day.reserve(kDays);  // its own growth must not count
    {
        ClockTick tick(clock, view, notifier, list_path);
        tick.Alarms().SetSoundOn(true);
        tick.Alarms().SetFileExists(
            [&](const std::string& path) { return path == list_path || path == kAlarmSoundPath; });
        QuizStrip strip(quiz_view, kStudyWindowWidths, quiz_path);
        strip.ShowNextQuestion();
        strip.ShowStripForMode();

        const std::int64_t first = SerialSeconds(monday);
        for (std::int64_t s = 0; s < kTicks; ++s) {
            clock.Set(LocalTimeFromSerial(first + s));
            const std::int32_t t = tick.Run();
            strip.OnSecond(t);
            if (t % 10000 == 3005) {
                tick.RequestAlarmCheck();
            }
            if (t == 235959) {
                heap_by_day.push_back(HeapInUse());
            }
        }
        EXPECT_TRUE(strip.QuizMode());
    }

    // The counts the rules give, slot by slot.
    ClockTick for_schedule(clock, view, notifier, list_path);
    const std::vector<Pass> passes = WeekOfPasses(monday, for_schedule.Schedule());
    int expected_total = 0;
    for (std::size_t i = 0; i < alarms.size(); ++i) {
        const SoakAlarm& a = alarms[i];
        const int expected =
            a.fires >= 0 ? a.fires : GameAlarmFires(Hhmm(a.start), Hhmm(a.end), passes);
        EXPECT_EQ(notifier.popups[i + 1], expected)
            << "slot " << i + 1 << ": kind " << KindNumber(a.kind) << ", " << a.start << " to "
            << a.end << ", weekday " << a.weekday;
        expected_total += expected;
    }
    int total = 0;
    for (const int n : notifier.popups) {
        total += n;
    }
    EXPECT_EQ(total, expected_total);
    // Six game days a real day: each game hour comes 42 times in the week.
    EXPECT_GE(notifier.popups[kAlarmSlots], 42);
    EXPECT_EQ(notifier.sounds, notifier.passes_with_popups);
    EXPECT_EQ(view.errors, 0);

    // The first pick at creation, then one each minute: 7 * 1440.
    EXPECT_EQ(quiz_view.captions, 1 + kDays * 1440);
    EXPECT_EQ(quiz_view.errors, 0);

    // Every day ends with the same heap as the first. Windows' process heap
    // is shared with the system's and the runtime's DLLs, which may allocate
    // once on their own (seen once during the second day with Wine 10 and
    // MinGW's GCC 14), so there the second day is the measure.
    ASSERT_EQ(heap_by_day.size(), static_cast<std::size_t>(kDays));
#ifdef _WIN32
    constexpr int kFirstDay = 1;
#else
    constexpr int kFirstDay = 0;
#endif
    for (int day = kFirstDay + 1; day < kDays; ++day) {
        EXPECT_EQ(heap_by_day[static_cast<std::size_t>(day)], heap_by_day[kFirstDay])
            << "heap grew by day " << day + 1;
    }
#ifdef GAMECLOCK_ASAN
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
    RecordProperty("popups", total);
}

}  // namespace
}  // namespace gameclock
