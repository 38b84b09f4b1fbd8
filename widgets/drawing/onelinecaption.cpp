/*
 * Swaps a caption's text and repaints only what differs, by comparing how the caption stands
 * before and after the change. Set and Draw must be given the same rectangle, flags and font, or
 * the repainted area misses the drawn text.
 */
#include "widgets/drawing/onelinecaption.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <optional>

namespace gameclock::drawing {

bool OneLineCaption::Set(QWidget& widget, const QString& text, const QRect& rect, int flags) {
    if (text == text_) {
        return false;
    }
    // Hidden, nothing is laid out for it.
    if (!widget.isVisible()) {
        text_ = text;
        laid_.TextChanged();
        widget.update();
        return true;
    }
    // Taken while text_ still holds the old caption: Shown lays out text_, and the result carries
    // its own copy of the layout, so the cache can then move on.
    const ShownText before = Shown(widget.font(), rect, flags);
    text_ = text;
    laid_.TextChanged();
    widget.update(ChangedTextArea(before, Shown(widget.font(), rect, flags)) & widget.rect());
    return true;
}

void OneLineCaption::Draw(QPainter& painter, const QFont& font, const QRect& rect, int flags) {
    DrawOneLine(painter, rect, flags, text_, laid_.Get(text_, font));
}

ShownText OneLineCaption::Shown(const QFont& font, const QRect& rect, int flags) {
    // Where DrawOneLine puts it: from its glyphs, or as the shaper places it.
    const QFontMetricsF metrics(font);
    const LaidText* laid = laid_.Get(text_, font);
    if (const std::optional<QRectF> box = GlyphBox(rect, flags, laid, metrics)) {
        return {text_, *laid, *box};
    }
    // Without a layout, ChangedTextArea repaints both texts whole.
    return {text_, std::nullopt,
            metrics.boundingRect(QRectF(rect), flags | Qt::TextSingleLine, text_)};
}

}  // namespace gameclock::drawing
