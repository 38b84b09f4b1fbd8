/*
 * Turns a PopupLook into a finished picture. RenderPopupImage paints the gradient row by row, the
 * bevel around it, the title and then the text. It takes the text lines from LayoutPopupText,
 * which wraps them through WrapPopupText and gives each line a rectangle. Coordinates are px of
 * the popup throughout; only the image's device pixel ratio turns them into device pixels. Nothing
 * is kept between calls.
 */
#include "widgets/popups/popuplook.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "widgets/drawing/textplacement.h"
#include "widgets/drawing/wincolor.h"

namespace gameclock::popups {

namespace {

int Lerp(int from, int to, int row, int rows) {
    // A single row has no span to divide by, so it takes the start value.
    if (rows <= 1) {
        return from;
    }
    const double exact = static_cast<double>((to - from) * row) / (rows - 1);
    // The step is rounded, not the sum, so direction matters at a half: the middle of three rows
    // is 128 going from 0 to 255, but 127 going from 255 to 0.
    return from + static_cast<int>(std::lround(exact));
}

// A paragraph laid out as one or more lines no wider than `width`.
QStringList WrapParagraph(const QString& paragraph, const QFont& font, int width) {
    if (paragraph.isEmpty()) {
        // An empty paragraph still yields one line, which keeps its row in the block.
        return {QString()};
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before the line's
        // start and length are read.
        line.setLineWidth(width);
        lines.append(paragraph.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    // The blank at a break belongs to neither line; left in, it would push a
    // centred line half a blank to the left.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        // The last line never gets here, so blanks typed at the end of a paragraph stay.
        while (lines[i].endsWith(QLatin1Char(' '))) {
            lines[i].chop(1);
        }
    }
    return lines;
}

void DrawSunkenBevel(QPainter& painter, const QSize& size) {
    const int right = size.width() - 1;
    const int bottom = size.height() - 1;
    // Filled 1 px rectangles rather than lines, so that the bevel covers
    // whole device pixels at any scale. Outer ring, then inner ring: dark
    // above and left, light below and right.
    const auto line = [&painter](int x1, int y1, int x2, int y2, std::uint32_t color) {
        // A QRect made from two points includes both, so equal x or y values give a strip 1 px
        // thick.
        painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), drawing::ColorFromWin(color));
    };
    // The dark strips stop one pixel short, which leaves the top right and bottom left corners to
    // the light ones: at a width of 100 this one covers x 0 to 98, and the light side has 99.
    line(0, 0, right - 1, 0, drawing::wincolor::kBtnShadow);
    line(0, 0, 0, bottom - 1, drawing::wincolor::kBtnShadow);
    line(0, bottom, right, bottom, drawing::wincolor::kBtnHighlight);
    line(right, 0, right, bottom, drawing::wincolor::kBtnHighlight);
    line(1, 1, right - 2, 1, drawing::wincolor::kDarkShadow3D);
    line(1, 1, 1, bottom - 2, drawing::wincolor::kDarkShadow3D);
    line(1, bottom - 1, right - 1, bottom - 1, drawing::wincolor::kLight3D);
    line(right - 1, 1, right - 1, bottom - 1, drawing::wincolor::kLight3D);
}

}  // namespace

QColor GradientRowColor(const QColor& top, const QColor& bottom, int row, int rows) {
    return QColor(Lerp(top.red(), bottom.red(), row, rows),
                  Lerp(top.green(), bottom.green(), row, rows),
                  Lerp(top.blue(), bottom.blue(), row, rows));
}

QStringList WrapPopupText(const QString& text, const QFont& font, int width) {
    QString normalized = text;
    // Pairs go first; otherwise "\r\n" would become two carriage returns and leave an extra empty
    // line.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    normalized.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QStringList lines;
    for (const QString& paragraph : normalized.split(QLatin1Char('\r'))) {
        lines.append(WrapParagraph(paragraph, font, width));
    }
    return lines;
}

