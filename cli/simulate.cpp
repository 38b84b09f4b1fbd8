#include "cli/simulate.h"

#include <optional>

#include "core/alarms.h"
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

/// Writes each popup as one line stamped with the simulated time.
class SimulationNotifier final : public AlarmNotifier {
  public:
    SimulationNotifier(const Clock& clock, std::ostream& out) : clock_(clock), out_(out) {}

    void ShowPopup(const AlarmPopup& popup) override {
        out_ << clock_.Now().DateTimeText() << '\t' << popup.Slot << '\t' << popup.Kind << '\t'
             << popup.GradientColor1 << '\t' << popup.Title << '\t' << popup.Message << '\n';
    }
    void PlaySound(const std::string&) override {}

  private:
    const Clock& clock_;
    std::ostream& out_;
};

bool IsValid(const LocalTime& t) {
    LocalTime whole = t;
    whole.millisecond = 0;
    return LocalTimeFromSerial(SerialSeconds(whole)) == whole;
}

}  // namespace

int RunSimulate(const FileSearch& list, const LocalTime& from, const LocalTime& to,
                std::ostream& out, std::ostream& err) {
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
    SimulationNotifier notifier(clock, out);
    ClockTick tick(clock, view, notifier, list);
    for (std::int64_t s = first; s <= last; ++s) {
        clock.Set(LocalTimeFromSerial(s));
        tick.Tick();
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
