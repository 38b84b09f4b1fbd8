/*
 * Converts between QColor and Windows colour values, which hold red in the lowest byte.
 */
#include "widgets/wincolor.h"

QColor ColorFromWin(std::uint32_t value) {
    // 0xFFFF00 gives red 0, green 255, blue 255.
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

std::uint32_t WinFromColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<std::uint32_t>(rgb.red()) | (static_cast<std::uint32_t>(rgb.green()) << 8) |
           (static_cast<std::uint32_t>(rgb.blue()) << 16);
}
