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
    return head + '"' + ShortenText(text, kMaxQuotedChars) + "\" is not a number";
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

std::string_view AlarmLoadError::field_name() const noexcept {
    return AlarmFieldName(field_);
}

std::string AlarmLoadError::detail() const {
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

std::string AlarmListPath(const std::string& folder) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\') {
        path += '/';
    }
    return path.append(kAlarmListName);
}

bool AlarmSoundAvailable(const ProgramFiles& files, const FileExistsFn& exists) {
    return files.sound.Find(exists) && files.alarm_list.Find(exists);
}

void LoadAlarmLine(TqelAlarm& slot, std::int32_t n, std::string_view line,
                   const std::string& file) {
    if (line.empty()) {
        slot = TqelAlarm{};
        slot.Number = n;
        slot.State = ArmedState;
        return;
    }
    // Fields after the message are ignored; a line of a million "|" must not
    // become a million strings.
    const StringList fields = SplitFields(line, "|", kAlarmLineFields);
    const int file_line = n + 1;
    const auto field = [&](int i) -> const std::string& {
        if (static_cast<std::size_t>(i) >= fields.size()) {
            throw AlarmLoadError(file, file_line, i, AlarmLoadError::Problem::kMissingField, {});
        }
        return fields[static_cast<std::size_t>(i)];
    };
    const auto number = [&](int i, bool clock_time) {
        const std::string& text = field(i);
        const auto value = ParseInt32(clock_time ? ReplaceAll(text, ":", "") : text);
        if (!value) {
            throw AlarmLoadError(file, file_line, i, AlarmLoadError::Problem::kNotANumber, text);
        }
        return *value;
    };
    // Fill a copy so that a bad line leaves no slot half old and half new: such
    // a slot would fire with a mix of two alarms after the line is deleted.
    TqelAlarm loaded = slot;
    loaded.Number = n;
    loaded.Kind = number(1, false);
    loaded.StartTime = number(2, true);
    loaded.EndTime = number(3, true);
    loaded.Weekday = number(4, false);
    loaded.Title = field(5);
    loaded.Message = field(6);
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

AlarmPass::AlarmPass(const Clock& clock, AlarmNotifier& notifier, FileSearch alarm_list)
    : clock_(clock),
      notifier_(notifier),
      alarm_list_(std::move(alarm_list)),
      file_exists_([](const std::string& path) { return FileExists(path); }) {}

void AlarmPass::ArmAlarms() {
    const auto found = alarm_list_.Find(file_exists_);
    alarm_list_file_ = found.value_or(std::string());
    if (found) {
        LoadAlarmList(AlarmTable_, *found);
    } else {
        AlarmsOff_ = kAlarmsOffValue;
    }
    // The empty slot that ends the list is armed too; the slots after it keep
    // their State.
    for (int slot = 1; slot <= kAlarmSlots; ++slot) {
        AlarmTable_[slot].State = ArmedState;
        if (AlarmTable_[slot].Kind == 0) {
            break;
        }
    }
}

void AlarmPass::CheckAlarms(std::int32_t RealHHMM, std::int32_t GameHHMM) {
    if (AlarmsOff_ == kAlarmsOffValue) {
        return;
    }
    SoundPlayed_ = false;
    const int today = clock_.Now().Weekday();
    const std::int32_t real_hour = RealHHMM / 100;
    const std::int32_t game_hour = GameHHMM / 100;

    for (int slot = 1; slot <= kAlarmSlots; ++slot) {
        TqelAlarm& alarm = AlarmTable_[slot];
        if (alarm.Kind <= 0) {
            break;
        }
        std::int32_t v = 0;
        std::int32_t w = 0;
        std::int32_t h = 0;
        std::uint32_t colour = 0;
        switch (alarm.Kind) {
            case akRealTime:
                v = RealHHMM;
                w = alarm.Weekday != 0 ? today : 0;
                h = real_hour;
                colour = kRealTimeColour;
                break;
            case akGameTime:
                v = GameHHMM;
                h = game_hour;
                colour = kGameTimeColour;
                break;
            case akGroupTime:
                v = GameHHMM;
                h = game_hour;
                colour = kGroupTimeColour;
                break;
            default:
                // An unknown kind has no clock to follow: it never fires and
                // its State is left alone, but the list goes on after it.
                continue;
        }

        // A window whose end is not after its start runs across midnight; its
        // ends are then excluded, so StartTime == EndTime leaves out one minute.
        const bool in_window = alarm.StartTime < alarm.EndTime
                                   ? alarm.StartTime <= v && v <= alarm.EndTime
                                   : v > alarm.StartTime || v < alarm.EndTime;
        if (in_window && alarm.Weekday == w && alarm.State == ArmedState) {
            AlarmPopup popup;
            popup.Slot = slot;
            popup.Kind = alarm.Kind;
            popup.Title = ShortenText(alarm.Title, kMaxPopupTextChars) + " ";
            popup.Text = ReplaceAll(ShortenText(alarm.Message, kMaxPopupTextChars), "//", "\r");
            popup.GradientColor1 = colour;
            popup.Message = alarm.Message;
            notifier_.ShowPopup(popup);
            alarm.State = h;
            if (sound_on_ && !SoundPlayed_) {
                if (const auto sound = sound_.Find(file_exists_)) {
                    notifier_.PlaySound(*sound);
                    SoundPlayed_ = true;
                }
            }
        } else if (alarm.State < ArmedState && alarm.State != h) {
            alarm.State = ArmedState;
        }
    }
}

}  // namespace gameclock
