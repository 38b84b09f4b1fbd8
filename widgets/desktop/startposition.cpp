/*
 * Centres the window first and keeps it inside the work area second, so that the work area wins
 * where the two disagree.
 */
#include "widgets/desktop/startposition.h"

#include "core/desk.h"

namespace gameclock::desktop {

namespace {

gameclock::PixelRect Pixels(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

}  // namespace

QPoint StartPosition(const QRect& around, const QRect& available, const QSize& size) {
    const gameclock::PixelRect placed = gameclock::KeepInside(
        gameclock::Centred(Pixels(around), {size.width(), size.height()}), Pixels(available));
    return {placed.x, placed.y};
}

}  // namespace gameclock::desktop