QList<PopupTextLine> LayoutPopupText(const PopupLook& look) {
    const int inner_width = look.size.width() - 2 * kPopupBevel;
    // At least 1 px, so that a very narrow popup still wraps to a positive width. A popup 300 px
    // wide has 296 inside the bevel and wraps at 281.
    const int wrap_width = std::max(inner_width - kPopupTextMargin, 1);
    const QFontMetrics metrics(look.font);
    const QStringList lines = WrapPopupText(look.text, look.font, wrap_width);
    const int line_height = metrics.height();
    const QRectF popup(QPointF(0, 0), QSizeF(look.size));
    // The block has the full wrap width even if its lines are shorter, so left-aligned text starts
    // at the same x whatever it says.
    const QRectF block = drawing::AlignedBox(
        popup, Qt::AlignCenter, QSizeF(wrap_width, line_height * static_cast<int>(lines.size())),
        drawing::TextGrid::kPixels);
    // A line to the left or the right stands at that side of the block; a
    // centred one in the middle of the popup, which is the block's middle
    // but for its rounding.
    const Qt::Alignment horizontal = look.text_alignment & Qt::AlignHorizontal_Mask;
    // Anything that is neither left nor right, such as no horizontal flag at all, counts as
    // centred.
    const Qt::Alignment side = (horizontal & Qt::AlignLeft)    ? Qt::AlignLeft
                               : (horizontal & Qt::AlignRight) ? Qt::AlignRight
                                                               : Qt::AlignHCenter;
    QList<PopupTextLine> laid_out;
    qreal y = block.top();
    for (const QString& line : lines) {
        const QRectF row = side == Qt::AlignHCenter
                               ? QRectF(0, y, popup.width(), line_height)
                               : QRectF(block.left(), y, wrap_width, line_height);
        const QRectF box =
            drawing::AlignedBox(row, side, QSizeF(metrics.horizontalAdvance(line), line_height),
                                drawing::TextGrid::kPixels);
        laid_out.append(PopupTextLine{line, box.toRect()});
        y += line_height;
    }
    return laid_out;
}

QImage RenderPopupImage(const PopupLook& look, qreal device_pixel_ratio) {
    const qreal ratio = device_pixel_ratio > 0 ? device_pixel_ratio : 1.0;
    // The buffer is sized in device pixels: 300 px at a ratio of 1.25 make 375.
    QImage image((QSizeF(look.size) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels; this fill is also the whole picture when the bevel
    // leaves no room inside.
    image.fill(look.gradient_bottom);
    const QRect inner = QRect(QPoint(0, 0), look.size)
                            .adjusted(kPopupBevel, kPopupBevel, -kPopupBevel, -kPopupBevel);
    if (inner.isEmpty()) {
        return image;
    }
    QPainter painter(&image);
    for (int row = 0; row < inner.height(); ++row) {
        painter.fillRect(
            QRect(inner.left(), inner.top() + row, inner.width(), 1),
            GradientRowColor(look.gradient_top, look.gradient_bottom, row, inner.height()));
    }
    DrawSunkenBevel(painter, look.size);

    // Set only after the bevel is drawn, since the clip would hide it; from here on no text can
    // paint over it.
    painter.setClipRect(inner);
    painter.setFont(look.title_font);
    painter.setPen(look.title_font_color);
    const QFontMetrics title_metrics(look.title_font);
    painter.drawText(QRect(kPopupTitleInset, kPopupTitleInset, inner.right() + 1 - kPopupTitleInset,
                           title_metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, look.title);

    painter.setFont(look.font);
    painter.setPen(look.font_color);
    const int ascent = QFontMetrics(look.font).ascent();
    for (const PopupTextLine& line : LayoutPopupText(look)) {
        // Drawing at a point places the baseline there, hence the ascent of the same font that the
        // layout measured.
        painter.drawText(drawing::Baseline(line.rect, ascent), line.text);
    }
    return image;
}

}  // namespace gameclock::popups
