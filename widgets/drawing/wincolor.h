#pragma once

#include <QColor>

#include <cstdint>

namespace gameclock::drawing {

/// Windows colour values ($00BBGGRR) as the windows' settings give them, and
/// the named colours they use.

/// The colour of a Windows colour value $00BBGGRR; the top byte is ignored.
QColor ColorFromWin(std::uint32_t value);

/// Named Windows colours as $00BBGGRR values. The system colours take the
/// values of the standard Windows 7 scheme.
namespace wincolor {
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kGray = 0x808080;
inline constexpr std::uint32_t kLime = 0x00FF00;
inline constexpr std::uint32_t kAqua = 0xFFFF00;
inline constexpr std::uint32_t kYellow = 0x00FFFF;
inline constexpr std::uint32_t kFuchsia = 0xFF00FF;
inline constexpr std::uint32_t kRed = 0x0000FF;
inline constexpr std::uint32_t kWindowText = 0x000000;
inline constexpr std::uint32_t kBtnFace = 0xF0F0F0;
inline constexpr std::uint32_t kBtnShadow = 0xA0A0A0;
inline constexpr std::uint32_t kBtnHighlight = 0xFFFFFF;
inline constexpr std::uint32_t kDarkShadow3D = 0x696969;
inline constexpr std::uint32_t kLight3D = 0xE3E3E3;
}  // namespace wincolor

}  // namespace gameclock::drawing
