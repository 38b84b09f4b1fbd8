/*
 * Turns readings and table lines into the text of a status line, a JSON object or tab-separated
 * rows. The values come computed from the core functions; the code here settles their order,
 * separators and escaping. StatusJson builds on StatusLine, so both show the same reading in the
 * same words.
 */
#include "readout.h"

#include "core/text.h"

namespace gameclock::cli {

std::string StatusLine(const GameClockReading& reading) {
    return reading.game_time_text + "  " + DoubleHourLine(reading) + "  " +
           std::to_string(reading.progress_percent) + "%";
}

std::string JsonString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string StatusJson(const GameClockReading& reading, std::string_view real_time,
                       const TimeTableLines& lines) {
    std::string tooltip(real_time);
    // `lines` must hold at least three lines, each with two cells or more. The line breaks put in
    // here are escaped by JsonString below.
    for (std::size_t k = 0; k < 3; ++k) {
        tooltip += "\n" + lines[k].cells[0] + "  " + lines[k].cells[1];
    }
    return "{\"text\": " + JsonString(StatusLine(reading)) +
           ", \"tooltip\": " + JsonString(tooltip) +
           ", \"percentage\": " + std::to_string(reading.progress_percent) + "}";
}

void WriteDay(const ScheduleTable& table, std::ostream& out) {
    std::string text =
        "real\trow\tnext\tduration\tremaining\tremaining_text\tpercent\tsteps\tgame_seconds\t"
        "game_time\tgame_hhmm\tcurrent_label\tnext_label\n";
    // Room for 96 bytes a row, about 8.3 MB in all, so that the text is not moved again and again
    // as it grows.
    text.reserve(std::size_t{86400} * 96);
    // `s` counts seconds and `t` is the same moment in clock form: 50106 is 13:55:06, as 13 * 3600
    // + 55 * 60 + 6. The rows are found by `t`, the reading is computed from `s`.
    for (std::int32_t s = 0; s < 86400; ++s) {
        const std::int32_t t = HHMMSSOfSeconds(s);
        const auto rows = FindScheduleRows(table, t);
        if (!rows) {  // never: every second of a day finds its row
            continue;
        }
        const auto r = ComputeGameClock(rows->current_row, rows->next_row, s);
        // The fields must stay in the order of the header line above, thirteen in each.
        const std::string fields[] = {FormatClockValue(t),
                                      std::to_string(rows->current),
                                      std::to_string(rows->next),
                                      std::to_string(r.real_duration),
                                      std::to_string(r.remaining_seconds),
                                      r.remaining_text,
                                      std::to_string(r.progress_percent),
                                      std::to_string(r.elapsed_steps),
                                      std::to_string(r.game_seconds),
                                      r.game_time_text,
                                      std::to_string(r.game_hhmm),
                                      r.current_label,
                                      r.next_label};
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            text += fields[i];
            text += i + 1 < std::size(fields) ? '\t' : '\n';
        }
    }
    out << text;
}

void WriteTable(const TimeTableLines& lines, std::ostream& out) {
    out << "line\trow";
    for (const auto heading : kTimeTableHeadings) {
        out << '\t' << heading;
    }
    out << '\n';
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Lines are numbered from 1, and the cells must follow the order of kTimeTableHeadings.
        out << k + 1 << '\t' << lines[k].row;
        for (const auto& cell : lines[k].cells) {
            out << '\t' << cell;
        }
        out << '\n';
    }
}

}  // namespace gameclock::cli
