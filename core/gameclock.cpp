#include "gameclock.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "text.h"

namespace gameclock {
namespace {

// PadTwo of each value, joined by colons; written into one buffer because this
// runs for every reading.
std::string JoinTwoDigits(std::initializer_list<std::int32_t> values) {
    std::array<char, 16> buffer{};
    std::size_t size = 0;
    for (const std::int32_t v : values) {
        if (v < 0 || v > 99) {
            std::string slow;
            for (const std::int32_t w : values) {
                if (!slow.empty())
                    slow += ':';
                slow += PadTwo(w);
            }
            return slow;
        }
        if (size > 0)
            buffer[size++] = ':';
        buffer[size++] = static_cast<char>('0' + v / 10);
        buffer[size++] = static_cast<char>('0' + v % 10);
    }
    return std::string(buffer.data(), size);
}

// Removes every occurrence of `what`, scanning left to right like ReplaceAll.
void EraseAll(std::string& text, std::string_view what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        text.erase(at, what.size());
    }
}

}  // namespace

GameClockReading ComputeGameClock(const Tqeltime& current, const Tqeltime& next,
                                  std::int32_t now_seconds) {
    GameClockReading r;
    const std::int32_t start = SecondsOfDay(current.RealStart);
    std::int32_t end = SecondsOfDay(current.RealEnd);
    if (current.RealStart > current.RealEnd) {
        end += 86400;  // only row 72 runs across midnight
    }
    r.RealDuration = end - start;
    r.RemainingSeconds = end - now_seconds;
    if (r.RemainingSeconds >= 86400) {
        r.RemainingSeconds -= 86400;  // row 72 after midnight
    }
    r.RemainingText = JoinTwoDigits({r.RemainingSeconds / 60, r.RemainingSeconds % 60});
    // 32-bit products suffice: 10000 * 86400 < 2^31.
    r.ProgressPercent = 100 - RoundHalfEven(100 * r.RemainingSeconds, r.RealDuration);
    r.ElapsedSteps = 10000 - RoundHalfEven(10000 * r.RemainingSeconds, r.RealDuration);
    // Steps first, then seconds: rounding 7200 * elapsed / duration at once
    // differs for about a fifth of the day's seconds.
    const std::int32_t game_elapsed = RoundHalfEven(18 * r.ElapsedSteps, 25);
    r.GameSeconds = (SecondsOfDay(current.GameStart) + game_elapsed) % 86400;
    const std::int32_t hours = r.GameSeconds / 3600;
    const std::int32_t minutes = (r.GameSeconds / 60) % 60;
    r.GameTimeText = JoinTwoDigits({hours, minutes, r.GameSeconds % 60});
    r.GameHHMM = hours * 100 + minutes;
    r.CurrentLabel = DoubleHourLabel(current);
    r.NextLabel = DoubleHourLabel(next);
    return r;
}

std::string DoubleHourLabel(const Tqeltime& row) {
    // The clocks ask for the same few labels every second: remember the latest
    // label of each game hour.
    struct Memo {
        std::int32_t game_start = -1;
        std::string hour_name;
        std::string label;
    };
    thread_local std::array<Memo, 24> memo;
    const auto slot = static_cast<std::size_t>(((row.GameStart / 10000) % 24 + 24) % 24);
    Memo& m = memo[slot];
    if (m.game_start == row.GameStart && m.hour_name == row.HourName) {
        return m.label;
    }
    // FormatClockText of the decimal text of GameStart gives its hours and minutes.
    std::string label = row.HourName + "(" +
                        JoinTwoDigits({row.GameStart / 10000, (row.GameStart % 10000) / 100}) + ")";
    EraseAll(label, ":00");
    EraseAll(label, "시");
    m = Memo{row.GameStart, row.HourName, label};
    return label;
}

std::vector<std::string> DoubleHourLabels() {
    ScheduleTable table;
    LoadSchedule(table);
    std::vector<std::string> labels;
    for (int row = 1; row <= kScheduleRows && labels.size() < 12; ++row) {
        std::string label = DoubleHourLabel(table[row]);
        if (std::find(labels.begin(), labels.end(), label) == labels.end()) {
            labels.push_back(std::move(label));
        }
    }
    return labels;
}

}  // namespace gameclock
