#pragma once

#include <QWidget>

namespace gameclock::drawing {

/// A smooth (unbroken) progress bar drawn flat: a thin frame, the bar in the
/// highlight colour from the left, the rest in the base colour. It keeps no
/// text and draws with plain fills, so a clock that moves it every few
/// seconds pays for neither the style's gradients nor a percentage text.
class SmoothProgressBar : public QWidget {
    Q_OBJECT

  public:
    explicit SmoothProgressBar(QWidget* parent = nullptr);

    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int Value() const { return value_; }
    /// A `maximum` below `minimum` is taken as `minimum`; the value is kept
    /// within the range.
    void SetRange(int minimum, int maximum);
    /// Takes `value` clamped to the range; repaints when the bar moves.
    void SetValue(int value);

    /// Width of the filled part inside a frame of `inner_width` px for `value`
    /// in [minimum, maximum], rounded down; [0, inner_width].
    static int FilledWidth(int inner_width, int value, int minimum, int maximum);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int FilledWidthNow() const;

    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
};

}  // namespace gameclock::drawing
