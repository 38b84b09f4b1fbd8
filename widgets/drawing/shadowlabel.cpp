#include "widgets/drawing/shadowlabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <optional>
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
    const ShownText before = Shown();
    text_ = text;
    text_width_ = -1;
    laid_.TextChanged();
    NotifyDrawnTextChanged(this);
    if (auto_size_ && size() != sizeHint()) {
        TextLayoutChanged();
        return;
    }
    update(ChangedTextArea(before, Shown(), shadow_depth_) & rect());
}

QRect ShadowLabel::TextArea() const {
    return TextReach(Shown(), shadow_depth_) & rect();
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

QRectF ShadowLabel::TextBox() const {
    // Placed as drawText places one line in the label less the shadow's room,
    // on whole pixels.
    const QRect area = rect().adjusted(0, 0, -shadow_depth_, -shadow_depth_);
    return AlignedBox(area, alignment_, QSizeF(TextWidth(), QFontMetrics(font()).height()),
                      TextGrid::kPixels);
}

ShownText ShadowLabel::Shown() const {
    const LaidText* laid = Laid();
    return {text_, laid != nullptr ? std::optional<LaidText>(*laid) : std::nullopt, TextBox()};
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
    const QPointF baseline = Baseline(TextBox(), QFontMetricsF(font()).ascent());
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
