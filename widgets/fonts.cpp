/*
 * Gives the Korean font names a family that can be drawn, and builds fonts sized in pixels.
 */
#include "widgets/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {

bool FamilyInstalled(const QStringList& families, const QString& name) {
    return families.contains(name, Qt::CaseInsensitive);
}

}  // namespace

QStringList RegisterFontSubstitutes() {
    struct Substitute {
        QString name;
        QString latin_name;  // the family name Windows also lists it under
        QString stand_in;
    };
    const Substitute substitutes[] = {
        {kGulim, QStringLiteral("Gulim"), QStringLiteral("NanumGothic")},
        {kGulimChe, QStringLiteral("GulimChe"), QStringLiteral("NanumGothicCoding")},
    };
    const QStringList families = QFontDatabase::families();
    QStringList substituted;
    for (const Substitute& s : substitutes) {
        if (FamilyInstalled(families, s.name)) {
            continue;
        }
        if (FamilyInstalled(families, s.latin_name)) {
            QFont::insertSubstitution(s.name, s.latin_name);
        } else {
            QFont::insertSubstitution(s.name, s.stand_in);
        }
        substituted.append(s.name);
    }
    return substituted;
}

QFont PixelFont(const QString& family, int pixels, bool bold) {
    QFont font(family);
    // A pixel size, unlike a point size, does not change with the screen's DPI.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
