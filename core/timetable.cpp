/*
 * Builds the twelve lines of the double-hour table for an HHMMSS number. TimeTableLinesAt starts
 * at the current row, wraps past row 72, and joins each row's schedule times with the label and
 * duration texts of the lists it is given. Both sources are indexed by the same row number from 1,
 * which is why FillHourLists puts a heading at entry 0.
 */
#include "timetable.h"

namespace gameclock {
namespace {

constexpr std::array<std::string_view, 12> kCycleLabels = {
    "미시(未時) 13~15", "신시(申時) 15~17", "유시(酉時) 17~19", "술시(戌時) 19~21",
    "해시(亥時) 21~23", "자시(子時) 23~01", "축시(丑時) 01~03", "인시(寅時) 03~05",
    "묘시(卯時) 05~07", "진시(辰時) 07~09", "사시(巳時) 09~11", "오시(午時) 11~13"};

// The row `offset` places after `row`, row 1 following row 72.
constexpr int RowAfter(int row, int offset) {  // [1, 72]
    // Zero-based for the modulo, then back: row 72 with offset 1 gives 72 % 72 + 1 = 1.
    return (row - 1 + offset) % kScheduleRows + 1;
}

}  // namespace

HourLists FillHourLists() {
    HourLists lists;
    lists.hour_labels.emplace_back("게임시간간격");
    lists.hour_durations.emplace_back("현실지속시간");
    const ScheduleTable& table = BuiltInSchedule();
    for (int row = 1; row <= kScheduleRows; ++row) {
        lists.hour_labels.emplace_back(kCycleLabels[static_cast<std::size_t>((row - 1) % 12)]);
        const std::int32_t length = RowSeconds(table[row].real_start, table[row].real_end);
        // A length of 864 seconds splits into 14 and 24, giving "14:24".
        lists.hour_durations.push_back(FormatClockFields({length / 60, length % 60}));  // MM:SS
    }
    return lists;
}

const HourLists& BuiltInHourLists() {
    static const HourLists kLists = FillHourLists();
    return kLists;
}

int TimeTableCurrentRow(const ScheduleTable& table, std::int32_t t) {
    const auto rows = FindScheduleRows(table, t);
    return rows ? rows->current : kScheduleRows;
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
        // Twelve rows make one label cycle, so these are later starts of the same double-hour;
        // from row 70, j = 3 gives 105 % 72 + 1 = 34.
        for (int j = 1; j <= 3; ++j) {
            line.cells[static_cast<std::size_t>(j) + 1] =
                FormatClockValue(table[RowAfter(r, 12 * j)].real_start) + " ~";
        }
    }
    return lines;
}

}  // namespace gameclock
