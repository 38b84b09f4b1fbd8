#include "widgets/drawing/flatpanel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <optional>
#include <utility>

#include "widgets/drawing/accessibility.h"
#include "widgets/drawing/wincolor.h"

namespace gameclock::drawing {

FlatPanel::FlatPanel(QWidget* parent)
    : QWidget(parent),
      flat_color_(ColorFromWin(wincolor::kBtnShadow)),
      color_(ColorFromWin(wincolor::kBtnFace)),
      font_color_(ColorFromWin(wincolor::kWindowText)) {
    InstallDrawnAccessibility();
}

void FlatPanel::SetBorderOuter(BorderStyle style) {
    border_ = style;
    update();
}

void FlatPanel::SetFlatColor(const QColor& color) {
    flat_color_ = color;
    update();
}

void FlatPanel::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void FlatPanel::SetCaption(const QString& caption) {
    if (caption == caption_) {
        return;
    }
    // The clocks change a caption every second: repaint where the old and the
    // new one stand, not the controls elsewhere on the panel.
    // Where the caption keeps its width, only the characters that changed.
    const QRect old_area = CaptionArea();
    const QString old_caption = std::exchange(caption_, caption);
    NotifyDrawnTextChanged(this);
    const std::optional<QRect> changed =
        laid_.TextChanged(old_caption, caption_, font(), CaptionRect(), CaptionFlags());
    update(changed ? *changed & rect() : old_area | CaptionArea());
}

void FlatPanel::SetAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void FlatPanel::SetFontColor(const QColor& color) {
    font_color_ = color;
    update();
}

QRect FlatPanel::CaptionRect() const {
    const int inset = (border_ == BorderStyle::kFlatRounded ? 1 : 0) + 1;
    return rect().adjusted(inset, inset, -inset, -inset);
}

int FlatPanel::CaptionFlags() const {
    return static_cast<int>((alignment_ & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter |
                            Qt::TextSingleLine);
}

QRect FlatPanel::CaptionArea() {
    if (caption_.isEmpty()) {
        return {};
    }
    const QRect room = CaptionRect();
    const LaidText* laid = laid_.Get(caption_, font());
    const QRect text =
        laid != nullptr ? AlignedTextBox(room, CaptionFlags(), laid->advance, QFontMetricsF(font()))
                              .toAlignedRect()
                        : QFontMetrics(font()).boundingRect(room, CaptionFlags(), caption_);
    // Two pixels more on each side for glyphs that reach past their advance.
    return text.adjusted(-2, -1, 2, 1) & room;
}

void FlatPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        laid_.FontChanged();
    }
    QWidget::changeEvent(event);
}

void FlatPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect all = rect();
    if (border_ == BorderStyle::kNone) {
        painter.fillRect(all, color_);
    } else {
        const int right = all.right();
        const int bottom = all.bottom();
        // The face without the corner pixels, then the border lines that
        // stop one pixel short of each corner; all filled rectangles, which
        // cover whole device pixels at any scale, where lines may not.
        painter.fillRect(all.adjusted(1, 0, -1, 0), color_);
        painter.fillRect(QRect(0, 1, 1, all.height() - 2), color_);
        painter.fillRect(QRect(right, 1, 1, all.height() - 2), color_);
        painter.fillRect(QRect(1, 0, right - 1, 1), flat_color_);
        painter.fillRect(QRect(1, bottom, right - 1, 1), flat_color_);
        painter.fillRect(QRect(0, 1, 1, bottom - 1), flat_color_);
        painter.fillRect(QRect(right, 1, 1, bottom - 1), flat_color_);
    }
    if (!caption_.isEmpty()) {
        painter.setPen(font_color_);
        DrawOneLine(painter, CaptionRect(), CaptionFlags(), caption_, laid_.Get(caption_, font()));
    }
}

}  // namespace gameclock::drawing
