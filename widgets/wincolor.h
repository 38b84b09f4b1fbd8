#pragma once

#include <QColor>

#include <cstdint>

/// Windows colour values ($00BBGGRR) as the windows' settings give them, and
/// the named colours they use.

/// The colour of a Windows colour value $00BBGGRR; the top byte is ignored.
QColor ColorFromWin(std::uint32_t value);

/// The Windows colour value $00BBGGRR of `color`; alpha is dropped.
std::uint32_t WinFromColor(const QColor& color);

/// Named Windows colours as $00BBGGRR values. The system colours take the
/// values of the standard Windows 7 scheme.
namespace wincolor {
inline constexpr std::uint32_t clBlack = 0x000000;
inline constexpr std::uint32_t clWhite = 0xFFFFFF;
inline constexpr std::uint32_t clGray = 0x808080;
inline constexpr std::uint32_t clLime = 0x00FF00;
inline constexpr std::uint32_t clAqua = 0xFFFF00;
inline constexpr std::uint32_t clYellow = 0x00FFFF;
inline constexpr std::uint32_t clFuchsia = 0xFF00FF;
inline constexpr std::uint32_t clRed = 0x0000FF;
inline constexpr std::uint32_t clWindowText = 0x000000;
inline constexpr std::uint32_t clBtnFace = 0xF0F0F0;
inline constexpr std::uint32_t clBtnShadow = 0xA0A0A0;
inline constexpr std::uint32_t clBtnHighlight = 0xFFFFFF;
inline constexpr std::uint32_t cl3DDkShadow = 0x696969;
inline constexpr std::uint32_t cl3DLight = 0xE3E3E3;
}  // namespace wincolor
