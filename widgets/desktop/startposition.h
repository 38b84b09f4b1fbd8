#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace gameclock::desktop {

/// Where a window of `size` first stands: centred on the screen whose
/// geometry is `screen`, then moved as little as needed to lie inside the
/// screen's work area `available`. A window wider or taller than the work
/// area starts at its left or top edge, so that its left and top parts (the
/// clock of a wide quiz strip) stay on the screen.
QPoint StartPosition(const QRect& screen, const QRect& available, const QSize& size);

}  // namespace gameclock::desktop
