#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace gameclock::drawing {

/// Font names the windows use, their stand-ins, and fonts fitted to the room
/// a window's design leaves for a text.

/// The proportional and the fixed-pitch Korean fonts the windows name.
inline const QString kGulim = QStringLiteral("굴림");
inline const QString kGulimChe = QStringLiteral("굴림체");
/// The Windows sans font of the clocks' small buttons.
inline const QString kMsSansSerif = QStringLiteral("MS Sans Serif");

/// The font families installed, as far as choosing stand-ins needs them.
struct InstalledFonts {
    QStringList families;      // every family
    QStringList korean;        // the families that cover Hangul
    QStringList korean_fixed;  // those of them that are fixed-pitch
};

/// The installed families, from the application's font database.
InstalledFonts InstalledFontFamilies();

/// The stand-ins for "굴림" and "굴림체" among `installed`: empty where the
/// font itself is installed; otherwise its Latin name (Gulim, GulimChe),
/// else NanumGothic and NanumGothicCoding, else Malgun Gothic (Windows without
/// its Korean fonts), else any family that covers Hangul (a fixed-pitch one
/// first for "굴림체"); empty too when there is none.
/// "MS Sans Serif", a Windows font, takes the font that draws "굴림" where
/// it is not installed: one letter of it would otherwise load a font family
/// of its own, which costs a clock some 150 KiB.
struct FontSubstitutes {
    QString gulim;
    QString gulim_che;
    QString ms_sans_serif;
    bool hangul_missing = false;  // no installed family covers Hangul
};
FontSubstitutes ChooseFontSubstitutes(const InstalledFonts& installed);

/// The note for a machine without any font that covers Hangul.
QString MissingHangulFontNote();

/// Call once after the application object exists and before any window is
/// made: registers the stand-ins of ChooseFontSubstitutes for the installed
/// fonts and, when no installed font covers Hangul, prints
/// MissingHangulFontNote on stderr (once per process). Returns the names
/// that were substituted.
QStringList RegisterFontSubstitutes();

/// The font `family` with characters `pixels` px high, as the windows' form
/// data give font heights.
QFont PixelFont(const QString& family, int pixels, bool bold = false);

/// `font`, changed as little as needed so that each of `texts` is at most
/// `room` px wide: unchanged when they fit; otherwise narrowed (stretch 95 %
/// down to 80 %) and, if that is not enough, one pixel smaller at a time,
/// each size tried at full width first. Never below half the size or 6 px;
/// when even that is too wide, the smallest narrowest font is given.
QFont FitFont(const QFont& font, const QStringList& texts, int room);

/// `pattern` with every '0' replaced by one digit, for each digit: the texts
/// a clock field such as "00:00:00" can take at its widest.
QStringList EveryDigit(const QString& pattern);

}  // namespace gameclock::drawing
