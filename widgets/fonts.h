#pragma once

#include <QFont>
#include <QString>

/// Font names the windows use and their stand-ins.

/// The proportional and the fixed-pitch Korean fonts the windows name.
inline const QString kGulim = QStringLiteral("굴림");
inline const QString kGulimChe = QStringLiteral("굴림체");

/// Call once after the application object exists and before any window is
/// made: where "굴림" or "굴림체" is not installed, registers NanumGothic
/// and NanumGothicCoding as their substitutes. Returns the names that were
/// substituted.
QStringList RegisterFontSubstitutes();

/// The font `family` with characters `pixels` px high, as the windows' form
/// data give font heights.
QFont PixelFont(const QString& family, int pixels, bool bold = false);
