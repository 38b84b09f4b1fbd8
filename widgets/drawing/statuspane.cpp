#include "widgets/drawing/statuspane.h"

#include <QEvent>
#include <QPainter>

#include <optional>
#include <utility>

#include "widgets/drawing/accessibility.h"
#include "widgets/drawing/wincolor.h"

namespace gameclock::drawing {

StatusPane::StatusPane(QWidget* parent)
    : BlinkingText(parent, ColorFromWin(wincolor::kWindowText)),
      fill_color_(ColorFromWin(wincolor::kBtnFace)) {
    InstallDrawnAccessibility();
}

void StatusPane::SetCaption(const QString& caption) {
    if (caption == caption_) {
        return;
    }
    // The clocks change a few digits every second: where the text keeps its
    // width, only they are repainted. Hidden, nothing is laid out for it.
    const QString old_caption = std::exchange(caption_, caption);
    NotifyDrawnTextChanged(this);
    if (!isVisible()) {
        laid_.TextChanged();
        update();
        return;
    }
    const std::optional<QRect> changed =
        laid_.TextChanged(old_caption, caption_, font(), CaptionRect(), CaptionFlags());
    update(changed ? *changed & rect() : rect());
}

QRect StatusPane::CaptionRect() const {
    const int inset = frame_ == FrameStyle::kSunken ? 1 : 0;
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
        painter.fillRect(QRect(all.left(), all.bottom(), all.width(), 1), highlight);
        painter.fillRect(QRect(all.right(), all.top(), 1, all.height()), highlight);
    }
    painter.setPen(CurrentTextColor());
    DrawOneLine(painter, CaptionRect(), CaptionFlags(), caption_, laid_.Get(caption_, font()));
}

void StatusPane::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        laid_.FontChanged();
    }
    BlinkingText::changeEvent(event);
}

}  // namespace gameclock::drawing
