#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "clock.h"
#include "errors.h"
#include "filesearch.h"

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

/// `State` of a slot that may fire at the next pass that finds it due. Any
/// other `State` in [0, 23] is the hour of its own clock in which it last fired.
inline constexpr std::int32_t ArmedState = 77;

/// Alarm kinds: the clock an alarm follows and the colour of its popup.
inline constexpr std::int32_t akRealTime = 7;   // real clock
inline constexpr std::int32_t akGameTime = 5;   // game clock
inline constexpr std::int32_t akGroupTime = 6;  // game clock, group colour

/// Popup gradient colours by kind, Windows colour values $00BBGGRR.
inline constexpr std::uint32_t kRealTimeColour = 10092441;   // $0099FF99, light green
inline constexpr std::uint32_t kGameTimeColour = 7326463;    // $006FCAFF, light orange
inline constexpr std::uint32_t kGroupTimeColour = 16764057;  // $00FFCC99, light blue

/// The value of `AlarmsOff` that silences every pass.
inline constexpr std::uint8_t kAlarmsOffValue = 9;

/// Name of the alarm list beside the program file.
inline constexpr std::string_view kAlarmListName = "lunexa.gogo";

/// The sound played when an alarm fires, relative to the working directory.
inline constexpr std::string_view kAlarmSoundPath = "./lunexa00.wav";

/// Whether a window enables its alarm sound submenu and checks "켜기" at
/// creation: both the sound and the alarm list are found in their places,
/// tested with `exists` (FileExists unless given).
bool AlarmSoundAvailable(const ProgramFiles& files, const FileExistsFn& exists = {});

/// Red, green and blue of a colour, each [0, 255].
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// The red, green and blue parts of a Windows colour value $00BBGGRR.
constexpr Rgb RgbOfColour(std::uint32_t colour) {
    return Rgb{static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
               static_cast<int>((colour >> 16) & 0xFFu)};
}
static_assert(RgbOfColour(kRealTimeColour) == Rgb{153, 255, 153});
static_assert(RgbOfColour(kGameTimeColour) == Rgb{255, 202, 111});
static_assert(RgbOfColour(kGroupTimeColour) == Rgb{153, 204, 255});

/// One alarm slot. All zero and empty until a line of the alarm list fills it.
struct TqelAlarm {
    std::int32_t Number = 0;     // the slot's own number, [1, 100] once loaded
    std::int32_t Kind = 0;       // akRealTime, akGameTime, akGroupTime; 0 ends the list
    std::int32_t StartTime = 0;  // HHMM number
    std::int32_t EndTime = 0;    // HHMM number
    std::int32_t Weekday = 0;    // 0 every day; 1 Monday to 7 Sunday
    std::string Title;
    std::string Message;     // "//" marks a line break
    std::int32_t State = 0;  // ArmedState, or the hour [0, 23] it last fired in

    friend bool operator==(const TqelAlarm&, const TqelAlarm&) = default;
};

/// Slots 1 to 100; slot 0 is never used.
struct AlarmTable {
    std::array<TqelAlarm, kAlarmSlots + 1> entries{};

    const TqelAlarm& operator[](int slot) const {
        return entries.at(static_cast<std::size_t>(slot));
    }
    TqelAlarm& operator[](int slot) { return entries.at(static_cast<std::size_t>(slot)); }
    friend bool operator==(const AlarmTable&, const AlarmTable&) = default;
};

/// A line of the alarm list that does not load: a number field that is no
/// integer, or a field missing from a non-empty line. what() reads like
/// `lunexa.gogo, line 3, field 2 (start time): "20:3x" is not a number`.
class AlarmLoadError : public Error {
  public:
    enum class Problem { kNotANumber, kMissingField };

    AlarmLoadError(std::string file, int line, int field, Problem problem, std::string text);

