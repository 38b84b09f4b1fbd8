#pragma once

#include <QProgressBar>

/// A smooth (unbroken) progress bar drawn flat: a thin frame, the bar in the
/// highlight colour from the left, the rest in the base colour. The clocks
/// repaint it every few seconds, so it draws with plain fills instead of the
/// style's gradients.
class SmoothProgressBar : public QProgressBar {
    Q_OBJECT

  public:
    explicit SmoothProgressBar(QWidget* parent = nullptr);

    /// Width of the filled part inside a frame of `inner_width` px for `value`
    /// in [minimum, maximum], rounded down; [0, inner_width].
    static int FilledWidth(int inner_width, int value, int minimum, int maximum);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
