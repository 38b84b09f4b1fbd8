// The fonts and colours the windows name: the Windows colour values, the
// stand-ins for the Korean fonts, and fonts fitted to their room.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

#include <algorithm>

#include "widgets/drawing/fonts.h"
#include "widgets/drawing/wincolor.h"

using gameclock::drawing::ChooseFontSubstitutes;
using gameclock::drawing::ColorFromWin;
using gameclock::drawing::EveryDigit;
using gameclock::drawing::FitFont;
using gameclock::drawing::FontSubstitutes;
using gameclock::drawing::kGulim;
using gameclock::drawing::kGulimChe;
using gameclock::drawing::kMsSansSerif;
using gameclock::drawing::MissingHangulFontNote;
using gameclock::drawing::PixelFont;
using gameclock::drawing::RegisterFontSubstitutes;
namespace wincolor = gameclock::drawing::wincolor;

class FontsTest : public QObject {
    Q_OBJECT

  private slots:
    void windowsColours_data();
    void windowsColours();

    void fontSubstitutes();
    void fontSubstituteChoice_data();
    void fontSubstituteChoice();
    void fitFont_data();
    void fitFont();
};

// Windows keeps red in the lowest byte, so the hex digits read in the order blue, green, red.
// 16750899 is 0xFF9933: 0x33 gives red 51, 0x99 green 153 and 0xFF blue 255.
void FontsTest::windowsColours_data() {
    QTest::addColumn<uint>("value");
    QTest::addColumn<QColor>("color");
    QTest::newRow("blink colour $FF9933") << 16750899u << QColor(51, 153, 255);
    QTest::newRow("real-time alarm $0099FF99") << 10092441u << QColor(153, 255, 153);
    QTest::newRow("clock key $060606") << 394758u << QColor(6, 6, 6);
    // Just the low byte is set here, so the result must be a pure red; with the bytes taken the
    // other way round it would be blue.
    QTest::newRow("study key 153") << 153u << QColor(153, 0, 0);
    QTest::newRow("kAqua is cyan") << wincolor::kAqua << QColor(0, 255, 255);
    QTest::newRow("kYellow") << wincolor::kYellow << QColor(255, 255, 0);
}

void FontsTest::windowsColours() {
    QFETCH(uint, value);
    QFETCH(QColor, color);
    QCOMPARE(ColorFromWin(value), color);
    // The top byte of a colour value is no part of the colour.
    QCOMPARE(ColorFromWin(value | 0x02000000u), color);
}

// Checks the returned list first, then QFont's table, then what font matching makes of it. The
// later stages need more of the machine, so the skips leave them out where they cannot hold;
// comparisons made before a skip still count.
void FontsTest::fontSubstitutes() {
    const QStringList substituted = RegisterFontSubstitutes();
    const QStringList families = QFontDatabase::families();
    if (families.contains(kGulim) || families.contains(QStringLiteral("Gulim"))) {
        QSKIP("Gulim is installed here");
    }
    QCOMPARE(substituted, (QStringList{kGulim, kGulimChe, kMsSansSerif}));
    // Compared in lower case because Qt does not keep the capitals of the names in its
    // substitution table.
    QCOMPARE(QFont::substitute(kGulim).toLower(), QStringLiteral("nanumgothic"));
    QCOMPARE(QFont::substitute(kGulimChe).toLower(), QStringLiteral("nanumgothiccoding"));
    QCOMPARE(QFont::substitute(kMsSansSerif).toLower(), QStringLiteral("nanumgothic"));
    if (!families.contains(QStringLiteral("NanumGothic"))) {
        QSKIP("the Nanum fonts are not installed");
    }
    // QFontInfo tells which family the matching really picked, where QFont::family() would just
    // hand back the name that was asked for.
    QCOMPARE(QFontInfo(QFont(kGulim)).family(), QStringLiteral("NanumGothic"));
    QCOMPARE(QFontInfo(QFont(kGulimChe)).family(), QStringLiteral("NanumGothicCoding"));
    QCOMPARE(QFontInfo(QFont(kMsSansSerif)).family(), QStringLiteral("NanumGothic"));
}

