/*
 * Shows a value as a filled width in whole pixels and repaints only when that width changes.
 * SetRange and SetValue compare the width before and after their change, and paintEvent draws the
 * same width. Between calls the value stays within the range.
 */
#include "widgets/drawing/smoothprogressbar.h"

#include <QPainter>

#include <algorithm>
#include <utility>

#include "widgets/drawing/accessibility.h"
#include "widgets/drawing/wincolor.h"

namespace gameclock::drawing {

SmoothProgressBar::SmoothProgressBar(QWidget* parent) : QWidget(parent) {
    // Qt then doesn't clear the background, so paintEvent must cover every pixel; its first fill
    // does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    InstallDrawnAccessibility();
}

void SmoothProgressBar::SetRange(int minimum, int maximum) {
    const int filled = FilledWidthNow();
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    // Needs the corrected maximum_: std::clamp requires its bounds in order.
    value_ = std::clamp(value_, minimum_, maximum_);
    if (FilledWidthNow() != filled) {
        update();
    }
}

void SmoothProgressBar::SetValue(int value) {
    const int filled = FilledWidthNow();
    // Clamped before comparing: with 100 held in 0..100, setting 150 notifies nobody.
    const int old_value = std::exchange(value_, std::clamp(value, minimum_, maximum_));
    if (value_ != old_value) {
        NotifyDrawnValueChanged(this, value_);
    }
    if (FilledWidthNow() != filled) {
        update();
    }
}

int SmoothProgressBar::FilledWidth(int inner_width, int value, int minimum, int maximum) {
    if (maximum <= minimum || inner_width <= 0) {
        return 0;
    }
    const long long done = std::clamp(value, minimum, maximum) - minimum;
    // Multiplied before dividing to keep the fraction: 33 of 0..100 in 98 px gives 3234 / 100 =
    // 32.
    return static_cast<int>(done * inner_width / (maximum - minimum));
}

int SmoothProgressBar::FilledWidthNow() const {
    return FilledWidth(width() - 2, value_, minimum_, maximum_);
}

void SmoothProgressBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(rect(), ColorFromWin(wincolor::kBtnShadow));
    // The active group's colours: a clock is never the active window, and
    // Windows' inactive highlight is a pale grey.
    painter.fillRect(inner, palette().color(QPalette::Active, QPalette::Base));
    painter.fillRect(QRect(inner.left(), inner.top(), FilledWidthNow(), inner.height()),
                     palette().color(QPalette::Active, QPalette::Highlight));
}

}  // namespace gameclock::drawing
