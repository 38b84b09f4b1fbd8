#include "widgets/drawing/textrepaint.h"

#include <algorithm>
#include <utility>

namespace gameclock::drawing {

namespace {

// Where `after` differs from `before`, both laid out from the same start, in
// px from the start; nothing when their advances differ.
std::optional<std::pair<qreal, qreal>> ChangedSpan(QStringView before, const LaidText& laid_before,
                                                   QStringView after, const LaidText& laid_after) {
    if (laid_before.advance != laid_after.advance) {
        return std::nullopt;
    }
    // With the same advance, the characters after the last change stand
    // where they stood.
    const auto first = static_cast<qsizetype>(
        std::mismatch(before.begin(), before.end(), after.begin(), after.end()).second -
        after.begin());
    const qsizetype most = std::min(before.size(), after.size()) - first;
    qsizetype same_end = 0;
    while (same_end < most &&
           before[before.size() - 1 - same_end] == after[after.size() - 1 - same_end]) {
        ++same_end;
    }
    return std::pair{laid_after.AdvanceBefore(first),
                     laid_after.AdvanceBefore(after.size() - same_end)};
}

// `area` grown by the reach of glyphs past their advance and by the shadow.
QRect Grown(const QRectF& area, int shadow_depth) {
    return area.toAlignedRect().adjusted(-2, -2, 2 + shadow_depth, 2 + shadow_depth);
}

}  // namespace

QRect TextReach(const ShownText& shown, int shadow_depth) {
    return shown.text.isEmpty() ? QRect() : Grown(shown.box, shadow_depth);
}

QRect ChangedTextArea(const ShownText& before, const ShownText& after, int shadow_depth) {
    // The clocks change a few digits of a text every second: where the text
    // keeps its place, only they are repainted, not the whole text and
    // whatever lies under it.
    if (before.laid && after.laid && before.box == after.box) {
        if (const auto span = ChangedSpan(before.text, *before.laid, after.text, *after.laid)) {
            const QRectF& box = after.box;
            return Grown(
                QRectF(box.x() + span->first, box.y(), span->second - span->first, box.height()),
                shadow_depth);
        }
    }
    return TextReach(before, shadow_depth) | TextReach(after, shadow_depth);
}

}  // namespace gameclock::drawing
