#include "timetable.h"

namespace gameclock {
namespace {

constexpr std::array<std::string_view, 12> kCycleLabels = {
    "미시(未時) 13~15", "신시(申時) 15~17", "유시(酉時) 17~19", "술시(戌時) 19~21",
    "해시(亥時) 21~23", "자시(子時) 23~01", "축시(丑時) 01~03", "인시(寅時) 03~05",
    "묘시(卯時) 05~07", "진시(辰時) 07~09", "사시(巳時) 09~11", "오시(午時) 11~13"};

constexpr std::array<std::string_view, 12> kCycleDurations = {"14:24", "45:36", "33:36", "19:12",
                                                              "09:36", "04:48", "07:12", "09:36",
                                                              "24:00", "40:48", "24:00", "07:12"};

// The row `offset` places after `row`, row 1 following row 72.
constexpr int RowAfter(int row, int offset) {  // [1, 72]
    return (row - 1 + offset) % kScheduleRows + 1;
}

}  // namespace

HourLists FillHourLists() {
    HourLists lists;
    lists.hour_labels.emplace_back("게임시간간격");
    lists.hour_durations.emplace_back("현실지속시간");
    for (int cycle = 0; cycle < kScheduleRows / 12; ++cycle) {
        for (std::size_t k = 0; k < 12; ++k) {
            lists.hour_labels.emplace_back(kCycleLabels[k]);
            lists.hour_durations.emplace_back(kCycleDurations[k]);
        }
    }
    return lists;
}

const HourLists& BuiltInHourLists() {
    static const HourLists kLists = FillHourLists();
    return kLists;
}

int TimeTableCurrentRow(const ScheduleTable& table, std::int32_t t) {
    for (int row = 1; row <= kScheduleRows; ++row) {
        if (table[row].real_start <= t && t <= table[row].real_end) {
            return row;
        }
    }
    return kScheduleRows;  // only the times of row 72, which runs across midnight
}

TimeTableLines TimeTableLinesAt(const ScheduleTable& table, const HourLists& lists,
                                std::int32_t t) {
    const int current = TimeTableCurrentRow(table, t);
    TimeTableLines lines;
    for (int k = 0; k < kTimeTableLines; ++k) {
        TimeTableLine& line = lines[static_cast<std::size_t>(k)];
        const int r = RowAfter(current, k);
        const auto entry = static_cast<std::size_t>(r);
        line.row = r;
        line.cells[0] = lists.hour_labels.at(entry);
        line.cells[1] =
            FormatClockValue(table[r].real_start) + "~(" + lists.hour_durations.at(entry) + ")";
        for (int j = 1; j <= 3; ++j) {
            line.cells[static_cast<std::size_t>(j) + 1] =
                FormatClockValue(table[RowAfter(r, 12 * j)].real_start) + " ~";
        }
    }
    return lines;
}

}  // namespace gameclock
