// The alarm list: loading, arming and a week of passes, hourly and on the half
// hour, on both clocks. Besides crashes, it checks what each popup carries, the
// arming rule and that a pass plays the sound at most once.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "core/alarms.h"
#include "core/clock.h"
#include "core/errors.h"
#include "fuzzfile.h"

namespace {

using namespace gameclock;
using fuzz::Require;

class CheckingNotifier final : public AlarmNotifier {
  public:
    void ShowPopup(const AlarmPopup& popup) override {
        Require(popup.slot >= 1 && popup.slot <= kAlarmSlots);
        Require(popup.kind == AlarmKind::kRealTime || popup.kind == AlarmKind::kGameTime ||
                popup.kind == AlarmKind::kGroupTime);
        Require(!popup.title.empty() && popup.title.back() == ' ');
        Require(popup.title.size() <= 4 * kMaxPopupTextChars + 4);
        Require(popup.text.size() <= 4 * kMaxPopupTextChars + 3);
        Require(popup.text.find("//") == std::string::npos);
        ++popups;
    }
    void PlaySound(const std::string&) override { ++sounds; }

    int popups = 0;
    int sounds = 0;
};

// The pass reaches slots up to the first whose Kind is not above 0.
int PassEnd(const AlarmTable& table) {
    int slot = 1;
    while (slot < kAlarmSlots && !EndsAlarmPass(table[slot].kind)) {
        ++slot;
    }
    return slot;
}

void RequireArmed(const AlarmTable& table) {
    for (int slot = 1; slot <= kAlarmSlots; ++slot) {
        Require(table[slot].last_fired_hour == kArmed);
        if (table[slot].kind == AlarmKind::kEndOfList) {
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzFile file;
    const std::string& path = file.Write(fuzz::Bytes(data, size));

    LocalTime monday;
    monday.year = 2024;
    monday.month = 6;
    monday.day = 3;
    FakeClock clock(monday);
    CheckingNotifier notifier;
    AlarmPass pass(clock, notifier, path);
    pass.SetSoundOn(true);
    pass.SetFileExists([](const std::string&) { return true; });
    try {
        pass.ArmAlarms();
    } catch (const AlarmLoadError& e) {
        Require(e.File() == path);
        Require(e.Line() >= 2 && e.Line() <= kAlarmSlots + 1);
        Require(std::strlen(e.what()) < path.size() + 300);
        return 0;
    }
    // Any other error (a FileError for a small memory file, an index out of
    // range) escapes and is a finding.
    RequireArmed(pass.Table());

    for (int day = 0; day < 7; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            for (const int minute : {0, 30}) {
                LocalTime t = monday;
                t.day += day;
                t.hour = hour;
                t.minute = minute;
                clock.Set(t);
                const std::int32_t real = hour * 100 + minute;
                const std::int32_t game = ((hour + 7) % 24) * 100 + (59 - minute);
                const int popups = notifier.popups;
                const int sounds = notifier.sounds;
                pass.CheckAlarms(real, game);
                Require(notifier.sounds - sounds == (notifier.popups > popups ? 1 : 0));
                const int end = PassEnd(pass.Table());
                for (int slot = 1; slot < end; ++slot) {
                    const std::optional<std::int32_t> state = pass.Table()[slot].last_fired_hour;
                    const AlarmKind kind = pass.Table()[slot].kind;
                    const std::int32_t hour_now = kind == AlarmKind::kRealTime ? hour : game / 100;
                    if (kind == AlarmKind::kRealTime || kind == AlarmKind::kGameTime ||
                        kind == AlarmKind::kGroupTime) {
                        // Armed, or fired within this hour of its own clock.
                        Require(state == kArmed || state == hour_now);
                    }
                }
            }
        }
        // The alarm check command: load and arm again.
        pass.ArmAlarms();
        RequireArmed(pass.Table());
    }
    return 0;
}
