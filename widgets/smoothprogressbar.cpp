/*
 * Paints the bar as three overlapping fills, frame, base and highlight, with the highlight's width
 * worked out from plain numbers alone.
 */
#include "widgets/smoothprogressbar.h"

#include <QPainter>

#include <algorithm>

#include "widgets/wincolor.h"

SmoothProgressBar::SmoothProgressBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    // Qt then skips erasing the background, so paintEvent must cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int SmoothProgressBar::FilledWidth(int inner_width, int value, int minimum, int maximum) {
    // An empty range, such as 0 to 0, would divide by zero below.
    if (maximum <= minimum || inner_width <= 0) {
        return 0;
    }
    // Wide, so the product cannot overflow int; 50 of 0 to 100 in 198 px gives 9900 / 100 = 99.
    const long long done = std::clamp(value, minimum, maximum) - minimum;
    return static_cast<int>(done * inner_width / (maximum - minimum));
}

void SmoothProgressBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(rect(), ColorFromWin(wincolor::kBtnShadow));
    painter.fillRect(inner, palette().color(QPalette::Base));
    const int filled = FilledWidth(inner.width(), value(), minimum(), maximum());
    painter.fillRect(QRect(inner.left(), inner.top(), filled, inner.height()),
                     palette().color(QPalette::Highlight));
}
