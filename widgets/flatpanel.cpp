#include "widgets/flatpanel.h"

#include <QFontMetrics>
#include <QPainter>

#include "widgets/wincolor.h"

FlatPanel::FlatPanel(QWidget* parent)
    : QWidget(parent),
      flat_color_(ColorFromWin(wincolor::kBtnShadow)),
      color_(ColorFromWin(wincolor::kBtnFace)),
      font_color_(ColorFromWin(wincolor::kWindowText)) {}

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
    const QRect old_area = CaptionArea();
    caption_ = caption;
    update(old_area | CaptionArea());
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

QRect FlatPanel::CaptionArea() const {
    if (caption_.isEmpty()) {
        return {};
    }
    const QRect room = CaptionRect();
    // Two pixels more on each side for glyphs that reach past their advance.
    return QFontMetrics(font())
               .boundingRect(room, CaptionFlags(), caption_)
               .adjusted(-2, -1, 2, 1) &
           room;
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
        painter.setFont(font());
        painter.setPen(font_color_);
        painter.drawText(CaptionRect(), CaptionFlags(), caption_);
    }
}
