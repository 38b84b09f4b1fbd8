#pragma once

#include <QIcon>

class QColor;

/// A small round dot of `color` on a transparent 16 x 16 picture, for the
/// colour items of the clock windows' menus.
QIcon ColorDotIcon(const QColor& color);
