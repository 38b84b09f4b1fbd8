#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "clock.h"
#include "errors.h"
#include "filesearch.h"
#include "text.h"

/// The alarm list "lunexa.gogo", its table of 100 slots and the alarm pass that
/// compares the alarms with the real and the game clock every ten seconds.
namespace gameclock {

/// Number of alarm slots; alarm lines after the 100th are ignored.
inline constexpr int kAlarmSlots = 100;

/// Largest alarm list the loader reads; a larger one is an error naming the
/// file. A list that fails to load is read again at every tick until it is
/// mended, so this bounds the cost of each try: a 16 MiB line of bytes that
/// are no text took half a second a tick, a megabyte takes some 30 ms.
inline constexpr std::size_t kMaxAlarmListBytes = 1u << 20;

/// Fields of an alarm line that are read, positions 0 to 6; any after them
/// are ignored.
inline constexpr std::size_t kAlarmLineFields = 7;

/// Longest title or message, in characters, that a popup gets; a longer one
/// is cut there and ends in "…". A popup shows a few hundred characters at
/// most, and laying out a megabyte of text would stall the window for minutes.
inline constexpr std::size_t kMaxPopupTextChars = 1000;

/// Alarm kinds: the clock an alarm follows. The number is the one written in
/// the alarm list; any other number read there is kept as it is, never fires
/// and, when 0 or less, ends the list.
enum class AlarmKind : std::int32_t {
    kEndOfList = 0,
    kGameTime = 5,   // game clock
    kGroupTime = 6,  // game clock, group colour
    kRealTime = 7,   // real clock
};

/// The number of `kind` as written in the alarm list.
constexpr std::int32_t KindNumber(AlarmKind kind) {
    return static_cast<std::int32_t>(kind);
}

/// Whether a slot of `kind` ends the alarm pass and the arming: 0 or less.
constexpr bool EndsAlarmPass(AlarmKind kind) {
    return KindNumber(kind) <= 0;
}

/// `last_fired_hour` of a slot that may fire at the next pass that finds it
/// due. Any other value is the hour [0, 23] of its own clock in which it last
/// fired.
inline constexpr std::optional<std::int32_t> kArmed = std::nullopt;

/// Whether a window enables its alarm sound submenu and checks "켜기" at
/// creation: both the sound and the alarm list are found in their places,
/// tested with `exists` (FileExists unless given).
bool AlarmSoundAvailable(const ProgramFiles& files, const FileExistsFn& exists = {});

/// One alarm slot. All zero and empty until a line of the alarm list fills it.
struct AlarmSlot {
    std::int32_t number = 0;  // the slot's own number, [1, 100] once loaded
    AlarmKind kind = AlarmKind::kEndOfList;
    std::int32_t start_time = 0;  // HHMM number
    std::int32_t end_time = 0;    // HHMM number
    std::int32_t weekday = 0;     // 0 every day; 1 Monday to 7 Sunday
    std::string title;
    std::string message;  // "//" marks a line break
    // kArmed, or the hour [0, 23] it last fired in. A slot no arming reached
    // reads as fired in hour 0, as it always has.
    std::optional<std::int32_t> last_fired_hour = 0;

    friend bool operator==(const AlarmSlot&, const AlarmSlot&) = default;
};

/// Slots 1 to 100; slot 0 is never used.
struct AlarmTable {
    std::array<AlarmSlot, kAlarmSlots + 1> entries{};

    const AlarmSlot& operator[](int slot) const {
        return entries.at(static_cast<std::size_t>(slot));
    }
    AlarmSlot& operator[](int slot) { return entries.at(static_cast<std::size_t>(slot)); }
    friend bool operator==(const AlarmTable&, const AlarmTable&) = default;
};

/// A line of the alarm list that does not load: a number field that is no
/// integer or one outside 32 bits, or a field missing from a non-empty line. what() reads like
/// `lunexa.gogo, line 3, field 2 (start time): "20:3x" is not a number`.
class AlarmLoadError : public Error {
  public:
    enum class Problem { kNotANumber, kOutOfRange, kMissingField };

    AlarmLoadError(std::string file, int line, int field, Problem problem, std::string text);

    const std::string& File() const noexcept { return file_; }
    /// Line of the file counted from 1 as editors do; slot n is line n + 1.
    int Line() const noexcept { return line_; }
    /// Field position in the line, [1, 6]; field 0 is never read.
    int Field() const noexcept { return field_; }
    /// "kind", "start time", "end time", "weekday", "title" or "message".
    std::string_view FieldName() const noexcept;
    Problem FieldProblem() const noexcept { return problem_; }
    /// The offending field as written; empty for a missing field.
    const std::string& Text() const noexcept { return text_; }
    /// The message without the file and line, e.g.
    /// `field 2 (start time): "20:3x" is not a number`.
    std::string Detail() const;

