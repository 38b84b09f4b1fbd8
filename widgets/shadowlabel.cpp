#include "widgets/shadowlabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>

ShadowLabel::ShadowLabel(QWidget* parent) : ShadowLabel(QString(), parent) {}

ShadowLabel::ShadowLabel(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
    static_text_.setTextFormat(Qt::PlainText);
    static_text_.setPerformanceHint(QStaticText::AggressiveCaching);
    PrepareText();
    connect(&blinker_, &Blinker::PhaseChanged, this, [this] { update(TextArea()); });
}

void ShadowLabel::SetText(const QString& text) {
    if (text == text_) {
        return;
    }
    if (auto_size_) {
        text_ = text;
        PrepareText();
        TextLayoutChanged();
        return;
    }
    // The clocks change a few digits every second: repaint where the old and
    // the new text stand, not the whole label and whatever lies under it.
    const QRect old_area = TextArea();
    text_ = text;
    PrepareText();
    update(old_area | TextArea());
}

QRect ShadowLabel::TextArea() const {
    const QRect text_rect = rect().adjusted(0, 0, -shadow_depth_, -shadow_depth_);
    const int flags = static_cast<int>(alignment_) | Qt::TextSingleLine;
    const QRect bounds = QFontMetrics(font()).boundingRect(text_rect, flags, text_);
    // One pixel more on each side for glyphs that reach past their advance.
    return bounds.adjusted(-1, -1, shadow_depth_ + 1, shadow_depth_ + 1) & rect();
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

void ShadowLabel::PrepareText() {
    static_text_.setText(text_);
    static_text_.prepare(QTransform(), font());
}

QPoint ShadowLabel::TextOrigin() const {
    // Placed as drawText places one line in the label less the shadow's room.
    const QRect area = rect().adjusted(0, 0, -shadow_depth_, -shadow_depth_);
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(text_);
    const int height = metrics.height();
    int x = area.left();
    if (alignment_ & Qt::AlignHCenter) {
        x += (area.width() - width) / 2;
    } else if (alignment_ & Qt::AlignRight) {
        x += area.width() - width;
    }
    int y = area.top();
    if (alignment_ & Qt::AlignVCenter) {
        y += (area.height() - height) / 2;
    } else if (alignment_ & Qt::AlignBottom) {
        y += area.height() - height;
    }
    return {x, y};
}

void ShadowLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        PrepareText();
        TextLayoutChanged();
    }
    QWidget::changeEvent(event);
}

void ShadowLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setFont(font());
    // Room for the shadow is kept at the right and the bottom, so that an
    // auto-sized label shows all of it.
    const QPoint origin = TextOrigin();
    if (shadow_depth_ > 0) {
        painter.setPen(shadow_color_);
        painter.drawStaticText(origin + QPoint(shadow_depth_, shadow_depth_), static_text_);
    }
    painter.setPen(CurrentTextColor());
    painter.drawStaticText(origin, static_text_);
}
