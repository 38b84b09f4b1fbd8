#include "widgets/desktop/startposition.h"

#include <algorithm>

namespace gameclock::desktop {

QPoint StartPosition(const QRect& screen, const QRect& available, const QSize& size) {
    QRect placed(QPoint(), size);
    placed.moveCenter(screen.center());
    // Right and bottom edges first, so that the left and top edges win.
    const int x =
        std::max(available.left(), std::min(placed.left(), available.right() - size.width() + 1));
    const int y =
        std::max(available.top(), std::min(placed.top(), available.bottom() - size.height() + 1));
    return {x, y};
}

}  // namespace gameclock::desktop
