/*
 * Computes how far a popup's window and picture have come at a given slide depth. SlideRect and
 * SlideContentOffset belong together: both need the same edge and depth, or the picture shifts
 * inside its window.
 */
#include "widgets/popups/popupslide.h"

namespace gameclock::popups {

QRect ToQRect(const gameclock::PixelRect& rect) {
    return QRect(rect.x, rect.y, rect.width, rect.height);
}

gameclock::PixelRect ToPixelRect(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QRect SlideRect(const QRect& full, TaskbarEdge edge, int depth) {
    switch (edge) {
        case TaskbarEdge::kTop:
            return QRect(full.left(), full.top(), full.width(), depth);
        case TaskbarEdge::kLeft:
            return QRect(full.left(), full.top(), depth, full.height());
        case TaskbarEdge::kRight:
            // QRect::right() is the last column inside, so the edge itself is one further.
            return QRect(full.right() + 1 - depth, full.top(), depth, full.height());
        case TaskbarEdge::kNone:
        case TaskbarEdge::kBottom:
            break;
    }
    // With rows 100 to 219 and a depth of 30, the window covers 190 to 219.
    return QRect(full.left(), full.bottom() + 1 - depth, full.width(), depth);
}

QPoint SlideContentOffset(const QSize& full, TaskbarEdge edge, int depth) {
    switch (edge) {
        case TaskbarEdge::kTop:
            // Negative until fully out: height 120 at depth 30 gives -90, showing the lowest 30
            // rows.
            return QPoint(0, depth - full.height());
        case TaskbarEdge::kLeft:
            return QPoint(depth - full.width(), 0);
        case TaskbarEdge::kRight:
        case TaskbarEdge::kNone:
        case TaskbarEdge::kBottom:
            break;
    }
    return QPoint(0, 0);
}

}  // namespace gameclock::popups
