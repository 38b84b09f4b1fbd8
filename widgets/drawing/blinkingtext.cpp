/*
 * Picks the text's colour from the blink phase and schedules a repaint when either changes.
 */
#include "widgets/drawing/blinkingtext.h"

namespace gameclock::drawing {

BlinkingText::BlinkingText(QWidget* parent, const QColor& font_color)
    : QWidget(parent), font_color_(font_color) {
    // Asked at each signal, not here, so a subclass's BlinkArea() is the one used.
    connect(&blinker_, &Blinker::PhaseChanged, this, [this] { update(BlinkArea()); });
}

void BlinkingText::SetFontColor(const QColor& color) {
    font_color_ = color;
    update();
}

void BlinkingText::SetBlinkColor(const QColor& color) {
    blink_color_ = color;
    update();
}

QColor BlinkingText::CurrentTextColor() const {
    return blinker_.IsOn() ? blink_color_ : font_color_;
}

}  // namespace gameclock::drawing
