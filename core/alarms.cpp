#include "alarms.h"

#include <algorithm>

#include "text.h"
#include "textfile.h"

namespace gameclock {
namespace {

// Most characters of a field that a load error quotes.
constexpr std::size_t kMaxQuotedChars = 40;

std::string LoadErrorMessage(const std::string& file, int line, const std::string& detail) {
    return file + ", line " + std::to_string(line) + ", " + detail;
}

std::string LoadErrorDetail(int field, AlarmLoadError::Problem problem, const std::string& text) {
    std::string head =
        "field " + std::to_string(field) + " (" + std::string(AlarmFieldName(field)) + "): ";
    if (problem == AlarmLoadError::Problem::kMissingField) {
        return head + "missing (an alarm line needs 7 fields separated by \"|\")";
    }
    // The text may be a whole line of a file that is no alarm list; a message
    // box with megabytes in it takes many seconds to lay out.
    const std::string quoted = '"' + ShortenText(text, kMaxQuotedChars) + '"';
    if (problem == AlarmLoadError::Problem::kOutOfRange) {
        return head + quoted + " is out of range (-2147483648 to 2147483647)";
    }
    return head + quoted + " is not a number";
}

}  // namespace

AlarmLoadError::AlarmLoadError(std::string file, int line, int field, Problem problem,
                               std::string text)
    : Error(LoadErrorMessage(file, line, LoadErrorDetail(field, problem, text))),
      file_(std::move(file)),
      line_(line),
      field_(field),
      problem_(problem),
      text_(std::move(text)) {}

std::string_view AlarmLoadError::FieldName() const noexcept {
    return AlarmFieldName(field_);
}

std::string AlarmLoadError::Detail() const {
    return LoadErrorDetail(field_, problem_, text_);
}

std::string_view AlarmFieldName(int field) {
    switch (field) {
        case 1:
            return "kind";
        case 2:
            return "start time";
        case 3:
            return "end time";
        case 4:
            return "weekday";
        case 5:
            return "title";
        case 6:
            return "message";
        default:
            return {};
    }
}

bool AlarmSoundAvailable(const ProgramFiles& files, const FileExistsFn& exists) {
    return files.sound.Find(exists) && files.alarm_list.Find(exists);
}

void LoadAlarmLine(AlarmSlot& slot, std::int32_t n, std::string_view line,
                   const std::string& file) {
    if (line.empty()) {
        slot = AlarmSlot{};
        slot.number = n;
        slot.last_fired_hour = kArmed;
        return;
    }
    LoadAlarmFields(slot, n, SplitAlarmLine(line), file);
}

StringList SplitAlarmLine(std::string_view line) {
    // Fields after the message are ignored; a line of a million "|" must not
    // become a million strings.
    return SplitFields(line, "|", kAlarmLineFields);
}

void LoadAlarmFields(AlarmSlot& slot, std::int32_t n, const StringList& fields,
                     const std::string& file) {
    const int file_line = n + 1;
    const auto field = [&](int i) -> const std::string& {
        if (static_cast<std::size_t>(i) >= fields.size()) {
            throw AlarmLoadError(file, file_line, i, AlarmLoadError::Problem::kMissingField, {});
        }
        return fields[static_cast<std::size_t>(i)];
    };
    const auto number = [&](int i, bool clock_time) {
        const std::string& text = field(i);
        const std::string digits = clock_time ? ReplaceAll(text, ":", "") : text;
        const auto value = ParseInt32(digits);
        if (!value) {
            throw AlarmLoadError(file, file_line, i,
                                 HasInt32Form(digits) ? AlarmLoadError::Problem::kOutOfRange
                                                      : AlarmLoadError::Problem::kNotANumber,
                                 text);
        }
        return *value;
    };
    // Fill a copy so that a bad line leaves no slot half old and half new: such
    // a slot would fire with a mix of two alarms after the line is deleted.
    AlarmSlot loaded = slot;
    loaded.number = n;
    // Any number is kept: one that is no kind never fires, 0 or less ends the list.
    loaded.kind = static_cast<AlarmKind>(number(1, false));
    loaded.start_time = number(2, true);
    loaded.end_time = number(3, true);
    loaded.weekday = number(4, false);
    loaded.title = field(5);
    loaded.message = field(6);
    slot = std::move(loaded);
}

void LoadAlarmList(AlarmTable& table, const std::string& path) {
    // The header and at most one line per slot; whatever follows is never read.
    const StringList lines = ReadTextLines(path, kAlarmSlots + 1, kMaxAlarmListBytes);
    if (lines.size() < 2) {
        return;
    }
    const std::size_t last = std::min(lines.size() - 1, static_cast<std::size_t>(kAlarmSlots));
    for (std::size_t n = 1; n <= last; ++n) {
        const int slot = static_cast<int>(n);
        LoadAlarmLine(table[slot], slot, lines[n], path);
    }
}

namespace {

// The clock a slot follows during one pass.
struct FollowedClock {
    std::int32_t hhmm = 0;     // its time, HHMM number
    std::int32_t weekday = 0;  // the weekday the slot must name; 0 for any day
    std::int32_t hour = 0;     // its hour, [0, 23]
};

// The clock `alarm` follows at a pass of `real_hhmm`, `game_hhmm` on `today`;
// nullopt for a kind that has no clock.
std::optional<FollowedClock> ClockFor(const AlarmSlot& alarm, std::int32_t real_hhmm,
                                      std::int32_t game_hhmm, int today) {
    switch (alarm.kind) {
        case AlarmKind::kRealTime:
            return FollowedClock{real_hhmm, alarm.weekday != 0 ? today : 0, real_hhmm / 100};
        case AlarmKind::kGameTime:
        case AlarmKind::kGroupTime:
            return FollowedClock{game_hhmm, 0, game_hhmm / 100};
        default:
            return std::nullopt;
    }
}

// Whether `hhmm` lies in the window from `start` to `end`. A window whose end
// is not after its start runs across midnight; its ends are then excluded, so
// start == end leaves out one minute.
constexpr bool InWindow(std::int32_t start, std::int32_t end, std::int32_t hhmm) {
    return start < end ? start <= hhmm && hhmm <= end : hhmm > start || hhmm < end;
}

// Each weekday the clock gives, 1 Monday to 7 Sunday.
constexpr int kWeekdays = 7;

bool IsDue(const AlarmSlot& alarm, const FollowedClock& clock) {
    return InWindow(alarm.start_time, alarm.end_time, clock.hhmm) &&
           alarm.weekday == clock.weekday && alarm.last_fired_hour == kArmed;
}

AlarmPopup PopupFor(int slot, const AlarmSlot& alarm) {
    AlarmPopup popup;
    popup.slot = slot;
    popup.kind = alarm.kind;
    popup.title = ShortenText(alarm.title, kMaxPopupTextChars) + " ";
    popup.text = ReplaceAll(ShortenText(alarm.message, kMaxPopupTextChars), "//", "\r");
    popup.message = alarm.message;
    return popup;
}

// A slot that fired in another hour than `hour` may fire again.
void ReArmAfterItsHour(AlarmSlot& alarm, std::int32_t hour) {
    if (alarm.last_fired_hour && *alarm.last_fired_hour != hour) {
        alarm.last_fired_hour = kArmed;
    }
}

}  // namespace

std::optional<NeverFires> WhyNeverFires(const AlarmSlot& alarm) {
    if (EndsAlarmPass(alarm.kind)) {
        return NeverFires::kEndsPass;
    }
    // The weekday a slot must name depends on the day, never on the time.
    bool some_day = false;
    for (int today = 1; today <= kWeekdays; ++today) {
        const auto clock = ClockFor(alarm, 0, 0, today);
        if (!clock) {
            return NeverFires::kNoClock;
        }
        some_day = some_day || clock->weekday == alarm.weekday;
    }
    if (!some_day) {
        return NeverFires::kNoMatchingDay;
    }
    if (MinutesInWindow(alarm) == 0) {
        return NeverFires::kEmptyWindow;
    }
    return std::nullopt;
}

int MinutesInWindow(const AlarmSlot& alarm) {
    int minutes = 0;
    for (std::int32_t hour = 0; hour < 24; ++hour) {
        for (std::int32_t minute = 0; minute < 60; ++minute) {
            minutes += InWindow(alarm.start_time, alarm.end_time, hour * 100 + minute) ? 1 : 0;
        }
    }
    return minutes;
}

AlarmPass::AlarmPass(const Clock& clock, AlarmNotifier& notifier, FileSearch alarm_list)
    : clock_(clock),
      notifier_(notifier),
      alarm_list_(std::move(alarm_list)),
      file_exists_([](const std::string& path) { return FileExists(path); }) {}

void AlarmPass::ArmAlarms() {
    const auto found = alarm_list_.Find(file_exists_);
    alarm_list_file_ = found.value_or(std::string());
    if (found) {
        LoadAlarmList(table_, *found);
    } else {
        alarms_off_ = true;
    }
    // The empty slot that ends the list is armed too; the slots after it keep
    // their last fired hour.
    for (int slot = 1; slot <= kAlarmSlots; ++slot) {
        table_[slot].last_fired_hour = kArmed;
        if (table_[slot].kind == AlarmKind::kEndOfList) {
            break;
        }
    }
}

void AlarmPass::CheckAlarms(std::int32_t real_hhmm, std::int32_t game_hhmm) {
    if (alarms_off_) {
        return;
    }
    sound_played_ = false;
    const int today = clock_.Now().Weekday();
    for (int slot = 1; slot <= kAlarmSlots; ++slot) {
        AlarmSlot& alarm = table_[slot];
        if (EndsAlarmPass(alarm.kind)) {
            break;
        }
        // An unknown kind has no clock to follow: it never fires and its last
        // fired hour is left alone, but the list goes on after it.
        const auto clock = ClockFor(alarm, real_hhmm, game_hhmm, today);
        if (!clock) {
            continue;
        }
        if (IsDue(alarm, *clock)) {
            Fire(slot, alarm, clock->hour);
        } else {
            ReArmAfterItsHour(alarm, clock->hour);
        }
    }
}

void AlarmPass::Fire(int slot, AlarmSlot& alarm, std::int32_t hour) {
    notifier_.ShowPopup(PopupFor(slot, alarm));
    alarm.last_fired_hour = hour;
    PlaySoundOnce();
}

void AlarmPass::PlaySoundOnce() {
    if (!sound_on_ || sound_played_) {
        return;
    }
    if (const auto sound = sound_.Find(file_exists_)) {
        notifier_.PlaySound(*sound);
        sound_played_ = true;
    }
}

}  // namespace gameclock
