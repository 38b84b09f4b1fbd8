/*
 * Paints a table cell directly, without the style's own item drawing. Control passes from paint to
 * DrawCell, which picks a background and a text colour from the row and state, fills the cell and
 * draws its text over that. Nothing is kept between calls, and the painter gets its clip, font and
 * pen back at the end.
 */
#include "timetable/timetabledelegate.h"

#include <QFontMetrics>
#include <QPainter>

#include "widgets/drawing/textplacement.h"

namespace gameclock::timetable {

void TimeTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    DrawCell(painter, option, index);
}

void TimeTableDelegate::DrawCell(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const QPalette& palette = option.palette;
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    QColor background;
    QColor foreground;
    // Tested before the selection, so row 0 keeps the heading colours even if it is marked
    // selected.
    if (index.row() == 0) {
        // The heading row is a fixed row: button face, like the window behind it.
        background = palette.color(QPalette::Active, QPalette::Button);
        foreground = palette.color(QPalette::Active, QPalette::WindowText);
    } else if (option.state.testFlag(QStyle::State_Selected)) {
        background = palette.color(group, QPalette::Highlight);
        foreground = palette.color(group, QPalette::HighlightedText);
    } else {
        background = palette.color(group, QPalette::Base);
        foreground = palette.color(group, QPalette::WindowText);
    }

    const QRect& rect = option.rect;
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(option.font);

    painter->save();
    // A text wider than the cell starts left of it; the clip keeps it off the neighbouring cells.
    painter->setClipRect(rect);
    painter->fillRect(rect, background);
    painter->setFont(option.font);
    painter->setPen(foreground);
    const QRectF box = drawing::AlignedBox(
        rect.adjusted(0, kTextTop, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
        QSizeF(metrics.horizontalAdvance(text), metrics.height()), drawing::TextGrid::kPixels);
    // This drawText overload takes the left end of the baseline, not the top left corner, hence
    // the ascent.
    painter->drawText(drawing::Baseline(box, metrics.ascent()), text);
    painter->restore();
}

}  // namespace gameclock::timetable