  private:
    std::string file_;
    int line_;
    int field_;
    Problem problem_;
    std::string text_;
};

/// The name of field `field` of an alarm line, [1, 6]; empty otherwise.
std::string_view AlarmFieldName(int field);

/// Fills `slot` from line `n` (the slot number, [1, 100]) of the alarm list, as
/// the loader does: an empty line resets the slot and arms it; otherwise
/// `number` to `message` are set and `last_fired_hour` is kept. Throws AlarmLoadError
/// naming `file` and line n + 1 at the first field, in field order, that is
/// missing or no integer; the slot is then left as it was.
void LoadAlarmLine(AlarmSlot& slot, std::int32_t n, std::string_view line, const std::string& file);

/// The fields of a non-empty alarm line as the loader reads them: split at
/// "|", at most kAlarmLineFields of them.
StringList SplitAlarmLine(std::string_view line);

/// LoadAlarmLine for a non-empty line already split by SplitAlarmLine.
void LoadAlarmFields(AlarmSlot& slot, std::int32_t n, const StringList& fields,
                     const std::string& file);

/// Why the alarm pass can never fire a slot, whatever the time and the day.
enum class NeverFires {
    kEndsPass,       // its kind is 0 or less: the pass stops at it
    kNoClock,        // its kind follows no clock
    kNoMatchingDay,  // its weekday never matches its clock's (any weekday on the game clock)
    kEmptyWindow,    // no minute of its clock lies in its window
};

/// Asks the pass's own rules why `alarm` can never fire; nullopt when some
/// moment fires it. `gameclock check` advises from this, so it cannot drift
/// from the pass.
std::optional<NeverFires> WhyNeverFires(const AlarmSlot& alarm);

/// The minutes of a day (00:00 to 23:59) that the window of `alarm` holds,
/// as the pass reads its start and end time; [0, 1440].
int MinutesInWindow(const AlarmSlot& alarm);

/// Reads the alarm list at `path` into slots 1 to 100 of `table`; lines after
/// the 100th alarm line are ignored and slots past the file's last line keep
/// what they held. A file of fewer than two lines leaves the table unchanged.
/// Throws FileError when the file cannot be read or holds more than
/// kMaxAlarmListBytes before a zero byte (table unchanged) and
/// AlarmLoadError at the first bad line (earlier slots keep their new contents).
void LoadAlarmList(AlarmTable& table, const std::string& path);

/// One popup the pass shows.
struct AlarmPopup {
    int slot = 0;                            // [1, 100]
    AlarmKind kind = AlarmKind::kEndOfList;  // kRealTime, kGameTime or kGroupTime
    std::string title;    // the alarm's title (at most kMaxPopupTextChars) and a blank
    std::string text;     // the message (ditto) with each "//" made a carriage return
    std::string message;  // the message as written in the file
};

/// Where the pass shows its popups and plays its sound; the windows implement
/// it with the popup component and the sound player, tests record the calls.
class AlarmNotifier {
  public:
    virtual ~AlarmNotifier() = default;
    /// Shows one popup; must not block.
    virtual void ShowPopup(const AlarmPopup& popup) = 0;
    /// Starts playing the wave file at `path` without waiting for it; a sound
    /// still playing is cut off.
    virtual void PlaySound(const std::string& path) = 0;
};

/// The alarm table with its flags, the arming step and the alarm pass.
class AlarmPass {
  public:
    /// `clock` gives the weekday during a pass; `alarm_list` is where ArmAlarms
    /// looks for the list, anew at each arming. Both references must outlive
    /// the pass. Starts with an empty table, AlarmsOff clear and the sound off.
    AlarmPass(const Clock& clock, AlarmNotifier& notifier, FileSearch alarm_list);

    /// Loads the alarm list when it is found in one of its places, otherwise
    /// sets AlarmsOff for good; then arms slot 1 onwards up to and including
    /// the first slot of kind kEndOfList. Throws (FileError, AlarmLoadError, both
    /// naming the file found) from the load, in which case no slot is armed.
    void ArmAlarms();

    /// The alarm pass for the tick's real and game time (HHMM numbers): shows a
    /// popup for every armed alarm whose window holds its clock's time, in slot
    /// order, and plays the sound at most once; re-arms fired alarms whose hour
    /// has passed. Does nothing while AlarmsOff is set. Never throws on data.
    void CheckAlarms(std::int32_t real_hhmm, std::int32_t game_hhmm);

    /// The check mark of the sound-on menu item; off at start.
    void SetSoundOn(bool on) { sound_on_ = on; }
    bool SoundOn() const { return sound_on_; }

    /// Where the sound file is looked for when an alarm fires; only
    /// kAlarmSoundPath unless set.
    void SetSound(FileSearch sound) { sound_ = std::move(sound); }
    const FileSearch& Sound() const { return sound_; }

    /// How the pass tests whether a file exists (the alarm list when arming,
    /// the sound file when an alarm fires); FileExists unless set.
    void SetFileExists(std::function<bool(const std::string&)> exists) {
        file_exists_ = std::move(exists);
    }

    const FileSearch& AlarmList() const { return alarm_list_; }
    /// The alarm list the latest arming read or tried to read; empty before
    /// the first arming and after one that found no list.
    const std::string& AlarmListFile() const { return alarm_list_file_; }
    const AlarmTable& Table() const { return table_; }
    AlarmTable& Table() { return table_; }
    /// Set for good once an arming found no alarm list.
    bool AlarmsOff() const { return alarms_off_; }
    /// Whether the latest pass played the sound.
    bool SoundPlayed() const { return sound_played_; }

  private:
    /// Shows the popup of `alarm` in `slot`, marks it fired in `hour` and plays
    /// the sound when no alarm of this pass has yet.
    void Fire(int slot, AlarmSlot& alarm, std::int32_t hour);
    void PlaySoundOnce();

    const Clock& clock_;
    AlarmNotifier& notifier_;
    FileSearch alarm_list_;
    std::string alarm_list_file_;
    FileSearch sound_{std::string(kAlarmSoundPath)};
    std::function<bool(const std::string&)> file_exists_;
    bool sound_on_ = false;
    AlarmTable table_;
    bool alarms_off_ = false;
    bool sound_played_ = false;
};

}  // namespace gameclock
