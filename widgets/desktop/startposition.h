#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace gameclock::desktop {

/// Where a window of `size` first stands: centred on `around` (gameclock::
/// Centred), the geometry of a screen or of the window it belongs to, then
/// kept inside the work area `available` (gameclock::KeepInside: the clock
/// of a wide quiz strip stays on the screen).
QPoint StartPosition(const QRect& around, const QRect& available, const QSize& size);

}  // namespace gameclock::desktop
