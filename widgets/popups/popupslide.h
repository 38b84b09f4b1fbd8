#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "core/popupcascade.h"

namespace gameclock::popups {

/// The slide of one alarm popup window, in Qt's terms. Where popups stand and
/// when one finds no room is the core's cascade (core/popupcascade.h), which
/// the simulation shares; here its rectangles become Qt's, and a popup's
/// window and picture follow its depth as it slides in and out.

QRect ToQRect(const gameclock::PixelRect& rect);
gameclock::PixelRect ToPixelRect(const QRect& rect);

/// The window of a popup whose full place is `full` when it is `depth` px deep
/// into its slide, [1, full height or width]: the taskbar-side edge stays
/// where it is in `full` (bottom edge for kBottom and kNone, top for kTop,
/// left for kLeft, right for kRight).
QRect SlideRect(const QRect& full, TaskbarEdge edge, int depth);

/// Where the popup's full picture is drawn inside its SlideRect window, so that
/// it seems to come out from behind the taskbar: the edge away from the
/// taskbar shows first.
QPoint SlideContentOffset(const QSize& full, TaskbarEdge edge, int depth);

}  // namespace gameclock::popups
