#include "widgets/desktop/startposition.h"

#include <algorithm>

namespace gameclock::desktop {

QRect KeepInside(const QRect& rect, const QRect& area) {
    // Right and bottom edges first, so that the left and top edges win.
    const int x = std::max(area.left(), std::min(rect.left(), area.right() - rect.width() + 1));
    const int y = std::max(area.top(), std::min(rect.top(), area.bottom() - rect.height() + 1));
    return {QPoint(x, y), rect.size()};
}

QPoint StartPosition(const QRect& screen, const QRect& available, const QSize& size) {
    QRect placed(QPoint(), size);
    placed.moveCenter(screen.center());
    return KeepInside(placed, available).topLeft();
}

}  // namespace gameclock::desktop
