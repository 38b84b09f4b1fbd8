/*
 * Turns the built-in text lines into a schedule table and finds the row that holds a given time of
 * day. The lines are parsed and checked during compilation, so a bad edit to them stops the build.
 * LoadSchedule copies the parsed rows into a table, and BuiltInSchedule keeps one such table for
 * the whole program. FindScheduleRows leans on the checked order of the rows: it handles the row
 * across midnight first and then searches the others in halves. Times are HHMMSS numbers
 * throughout, and rows count from 1.
 */
#include "schedule.h"

#include <algorithm>
#include <stdexcept>

#include "text.h"

namespace gameclock {

// clang-format off
constexpr std::array<std::string_view, kScheduleRows + 1> kScheduleLines = {
    "실시작|실끝|겜시작|겜끝|한자시간|낮밤",
    "000224|001647|130000|145959|미시|낮",
    "001648|010223|150000|165959|신시|낮",
    "010224|013559|170000|165959|유시|낮",
    "013600|015511|190000|165959|술시|밤",
    "015512|020447|210000|005959|해시|밤",
    "020448|020935|230000|005959|자시|밤",
    "020936|021647|010000|005959|축시|밤",
    "021648|022623|030000|005959|인시|밤",
    "022624|025023|050000|005959|묘시|밤",
    "025024|033111|070000|005959|진시|낮",
    "033112|035511|090000|005959|사시|낮",
    "035512|040223|110000|005959|오시|낮",
    "040224|041647|130000|005959|미시|낮",
    "041648|050223|150000|005959|신시|낮",
    "050224|053559|170000|005959|유시|낮",
    "053600|055511|190000|005959|술시|밤",
    "055512|060447|210000|005959|해시|밤",
    "060448|060935|230000|005959|자시|밤",
    "060936|061647|010000|005959|축시|밤",
    "061648|062623|030000|005959|인시|밤",
    "062624|065023|050000|005959|묘시|밤",
    "065024|073111|070000|005959|진시|밤",
    "073112|075511|090000|005959|사시|낮",
    "075512|080223|110000|005959|오시|낮",
    "080224|081647|130000|005959|미시|낮",
    "081648|090223|150000|005959|신시|밤",
    "090224|093559|170000|005959|유시|밤",
    "093600|095511|190000|005959|술시|밤",
    "095512|100447|210000|005959|해시|밤",
    "100448|100935|230000|005959|자시|밤",
    "100936|101647|010000|005959|축시|밤",
    "101648|102623|030000|005959|인시|밤",
    "102624|105023|050000|005959|묘시|밤",
    "105024|113111|070000|005959|진시|밤",
    "113112|115511|090000|005959|사시|밤",
    "115512|120223|110000|005959|오시|밤",
    "120224|121647|130000|005959|미시|밤",
    "121648|130223|150000|005959|신시|밤",
    "130224|133559|170000|005959|유시|밤",
    "133600|135511|190000|005959|술시|밤",
    "135512|140447|210000|005959|해시|밤",
    "140448|140935|230000|005959|자시|밤",
    "140936|141647|010000|005959|축시|밤",
    "141648|142623|030000|005959|인시|밤",
    "142624|145023|050000|005959|묘시|밤",
    "145024|153111|070000|005959|진시|밤",
    "153112|155511|090000|005959|사시|밤",
    "155512|160223|110000|005959|오시|밤",
    "160224|161647|130000|005959|미시|밤",
    "161648|170223|150000|005959|신시|밤",
    "170224|173559|170000|005959|유시|밤",
    "173600|175511|190000|005959|술시|밤",
    "175512|180447|210000|005959|해시|밤",
    "180448|180935|230000|005959|자시|밤",
    "180936|181647|010000|005959|축시|밤",
    "181648|182623|030000|005959|인시|밤",
    "182624|185023|050000|005959|묘시|밤",
    "185024|193111|070000|005959|진시|밤",
    "193112|195511|090000|005959|사시|밤",
    "195512|200223|110000|005959|오시|밤",
    "200224|201647|130000|005959|미시|밤",
    "201648|210223|150000|005959|신시|밤",
    "210224|213559|170000|005959|유시|밤",
    "213600|215511|190000|005959|술시|밤",
    "215512|220447|210000|005959|해시|밤",
    "220448|220935|230000|005959|자시|밤",
    "220936|221647|010000|005959|축시|밤",
    "221648|222623|030000|005959|인시|밤",
    "222624|225023|050000|005959|묘시|밤",
    "225024|233111|070000|005959|진시|밤",
    "233112|235511|090000|005959|사시|밤",
    "235512|000223|110000|125959|오시|밤",
};
// clang-format on

namespace {

/// A built-in line's fields, read at compile time; the names point into the line.
struct ParsedLine {
    std::array<std::int32_t, 4> numbers{};  // real_start, real_end, game_start, game_end
    std::string_view hour_name;
    std::string_view day_night;
};

// Cuts four numbers off the front, one separator at a time, then splits the rest into the two
// names. The first data line gives 224, 1647, 130000 and 145959; leading zeros vanish, so 224
// means 00:02:24.
constexpr ParsedLine ParseLine(std::string_view line) {
    ParsedLine parsed;
    for (auto& number : parsed.numbers) {
        const auto digits = ParseDigits(line.substr(0, line.find('|')));
        if (!digits) {
            throw std::logic_error("a built-in schedule line is malformed");
        }
        number = static_cast<std::int32_t>(*digits);
        line.remove_prefix(line.find('|') + 1);
    }
    parsed.hour_name = line.substr(0, line.find('|'));
    parsed.day_night = line.substr(line.find('|') + 1);
    return parsed;
}

// The only reading of the built-in lines. A malformed line fails the build:
// ParseLine's throw is no constant expression.
constexpr std::array<ParsedLine, kScheduleRows + 1> kParsedLines = [] {
    std::array<ParsedLine, kScheduleRows + 1> lines{};
    for (int row = 1; row <= kScheduleRows; ++row) {
        lines[static_cast<std::size_t>(row)] =
            ParseLine(kScheduleLines[static_cast<std::size_t>(row)]);
    }
    return lines;
}();

// Takes rows from 1 to kScheduleRows; 0 would give the empty entry.
constexpr const ParsedLine& Line(int row) {
    return kParsedLines[static_cast<std::size_t>(row)];
}

// Both ends belong to the row: 00:02:24 to 00:16:47 is 864 seconds, not 863.
constexpr std::int32_t RowLength(int row) {  // seconds, [1, 86400]
    return RowSeconds(Line(row).numbers[0], Line(row).numbers[1]);
}

// Compares seconds of the day, since HHMMSS numbers jump at a full minute: row 3 ends at 013559
// and row 4 starts at 013600, 41 apart as numbers but one second apart in time. The last row is
// compared with row 1, and the remainder by 86400 covers an end at 23:59:59.
constexpr bool RowsAreContiguous() {
    for (int row = 1; row <= kScheduleRows; ++row) {
        const int next = row % kScheduleRows + 1;
        if ((SecondsOfDay(Line(row).numbers[1]) + 1) % 86400 != SecondsOfDay(Line(next).numbers[0]))
            return false;
    }
    return true;
}

// Plain HHMMSS numbers sort in time order within a day, so a start above its end means the row
// runs past midnight, as 235512 to 000223 does.
constexpr bool OnlyTheLastRowCrossesMidnight() {
    for (int row = 1; row < kScheduleRows; ++row) {
        if (Line(row).numbers[0] > Line(row).numbers[1])
            return false;
    }
    return Line(kScheduleRows).numbers[0] > Line(kScheduleRows).numbers[1];
}

constexpr bool LengthsAreWholeSteps() {
    for (int row = 1; row <= kScheduleRows; ++row) {
        if (RowLength(row) % 48 != 0)
            return false;
    }
    return true;
}

// Compares each row from 13 on with the one twelve before it: same game start, same length, real
// start four hours later. Row 13 starts at 14544 s, which is row 1's 144 s plus 14400. The game
// end and the names are left out because they may differ between cycles; row 1 ends at 145959 and
// row 13 at 005959.
constexpr bool SixEqualCycles() {
    for (int row = 13; row <= kScheduleRows; ++row) {
        const ParsedLine& line = Line(row);
        const ParsedLine& first = Line(row - 12);
        if (line.numbers[2] != first.numbers[2] || RowLength(row) != RowLength(row - 12))
            return false;
        if (SecondsOfDay(line.numbers[0]) != (SecondsOfDay(first.numbers[0]) + 4 * 3600) % 86400)
            return false;
    }
    return true;
}

// Adding up the first twelve rows is enough, since SixEqualCycles holds the later ones to the same
// lengths.
constexpr std::int32_t CycleLength() {
    std::int32_t total = 0;
    for (int row = 1; row <= 12; ++row)
        total += RowLength(row);
    return total;
}

// Moving a boundary between two rows means changing the end of one and the start of the next. The
// same change is then due in all six cycles, or a check below fails.
static_assert(RowsAreContiguous(), "every second of the day lies in exactly one row");
static_assert(OnlyTheLastRowCrossesMidnight(),
              "rows 1 to 71 rise, so FindScheduleRows can search them in halves");
static_assert(LengthsAreWholeSteps(), "row lengths are multiples of 48 s, so durations are odd");
static_assert(SixEqualCycles(), "rows repeat every twelve, four real hours apart");
static_assert(CycleLength() == 240 * 60, "a game day lasts 240 real minutes");

}  // namespace

// Fills rows 1 to kScheduleRows and leaves entry 0 of the table as it was.
void LoadSchedule(ScheduleTable& table) {
    for (int i = 1; i <= kScheduleRows; ++i) {
        const ParsedLine& line = Line(i);
        ScheduleRow& row = table[i];
        row.real_start = line.numbers[0];
        row.real_end = line.numbers[1];
        row.game_start = line.numbers[2];
        row.game_end = line.numbers[3];
        row.hour_name = line.hour_name;
        row.day_night = line.day_night;
    }
}

const ScheduleTable& BuiltInSchedule() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers. The language makes this initialization happen once even when threads call
    // together.
    static const ScheduleTable kTable = [] {
        ScheduleTable loaded;
        LoadSchedule(loaded);
        return loaded;
    }();
    return kTable;
}

