/*
 * Paints a face, an optional frame and a caption, in that order, each over the last. CaptionRect
 * and CaptionFlags serve both SetCaption and paintEvent, so a new caption is repainted where it is
 * drawn. The caption's layout is kept between paints and dropped when the font changes.
 */
#include "widgets/drawing/statuspane.h"

#include <QEvent>
#include <QPainter>

#include "widgets/drawing/accessibility.h"
#include "widgets/drawing/wincolor.h"

namespace gameclock::drawing {

StatusPane::StatusPane(QWidget* parent)
    : BlinkingText(parent, ColorFromWin(wincolor::kWindowText)),
      fill_color_(ColorFromWin(wincolor::kBtnFace)) {
    InstallDrawnAccessibility();
}

void StatusPane::SetCaption(const QString& caption) {
    // Set returns false for an unchanged caption, so only a real change is announced.
    if (caption_.Set(*this, caption, CaptionRect(), CaptionFlags())) {
        NotifyDrawnTextChanged(this);
    }
}

QRect StatusPane::CaptionRect() const {
    const int inset = frame_ == FrameStyle::kSunken ? 1 : 0;
    // A sunken 100 x 20 pane gives 96 x 18 at (2, 1); without a frame, 98 x 20 at (1, 0).
    return rect().adjusted(inset + 1, inset, -inset - 1, -inset);
}

int StatusPane::CaptionFlags() const {
    return static_cast<int>(alignment_);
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
    if (frame_ == FrameStyle::kSunken) {
        // Filled rectangles cover whole device pixels at any scale.
        const QColor shadow = ColorFromWin(wincolor::kBtnShadow);
        const QColor highlight = ColorFromWin(wincolor::kBtnHighlight);
        painter.fillRect(QRect(all.left(), all.top(), all.width(), 1), shadow);
        painter.fillRect(QRect(all.left(), all.top(), 1, all.height()), shadow);
        // Drawn after the shadow, the highlight takes the shared top right and bottom left
        // corners.
        painter.fillRect(QRect(all.left(), all.bottom(), all.width(), 1), highlight);
        painter.fillRect(QRect(all.right(), all.top(), 1, all.height()), highlight);
    }
    painter.setPen(CurrentTextColor());
    caption_.Draw(painter, font(), CaptionRect(), CaptionFlags());
}

void StatusPane::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // The kept layout belongs to the old font and would otherwise be drawn again.
        caption_.FontChanged();
    }
    BlinkingText::changeEvent(event);
}

}  // namespace gameclock::drawing
