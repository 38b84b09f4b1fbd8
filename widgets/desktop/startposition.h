#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace gameclock::desktop {

/// `rect` moved as little as needed to lie inside `area`. One wider or taller
/// than `area` stands at its left or top edge, so that its left and top
/// parts stay in sight.
QRect KeepInside(const QRect& rect, const QRect& area);

/// Where a window of `size` first stands: centred on the screen whose
/// geometry is `screen`, then kept inside the screen's work area
/// `available` (the clock of a wide quiz strip stays on the screen).
QPoint StartPosition(const QRect& screen, const QRect& available, const QSize& size);

}  // namespace gameclock::desktop
