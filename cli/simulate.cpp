/*
 * Replays the alarms of a list over a past or future period without waiting for it. A ClockTick
 * runs once for each second on a clock set by hand; its popups reach SimulationNotifier, which
 * writes them as rows, and its alarm errors reach SimulationView, which ends the run. Rows go to
 * `out` and messages to `err`, so the table stays clean. The status is 2 for an unusable period,
 * and 1 for an alarm error or lost output.
 */
#include "cli/simulate.h"

#include <optional>

#include "core/alarmpopups.h"
#include "core/alarms.h"
#include "core/text.h"
#include "core/textfile.h"
#include "core/tick.h"

namespace gameclock::cli {
namespace {

/// Shows nothing; remembers the first alarm error.
class SimulationView final : public SilentClockView {
  public:
    void ShowAlarmError(const std::string& message) override {
        if (!error) {
            error = message;
        }
    }

    std::optional<std::string> error;
};

/// Writes each popup as one line stamped with the simulated time; with a
/// work area, only those that find room there.
class SimulationNotifier final : public AlarmNotifier {
  public:
    SimulationNotifier(const Clock& clock, std::ostream& out,
                       const std::optional<PixelSize>& work_area)
        : clock_(clock), out_(out) {
        if (work_area) {
            // The simulated screen has no taskbar: the whole screen and its work area are the same
            // rectangle.
            const PixelRect area{0, 0, work_area->width, work_area->height};
            screen_.emplace(ScreenAreas{area, area}, kAlarmPopupTiming, kAlarmPopupLayout);
        }
    }

    void ShowPopup(const AlarmPopup& popup) override {
        const LocalTime now = clock_.Now();
        // Asked for each popup, since those shown before take up room. The time is the simulated
        // one in milliseconds, not that of the system.
        if (screen_ && !screen_->Show(SerialSeconds(now) * 1000 + now.millisecond)) {
            return;
        }
        out_ << now.DateTimeText() << '\t' << popup.slot << '\t' << KindNumber(popup.kind) << '\t'
             << AlarmPopupColor(popup.kind) << '\t' << popup.title << '\t' << popup.message << '\n';
    }
    void PlaySound(const std::string&) override {}

  private:
    const Clock& clock_;
    std::ostream& out_;
    std::optional<TimedPopupCascade> screen_;
};

bool IsValid(const LocalTime& t) {
    // A date that does not exist, such as 30 February, comes back from the serial number as
    // another one. Serial numbers count whole seconds, so the milliseconds are cleared before
    // comparing.
    LocalTime whole = t;
    whole.millisecond = 0;
    return LocalTimeFromSerial(SerialSeconds(whole)) == whole;
}

}  // namespace

std::optional<PixelSize> ParseWorkArea(std::string_view text) {
    constexpr int kMaxSide = 100000;
    const auto side = [](std::string_view digits) -> std::optional<int> {
        const auto value = ParseDigits(digits, kMaxSide);
        if (!value || *value < 1) {
            return std::nullopt;
        }
        return static_cast<int>(*value);
    };
    for (const std::string_view separator : {"x", "X", "\u00D7"}) {
        // The first separator found decides. "1024x768" splits at 4 into 1024 and 768; "1024x" has
        // an empty side and is refused. The multiplication sign takes two bytes, hence
        // separator.size() below.
        const std::size_t at = text.find(separator);
        if (at == std::string_view::npos) {
            continue;
        }
        const auto width = side(text.substr(0, at));
        const auto height = side(text.substr(at + separator.size()));
        if (width && height) {
            return PixelSize{*width, *height};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

int RunSimulate(const FileSearch& list, const LocalTime& from, const LocalTime& to,
                std::ostream& out, std::ostream& err, const std::optional<PixelSize>& work_area) {
    for (const auto* t : {&from, &to}) {
        if (!IsValid(*t)) {
            err << "gameclock: " << t->DateTimeText() << " is no valid date and time\n";
            return 2;
        }
    }
    const std::int64_t first = SerialSeconds(from);
    const std::int64_t last = SerialSeconds(to);
    if (last < first) {
        err << "gameclock: --to " << to.DateTimeText() << " is before --from "
            << from.DateTimeText() << '\n';
        return 2;
    }
    // Both ends are simulated, so the period has last - first + 1 seconds, and one of exactly
    // kMaxSimulateSeconds still passes.
    if (last - first >= kMaxSimulateSeconds) {
        err << "gameclock: from " << from.DateTimeText() << " to " << to.DateTimeText()
            << " is longer than " << kMaxSimulateDays << " days, the longest span simulated\n";
        return 2;
    }
    const auto found = list.Find();
    if (!found && list.Places().size() == 1) {
        err << "gameclock: " << list.Places().front() << ": no such file; the alarms stay off\n";
    } else if (!found) {
        err << "gameclock: no alarm list (looked at " << list.PlacesText()
            << "); the alarms stay off\n";
    } else if (list.Places().size() > 1) {
        err << "gameclock: alarm list " << *found << '\n';
    }

    FakeClock clock(from);
    SimulationView view;
    SimulationNotifier notifier(clock, out, work_area);
    ClockTick tick(clock, view, notifier, list);
    // No second may be skipped, and the same `tick` serves them all, so what it remembers carries
    // over from one second to the next.
    for (std::int64_t s = first; s <= last; ++s) {
        clock.Set(LocalTimeFromSerial(s));
        tick.Run();
        if (view.error) {
            err << "gameclock: " << *view.error << '\n';
            return 1;
        }
        if (!out) {
            return 1;  // no reader is left for the lines still to come
        }
    }
    return 0;
}

}  // namespace gameclock::cli
