#include "widgets/drawing/shadowlabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>

#include "widgets/drawing/accessibility.h"
#include "widgets/drawing/textplacement.h"

namespace gameclock::drawing {

ShadowLabel::ShadowLabel(QWidget* parent) : ShadowLabel(QString(), parent) {}

ShadowLabel::ShadowLabel(QString text, QWidget* parent)
    : BlinkingText(parent, QColor(0, 0, 0)), text_(std::move(text)) {
    InstallDrawnAccessibility();
}

void ShadowLabel::SetText(const QString& text) {
    if (text == text_) {
        return;
    }
    const QRect old_area = TextArea();
    const int old_width = TextWidth();
    const auto same = static_cast<int>(
        std::mismatch(text_.cbegin(), text_.cend(), text.cbegin(), text.cend()).second -
        text.cbegin());
    text_ = text;
    text_width_ = -1;
    laid_.TextChanged();
    NotifyDrawnTextChanged(this);
    if (auto_size_ && size() != sizeHint()) {
        TextLayoutChanged();
        return;
    }
    // The clocks change a few digits every second: repaint where the old and
    // the new text stand, not the whole label and whatever lies under it; and
    // when the text keeps its width, and so its place, only from the first
    // changed character on (two pixels before it for a glyph reaching left
    // of its advance).
    QRect area = old_area | TextArea();
    if (same > 0 && TextWidth() == old_width) {
        const LaidText* laid = Laid();
        const int before = laid != nullptr
                               ? qRound(laid->AdvanceBefore(same))
                               : QFontMetrics(font()).horizontalAdvance(text_.left(same));
        const int changed_x = TextOrigin().x() + before - 2;
        area.setLeft(std::max(area.left(), changed_x));
    }
    update(area);
}

QRect ShadowLabel::TextArea() const {
    const QRect bounds(TextOrigin(), QSize(TextWidth(), QFontMetrics(font()).height()));
    // One pixel more on each side for glyphs that reach past their advance.
    return bounds.adjusted(-1, -1, shadow_depth_ + 1, shadow_depth_ + 1) & rect();
}

void ShadowLabel::SetShadowColor(const QColor& color) {
    shadow_color_ = color;
    update();
}

void ShadowLabel::SetShadowDepth(int depth) {
    shadow_depth_ = std::max(depth, 0);
    TextLayoutChanged();
}

void ShadowLabel::SetAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void ShadowLabel::SetAutoSize(bool on) {
    auto_size_ = on;
    TextLayoutChanged();
}

QSize ShadowLabel::sizeHint() const {
    return QSize(TextWidth() + shadow_depth_, QFontMetrics(font()).height() + shadow_depth_);
}

void ShadowLabel::TextLayoutChanged() {
    const QSize hint = sizeHint();
    // Each call posts a layout request to the parent, which wakes the event
    // loop once more; an auto-sized label already of its size has not changed.
    if (!auto_size_ || size() != hint) {
        updateGeometry();
    }
    if (auto_size_) {
        resize(hint);
    }
    update();
}

int ShadowLabel::TextWidth() const {
    // Measured when first needed, once for each text and font: measured at
    // once, the texts a label has before its own font is set, or while that
    // font is being fitted, would each keep a font engine and its glyphs in
    // memory for nothing.
    if (text_width_ < 0) {
        const LaidText* laid = Laid();
        text_width_ =
            laid != nullptr ? qRound(laid->advance) : QFontMetrics(font()).horizontalAdvance(text_);
    }
    return text_width_;
}

const LaidText* ShadowLabel::Laid() const {
    return glyph_cache_ ? laid_.Get(text_, font()) : nullptr;
}

void ShadowLabel::SetGlyphCache(bool on) {
    glyph_cache_ = on;
    laid_.FontChanged();
}

QPoint ShadowLabel::TextOrigin() const {
    // Placed as drawText places one line in the label less the shadow's room,
    // on whole pixels.
    const QRect area = rect().adjusted(0, 0, -shadow_depth_, -shadow_depth_);
    return AlignedBox(area, alignment_, QSizeF(TextWidth(), QFontMetrics(font()).height()),
                      TextGrid::kPixels)
        .topLeft()
        .toPoint();
}

void ShadowLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        text_width_ = -1;
        laid_.FontChanged();
        TextLayoutChanged();
    }
    QWidget::changeEvent(event);
}

void ShadowLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Room for the shadow is kept at the right and the bottom, so that an
    // auto-sized label shows all of it.
    const QPointF baseline =
        Baseline(QRectF(TextOrigin(), QSizeF()), QFontMetricsF(font()).ascent());
    const QPointF shadow_baseline = baseline + QPointF(shadow_depth_, shadow_depth_);
    if (const LaidText* laid = Laid()) {
        if (shadow_depth_ > 0) {
            painter.setPen(shadow_color_);
            painter.drawGlyphRun(shadow_baseline, laid->glyphs);
        }
        painter.setPen(CurrentTextColor());
        painter.drawGlyphRun(baseline, laid->glyphs);
        return;
    }
    painter.setFont(font());
    if (shadow_depth_ > 0) {
        painter.setPen(shadow_color_);
        painter.drawText(shadow_baseline, text_);
    }
    painter.setPen(CurrentTextColor());
    painter.drawText(baseline, text_);
}

}  // namespace gameclock::drawing
