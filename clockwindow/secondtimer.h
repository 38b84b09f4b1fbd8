#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace gameclock::clockwindow {

/// A once-a-second timer that fires just after each change of the local
/// second. A plain 1000 ms timer drifts against the clock, so the shown time
/// lags by up to a second and now and then a second (one ending in 0, with
/// its alarm pass) is skipped; re-arming from the clock after every tick
/// keeps each tick a few milliseconds into its own second.
class SecondTimer : public QObject {
    Q_OBJECT

  public:
    explicit SecondTimer(QObject* parent = nullptr);

    /// Starts ticking; the first tick comes at the next change of second.
    void Start();
    void Stop();
    bool IsActive() const { return timer_.isActive(); }

    /// Where the milliseconds into the current second come from, [0, 999];
    /// the system clock unless set.
    void SetMillisecondSource(std::function<int()> source) { millisecond_ = std::move(source); }

    /// The wait from a moment `millisecond` ms into a second until just after
    /// the next change of second, ms.
    static int DelayAfter(int millisecond);  // [kLeadMs + 1, 1000 + kLeadMs]

    /// How long after the change of second a tick fires, ms.
    static constexpr int kLeadMs = 5;

  signals:
    void Tick();

  private:
    void Arm();

    QTimer timer_;
    std::function<int()> millisecond_;
};

}  // namespace gameclock::clockwindow
