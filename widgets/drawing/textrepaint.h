#pragma once

#include <QRect>
#include <QRectF>
#include <QString>

#include <optional>

#include "widgets/drawing/characterglyphs.h"

namespace gameclock::drawing {

/// A one-line text as a widget shows it: where it stands and, when it is
/// drawn from its laid-out glyphs, those.
struct ShownText {
    QString text;
    std::optional<LaidText> laid;  // when drawn from these glyphs
    QRectF box;                    // its advance and line height, where it stands
};

/// The pixels that drawing `shown` may touch: its box with 2 px more around
/// for glyphs that reach past their advance, and `shadow_depth` px more right
/// and down for a shadow; nothing for an empty text.
QRect TextReach(const ShownText& shown, int shadow_depth = 0);

/// What a widget repaints when its text changes from `before` to `after`,
/// both shown by it: where the two stand (TextReach); or, when both are drawn
/// from their glyphs in the same box, only from the first changed character
/// to the last, as much around. Not cut to the widget: the caller cuts it.
QRect ChangedTextArea(const ShownText& before, const ShownText& after, int shadow_depth = 0);

}  // namespace gameclock::drawing
