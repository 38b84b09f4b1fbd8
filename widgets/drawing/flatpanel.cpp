/*
 * Draws a flat panel: a face, an optional border one pixel thick and a one-line caption on top.
 * The border, colour and alignment setters store a value and ask for a repaint, and paintEvent
 * works the picture out again from the stored fields and the current size. SetCaption and
 * paintEvent both go through CaptionRect and CaptionFlags, so the text is placed by the same rules
 * in both.
 */
#include "widgets/drawing/flatpanel.h"

#include <QEvent>
#include <QPainter>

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
    if (caption_.Set(*this, caption, CaptionRect(), CaptionFlags())) {
        NotifyDrawnTextChanged(this);
    }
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
    // 2 px with the border, 1 px without: a bordered panel of 100 x 20 gives a rectangle of 96 x
    // 16 at (2, 2).
    const int inset = (border_ == BorderStyle::kFlatRounded ? 1 : 0) + 1;
    return rect().adjusted(inset, inset, -inset, -inset);
}

int FlatPanel::CaptionFlags() const {
    // A vertical flag given to SetAlignment is masked out here and has no effect.
    return static_cast<int>((alignment_ & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter |
                            Qt::TextSingleLine);
}

void FlatPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        caption_.FontChanged();
    }
    QWidget::changeEvent(event);
}

void FlatPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect all = rect();
    if (border_ == BorderStyle::kNone) {
        painter.fillRect(all, color_);
    } else {
        // QRect::right() is x + width - 1: a panel 10 px wide has right = 9, and its top line
        // covers columns 1 to 8.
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
    if (!caption_.Text().isEmpty()) {
        painter.setPen(font_color_);
        caption_.Draw(painter, font(), CaptionRect(), CaptionFlags());
    }
}

}  // namespace gameclock::drawing
