#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <Qt>

namespace gameclock::drawing {

/// How a centred text's offset from its room is rounded.
enum class TextGrid {
    /// Whole pixels, halved toward zero both ways: the windows' own placing
    /// (the shadowed labels, the popups' lines, the table's cells).
    kPixels,
    /// As QPainter::drawText places a line: halved toward zero in the
    /// shaper's 1/64 px across, exactly down.
    kShaper,
};

/// Where a text's box of `size` (its advance, and its line's height or its
/// lines') stands in `rect` by `alignment`: left, right or centred across,
/// top, bottom or centred down; left and top when the alignment says
/// nothing. A box larger than `rect` goes past it on the side the alignment
/// leaves free, or by half on each side when centred.
QRectF AlignedBox(const QRectF& rect, Qt::Alignment alignment, const QSizeF& size, TextGrid grid);

/// The start of the baseline of a line of text whose box is `box`, in a
/// font of `ascent` (the line's top to its baseline).
inline QPointF Baseline(const QRectF& box, qreal ascent) {
    return box.topLeft() + QPointF(0, ascent);
}

}  // namespace gameclock::drawing