    const std::string& file() const noexcept { return file_; }
    /// Line of the file counted from 1 as editors do; slot n is line n + 1.
    int line() const noexcept { return line_; }
    /// Field position in the line, [1, 6]; field 0 is never read.
    int field() const noexcept { return field_; }
    /// "kind", "start time", "end time", "weekday", "title" or "message".
    std::string_view field_name() const noexcept;
    Problem problem() const noexcept { return problem_; }
    /// The offending field as written; empty for a missing field.
    const std::string& text() const noexcept { return text_; }
    /// The message without the file and line, e.g.
    /// `field 2 (start time): "20:3x" is not a number`.
    std::string detail() const;

  private:
    std::string file_;
    int line_;
    int field_;
    Problem problem_;
    std::string text_;
};

/// The name of field `field` of an alarm line, [1, 6]; empty otherwise.
std::string_view AlarmFieldName(int field);

/// The alarm list's path in `folder` (the folder of the program file). A path
/// separator is put between them when `folder` does not end in one.
std::string AlarmListPath(const std::string& folder);

/// Fills `slot` from line `n` (the slot number, [1, 100]) of the alarm list, as
/// the loader does: an empty line resets the slot and arms it; otherwise
/// `Number` to `Message` are set and `State` is kept. Throws AlarmLoadError
/// naming `file` and line n + 1 at the first field, in field order, that is
/// missing or no integer; the slot is then left as it was.
void LoadAlarmLine(TqelAlarm& slot, std::int32_t n, std::string_view line, const std::string& file);

/// Reads the alarm list at `path` into slots 1 to 100 of `table`; lines after
/// the 100th alarm line are ignored and slots past the file's last line keep
/// what they held. A file of fewer than two lines leaves the table unchanged.
/// Throws FileError when the file cannot be read or holds more than
/// kMaxAlarmListBytes before a zero byte (table unchanged) and
/// AlarmLoadError at the first bad line (earlier slots keep their new contents).
void LoadAlarmList(AlarmTable& table, const std::string& path);

/// One popup the pass shows.
struct AlarmPopup {
    int Slot = 0;                      // [1, 100]
    std::int32_t Kind = 0;             // akRealTime, akGameTime or akGroupTime
    std::string Title;                 // the alarm's Title (at most kMaxPopupTextChars) and a blank
    std::string Text;                  // the Message (ditto) with each "//" made a carriage return
    std::uint32_t GradientColor1 = 0;  // kRealTimeColour, kGameTimeColour or kGroupTimeColour
    std::string Message;               // the Message as written in the file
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
    /// the first slot of Kind 0. Throws (FileError, AlarmLoadError, both
    /// naming the file found) from the load, in which case no slot is armed.
    void ArmAlarms();

    /// The alarm pass for the tick's real and game time (HHMM numbers): shows a
    /// popup for every armed alarm whose window holds its clock's time, in slot
    /// order, and plays the sound at most once; re-arms fired alarms whose hour
    /// has passed. Does nothing while AlarmsOff is set. Never throws on data.
    void CheckAlarms(std::int32_t RealHHMM, std::int32_t GameHHMM);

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
    const AlarmTable& Table() const { return AlarmTable_; }
    AlarmTable& Table() { return AlarmTable_; }
    /// kAlarmsOffValue once an arming found no alarm list, else 0.
    std::uint8_t AlarmsOff() const { return AlarmsOff_; }
    /// Whether the latest pass played the sound.
    bool SoundPlayed() const { return SoundPlayed_; }

  private:
    const Clock& clock_;
    AlarmNotifier& notifier_;
    FileSearch alarm_list_;
    std::string alarm_list_file_;
    FileSearch sound_{std::string(kAlarmSoundPath)};
    std::function<bool(const std::string&)> file_exists_;
    bool sound_on_ = false;
    AlarmTable AlarmTable_;
    std::uint8_t AlarmsOff_ = 0;
    bool SoundPlayed_ = false;
};

}  // namespace gameclock