void FontsTest::fontSubstituteChoice_data() {
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QStringList>("korean");
    QTest::addColumn<QStringList>("korean_fixed");
    QTest::addColumn<QString>("gulim");
    QTest::addColumn<QString>("gulim_che");
    QTest::addColumn<QString>("ms_sans_serif");
    QTest::addColumn<bool>("hangul_missing");
    const QStringList nanum = {"DejaVu Sans", "NanumGothic", "NanumGothicCoding", "NanumMyeongjo"};
    QTest::newRow("Gulim itself needs no stand-in, and stands in for MS Sans Serif")
        << QStringList{kGulim, kGulimChe, "NanumGothic"} << QStringList{kGulim, kGulimChe}
        << QStringList{kGulimChe} << ""
        << "" << kGulim << false;
    QTest::newRow("MS Sans Serif installed")
        << QStringList{kMsSansSerif, "NanumGothic", "NanumGothicCoding"}
        << QStringList{"NanumGothic", "NanumGothicCoding"} << QStringList{"NanumGothicCoding"}
        << "NanumGothic"
        << "NanumGothicCoding"
        << "" << false;
    // NanumGothic is there too, but the real font under its Latin name must be preferred to it,
    // for MS Sans Serif as well.
    QTest::newRow("Latin names") << QStringList{"Gulim", "GulimChe", "NanumGothic"}
                                 << QStringList{"Gulim", "GulimChe", "NanumGothic"}
                                 << QStringList{"GulimChe"} << "Gulim"
                                 << "GulimChe"
                                 << "Gulim" << false;
    // mid(1) drops DejaVu Sans, the first of the list, so just the Nanum families count as Korean.
    QTest::newRow("Nanum") << nanum << nanum.mid(1) << QStringList{"NanumGothicCoding"}
                           << "NanumGothic"
                           << "NanumGothicCoding"
                           << "NanumGothic" << false;
    QTest::newRow("Nanum without its coding font")
        << QStringList{"DejaVu Sans", "NanumGothic", "NanumMyeongjo"}
        << QStringList{"NanumGothic", "NanumMyeongjo"} << QStringList{} << "NanumGothic"
        << "NanumGothic"
        << "NanumGothic" << false;
    QTest::newRow("Windows without its Korean fonts: Malgun Gothic for both")
        << QStringList{"Arial", "Courier New", "Malgun Gothic", "Microsoft Sans Serif", "MS Gothic"}
        << QStringList{"Malgun Gothic"} << QStringList{} << "Malgun Gothic"
        << "Malgun Gothic"
        << "Malgun Gothic" << false;
    // UnTaza is last in the list of families, yet it is the one in the fixed-pitch list, so
    // gulim_che must take it; the other names get the first Korean family.
    QTest::newRow("any Korean font, a fixed-pitch one for 굴림체")
        << QStringList{"DejaVu Sans", "Noto Sans CJK KR", "UnDotum", "UnTaza"}
        << QStringList{"Noto Sans CJK KR", "UnDotum", "UnTaza"} << QStringList{"UnTaza"}
        << "Noto Sans CJK KR"
        << "UnTaza"
        << "Noto Sans CJK KR" << false;
    QTest::newRow("no font covers Hangul: MS Sans Serif left to the system")
        << QStringList{"DejaVu Sans", "DejaVu Sans Mono"} << QStringList{} << QStringList{} << ""
        << ""
        << "" << true;
}

void FontsTest::fontSubstituteChoice() {
    QFETCH(QStringList, families);
    QFETCH(QStringList, korean);
    QFETCH(QStringList, korean_fixed);
    QFETCH(QString, gulim);
    QFETCH(QString, gulim_che);
    QFETCH(QString, ms_sans_serif);
    QFETCH(bool, hangul_missing);
    // The braces fill in families, korean and korean_fixed by position. All of them are string
    // lists, so swapping two would still compile.
    const FontSubstitutes chosen = ChooseFontSubstitutes({families, korean, korean_fixed});
    QCOMPARE(chosen.gulim, gulim);
    QCOMPARE(chosen.gulim_che, gulim_che);
    QCOMPARE(chosen.ms_sans_serif, ms_sans_serif);
    QCOMPARE(chosen.hangul_missing, hangul_missing);
    QVERIFY(MissingHangulFontNote().contains("fonts-nanum"));
}

void FontsTest::fitFont_data() {
    // Rooms in tenths of the width the texts take in the font as given.
    QTest::addColumn<int>("tenths");
    // same_font asks for the very font that was passed in; same_size lets the stretch change but
    // not the pixel size.
    QTest::addColumn<bool>("same_font");
    QTest::addColumn<bool>("same_size");
    QTest::newRow("fits: unchanged") << 10 << true << true;
    // Nine tenths can be reached by narrowing alone, as the stretch may go down to 80 percent. Six
    // tenths in the next row cannot, so there the pixel size has to drop as well.
    QTest::newRow("a little too wide: narrowed, same size") << 9 << false << true;
    QTest::newRow("too wide to narrow: smaller") << 6 << false << false;
    QTest::newRow("no room: the smallest narrowest, and no endless search") << 0 << false << false;
}

void FontsTest::fitFont() {
    QFETCH(int, tenths);
    QFETCH(bool, same_font);
    QFETCH(bool, same_size);
    RegisterFontSubstitutes();
    const QFont font = PixelFont(kGulim, 13);
    const QStringList texts = EveryDigit("00:00") + QStringList{"신(15)", "자(23)"};
    // The widest text decides the room, since one font has to serve all the texts.
    int natural = 0;
    for (const QString& text : texts) {
        natural = std::max(natural, QFontMetrics(font).horizontalAdvance(text));
    }
    QVERIFY(natural > 20);
    // Whole pixels, rounded down: a widest text of 36 leaves a room of 32 at nine tenths and 21 at
    // six. The check above keeps these rooms clearly apart.
    const int room = natural * tenths / 10;

    const QFont fitted = FitFont(font, texts, room);
    QCOMPARE(fitted == font, same_font);
    QCOMPARE(fitted.pixelSize() == font.pixelSize(), same_size);
    QCOMPARE(fitted.family(), font.family());
    QCOMPARE(fitted.bold(), font.bold());
    if (room > 0) {
        for (const QString& text : texts) {
            QVERIFY2(QFontMetrics(fitted).horizontalAdvance(text) <= room, qPrintable(text));
        }
    } else {
        // Nothing fits into no room, so the search has to end at its limits: 6 pixels and a
        // stretch of 80 percent.
        QCOMPARE(fitted.pixelSize(), 6);
        QCOMPARE(fitted.stretch(), 80);
    }
}

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
