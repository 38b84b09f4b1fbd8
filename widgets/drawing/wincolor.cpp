/*
 * Unpacks a Windows colour value with red in its lowest byte: 0x00FFFF becomes RGB 255, 255, 0.
 */
#include "widgets/drawing/wincolor.h"

namespace gameclock::drawing {

QColor ColorFromWin(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

}  // namespace gameclock::drawing
