#include "widgets/drawing/textplacement.h"

#include <cmath>

namespace gameclock::drawing {

namespace {

// Half of `room`, rounded toward zero to the grid's step.
qreal Half(qreal room, qreal step) {
    return step > 0 ? std::trunc(room / step / 2) * step : room / 2;
}

}  // namespace

QRectF AlignedBox(const QRectF& rect, Qt::Alignment alignment, const QSizeF& size, TextGrid grid) {
    // The shaper centres a line across in its 1/64 px units and leaves the
    // height exact; the windows' own placing keeps to whole pixels.
    const qreal across = grid == TextGrid::kPixels ? 1.0 : 1.0 / 64;
    const qreal down = grid == TextGrid::kPixels ? 1.0 : 0.0;
    qreal x = rect.x();
    if (alignment & Qt::AlignRight) {
        x += rect.width() - size.width();
    } else if (alignment & Qt::AlignHCenter) {
        x += Half(rect.width() - size.width(), across);
    }
    qreal y = rect.y();
    if (alignment & Qt::AlignBottom) {
        y += rect.height() - size.height();
    } else if (alignment & Qt::AlignVCenter) {
        y += Half(rect.height() - size.height(), down);
    }
    return {QPointF(x, y), size};
}

}  // namespace gameclock::drawing
