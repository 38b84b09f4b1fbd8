#pragma once

#include <QIcon>

class QColor;

namespace gameclock::drawing {

/// A small round sample of `color` on a transparent picture, drawn at the
/// size and scale it is shown at, for the colour items of the clock windows'
/// menus. The dot is filled with exactly `color`, in a thin grey ring so that
/// white shows on a light menu. In the icon's "on" state, which a menu shows
/// for a checked item, the dot sits in a bold black ring edged in white.
QIcon ColorDotIcon(const QColor& color);

}  // namespace gameclock::drawing
