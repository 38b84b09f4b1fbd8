/*
 * Paints a one-line caption on a filled face, with an optional sunken frame. Each setter stores
 * its value and calls update(), so several changes in a row can share one repaint, in which
 * paintEvent() reads the fields afresh.
 */
#include "widgets/statuspane.h"

#include <QPainter>

#include "widgets/wincolor.h"

StatusPane::StatusPane(QWidget* parent)
    : BlinkingText(parent, ColorFromWin(wincolor::kWindowText)),
      fill_color_(ColorFromWin(wincolor::kBtnFace)) {}

void StatusPane::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void StatusPane::SetFillColor(const QColor& color) {
    fill_color_ = color;
    update();
}

void StatusPane::SetAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void StatusPane::SetFrameStyle(FrameStyle style) {
    frame_ = style;
    update();
}

void StatusPane::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, fill_color_);
    int inset = 0;
    if (frame_ == FrameStyle::kSunken) {
        inset = 1;
        // Filled rectangles cover whole device pixels at any scale.
        const QColor shadow = ColorFromWin(wincolor::kBtnShadow);
        const QColor highlight = ColorFromWin(wincolor::kBtnHighlight);
        painter.fillRect(QRect(all.left(), all.top(), all.width(), 1), shadow);
        painter.fillRect(QRect(all.left(), all.top(), 1, all.height()), shadow);
        // Drawn after the shadow, so the highlight takes the top-right and bottom-left corner
        // pixels.
        painter.fillRect(QRect(all.left(), all.bottom(), all.width(), 1), highlight);
        painter.fillRect(QRect(all.right(), all.top(), 1, all.height()), highlight);
    }
    painter.setFont(font());
    painter.setPen(CurrentTextColor());
    // In a 100 by 20 pane the framed caption gets x 2 to 97 and y 1 to 18; unframed, x 1 to 98 and
    // the full height.
    painter.drawText(all.adjusted(inset + 1, inset, -inset - 1, -inset),
                     static_cast<int>(alignment_) | Qt::TextSingleLine, caption_);
}
