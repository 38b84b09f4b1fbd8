#include "widgets/drawing/fonts.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>

namespace gameclock::drawing {

namespace {

Q_LOGGING_CATEGORY(lcFonts, "gameclock.fonts", QtWarningMsg)

bool FamilyInstalled(const QStringList& families, const QString& name) {
    return families.contains(name, Qt::CaseInsensitive);
}

// The first of `wanted` that is installed, or empty.
QString FirstInstalled(const QStringList& families, const QStringList& wanted) {
    for (const QString& name : wanted) {
        if (FamilyInstalled(families, name)) {
            return name;
        }
    }
    return {};
}

int WidestText(const QFont& font, const QStringList& texts) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& text : texts) {
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    return widest;
}

}  // namespace

InstalledFonts InstalledFontFamilies() {
    InstalledFonts installed;
    installed.families = QFontDatabase::families();
    installed.korean = QFontDatabase::families(QFontDatabase::Korean);
    for (const QString& family : installed.korean) {
        if (QFontDatabase::isFixedPitch(family)) {
            installed.korean_fixed.append(family);
        }
    }
    return installed;
}

FontSubstitutes ChooseFontSubstitutes(const InstalledFonts& installed) {
    FontSubstitutes chosen;
    chosen.hangul_missing = installed.korean.isEmpty();
    // An empty result means that `name` is installed or that nothing can stand in for it; callers
    // treat both alike. With NanumGothic as the only Korean font, and not of fixed pitch,
    // kGulimChe finds none of its three named choices and no fixed-pitch family, and so ends at
    // NanumGothic too.
    const auto choose = [&](const QString& name, const QString& latin_name, const QString& stand_in,
                            const QStringList& korean_first) {
        if (FamilyInstalled(installed.families, name)) {
            return QString();
        }
        // Malgun Gothic comes with every Windows since 7; Gulim only with
        // the Korean fonts.
        QString family = FirstInstalled(installed.families,
                                        {latin_name, stand_in, QStringLiteral("Malgun Gothic")});
        if (family.isEmpty() && !korean_first.isEmpty()) {
            family = korean_first.front();
        }
        if (family.isEmpty() && !installed.korean.isEmpty()) {
            family = installed.korean.front();
        }
        return family;
    };
    chosen.gulim = choose(kGulim, QStringLiteral("Gulim"), QStringLiteral("NanumGothic"), {});
    chosen.gulim_che = choose(kGulimChe, QStringLiteral("GulimChe"),
                              QStringLiteral("NanumGothicCoding"), installed.korean_fixed);
    if (!FamilyInstalled(installed.families, kMsSansSerif)) {
        chosen.ms_sans_serif = chosen.gulim.isEmpty() && FamilyInstalled(installed.families, kGulim)
                                   ? kGulim
                                   : chosen.gulim;
    }
    return chosen;
}

QString MissingHangulFontNote() {
    return QStringLiteral(
               "%1: no installed font covers Hangul, so Korean text shows as boxes; "
               "install a Korean font, such as the Debian package fonts-nanum")
        .arg(QCoreApplication::applicationName());
}

QStringList RegisterFontSubstitutes() {
    const FontSubstitutes chosen = ChooseFontSubstitutes(InstalledFontFamilies());
    QStringList substituted;
    for (const auto& [name, stand_in] :
         {std::pair{kGulim, chosen.gulim}, std::pair{kGulimChe, chosen.gulim_che},
          std::pair{kMsSansSerif, chosen.ms_sans_serif}}) {
        if (!stand_in.isEmpty()) {
            QFont::insertSubstitution(name, stand_in);
            substituted.append(name);
        }
    }
    // The warning is given once in a run, however often this is called.
    static bool told = false;
    if (chosen.hangul_missing && !told) {
        told = true;
        qCWarning(lcFonts).noquote() << MissingHangulFontNote();
    }
    return substituted;
}

QFont PixelFont(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont FitFont(const QFont& font, const QStringList& texts, int room) {
    if (WidestText(font, texts) <= room) {
        return font;
    }
    // pixelSize() is -1 for a font sized in points; QFontInfo then gives the size in pixels.
    const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const int smallest = std::max(6, size / 2);
    QFont fitted = font;
    // Narrowing is tried before a smaller size: a 20 px font goes through 95, 90, 85 and 80 % at
    // 20 px, then 100 % at 19 px, down to 80 % at 10 px. A font below 6 px skips the loop and
    // comes back as given.
    for (int pixels = size; pixels >= smallest; --pixels) {
        fitted.setPixelSize(pixels);
        for (int stretch = 100; stretch >= 80; stretch -= 5) {
            if (pixels == size && stretch == 100) {
                continue;  // the font as given, measured above
            }
            fitted.setStretch(stretch);
            if (WidestText(fitted, texts) <= room) {
                return fitted;
            }
        }
    }
    // Nothing fitted: the last font tried is returned, and its texts may still be wider than
    // `room`.
    return fitted;
}

QStringList EveryDigit(const QString& pattern) {
    QStringList texts;
    // "00:00" gives "00:00", "11:11" and so on to "99:99". Only zeros are replaced, so "10" gives
    // "10" to "19".
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1)) {
        QString text = pattern;
        text.replace(u'0', digit);
        texts.append(text);
    }
    return texts;
}

}  // namespace gameclock::drawing
