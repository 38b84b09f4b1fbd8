#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

namespace gameclock::drawing {

/// The blink beat of the labels and panes: while blinking, an "on" phase (the
/// text in the blink colour) and an "off" phase (the text in the font colour)
/// take turns, starting with "on". Stopping ends in the "off" phase.
class Blinker : public QObject {
    Q_OBJECT

  public:
    explicit Blinker(QObject* parent = nullptr);

    /// Lengths of the two phases; 300 ms each unless set. Takes effect at the
    /// next phase change.
    void SetIntervals(std::chrono::milliseconds on, std::chrono::milliseconds off);
    std::chrono::milliseconds OnInterval() const { return on_; }
    std::chrono::milliseconds OffInterval() const { return off_; }

    /// Starts blinking with an "on" phase; does nothing while already blinking.
    void Start();
    /// Stops blinking and returns to the "off" phase.
    void Stop();
    /// Start() or Stop().
    void SetBlinking(bool blinking);

    bool IsBlinking() const { return blinking_; }
    /// Whether the text should show the blink colour now.
    bool IsOn() const { return on_phase_; }

  signals:
    /// The phase has changed: the holder repaints.
    void PhaseChanged(bool on);

  private:
    void Toggle();

    std::chrono::milliseconds on_{300};
    std::chrono::milliseconds off_{300};
    bool blinking_ = false;
    bool on_phase_ = false;
    QTimer timer_;
};

}  // namespace gameclock::drawing