// Example: for t = 12000 (01:20:00) the last start not above t is row 3's 10224. Its end, 13559,
// is not before t, so the result is rows 3 and 4.
std::optional<ScheduleRows> FindScheduleRows(const ScheduleTable& table, std::int32_t t) {
    const ScheduleRow& last = table[kScheduleRows];
    // Row 72 runs across midnight, so the search of rows 1 to 71 below never finds it.
    if ((t >= last.real_start && t <= 235959) || (t >= 0 && t <= last.real_end)) {
        // After the last row the schedule begins again, so the next row is row 1.
        return ScheduleRows{kScheduleRows, 1, last, table[1]};
    }
    // Rows 1 to 71 are sorted and contiguous (checked at compile time), so the
    // row that holds t is the last one starting at or before t.
    const auto begin = table.rows.begin() + 1;
    // The end is exclusive, so the search covers rows 1 to 71 and leaves out the last one, whose
    // start and end do not rise.
    const auto end = table.rows.begin() + kScheduleRows;
    const auto after = std::partition_point(
        begin, end, [t](const ScheduleRow& row) { return row.real_start <= t; });
    // Row 72 has already taken 0 to 000223, so only a negative t gets here.
    if (after == begin) {
        return std::nullopt;
    }
    // Entry 0 lies before the searched range, so the distance from rows.begin() is already a row
    // number; minus one steps back to the last row starting at or before t.
    const auto i = static_cast<int>(after - table.rows.begin()) - 1;
    if (t > table[i].real_end) {
        return std::nullopt;  // 23:55:12 to 23:59:59 are row 72's; later numbers are no time
    }
    // i is at most 71 here, so i + 1 is still a row of the table.
    return ScheduleRows{i, i + 1, table[i], table[i + 1]};
}

}  // namespace gameclock
