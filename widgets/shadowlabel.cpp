#include "widgets/shadowlabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

ShadowLabel::ShadowLabel(QWidget* parent) : ShadowLabel(QString(), parent) {}

ShadowLabel::ShadowLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    connect(&blinker_, &Blinker::PhaseChanged, this, [this] { update(); });
}

void ShadowLabel::SetText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    TextLayoutChanged();
}

void ShadowLabel::SetFontColor(const QColor& color) {
    font_color_ = color;
    update();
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

void ShadowLabel::SetBlinkColor(const QColor& color) {
    blink_color_ = color;
    update();
}

QColor ShadowLabel::CurrentTextColor() const {
    return blinker_.IsOn() ? blink_color_ : font_color_;
}

QSize ShadowLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text_) + shadow_depth_,
                 metrics.height() + shadow_depth_);
}

void ShadowLabel::TextLayoutChanged() {
    updateGeometry();
    if (auto_size_) {
        resize(sizeHint());
    }
    update();
}

void ShadowLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        TextLayoutChanged();
    }
    QWidget::changeEvent(event);
}

void ShadowLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setFont(font());
    // Room for the shadow is kept at the right and the bottom, so that an
    // auto-sized label shows all of it.
    const QRect text_rect = rect().adjusted(0, 0, -shadow_depth_, -shadow_depth_);
    const int flags = static_cast<int>(alignment_) | Qt::TextSingleLine;
    if (shadow_depth_ > 0) {
        painter.setPen(shadow_color_);
        painter.drawText(text_rect.translated(shadow_depth_, shadow_depth_), flags, text_);
    }
    painter.setPen(CurrentTextColor());
    painter.drawText(text_rect, flags, text_);
}
