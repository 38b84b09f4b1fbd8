// Texts laid out from each character's glyph must draw exactly what the text
// shaper draws, at every scale; texts where that cannot hold are left to it.
#include <QPainter>
#include <QTest>

#include <optional>
#include <utility>

#include "widgets/drawing/characterglyphs.h"
#include "widgets/drawing/fonts.h"

using gameclock::drawing::CharacterGlyphs;
using gameclock::drawing::DrawOneLine;
using gameclock::drawing::kGulim;
using gameclock::drawing::kGulimChe;
using gameclock::drawing::LaidText;
using gameclock::drawing::PixelFont;
using gameclock::drawing::RegisterFontSubstitutes;

namespace {

QImage Blank(qreal ratio) {
    QImage image(qRound(160 * ratio), qRound(40 * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    return image;
}

}  // namespace

class CharacterGlyphsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { RegisterFontSubstitutes(); }

    void laidTextDrawsAsTheShaperDraws_data();
    void laidTextDrawsAsTheShaperDraws();
    void textsLeftToTheShaper_data();
    void textsLeftToTheShaper();
};

void CharacterGlyphsTest::laidTextDrawsAsTheShaperDraws_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QStringList>("texts");
    // The clocks' fonts and texts, one after another through one cache, so
    // that later texts reuse the characters the earlier ones brought.
    const QStringList times = {"12:34:56", "00:00:00", "09:59", "1 2"};
    const QStringList lines = {"자(05)", "자(05)>12:34>축(06) ", "해(11)>00:01>자(00) ",
                               "12:34:57"};
    QTest::newRow("굴림체 27 bold") << PixelFont(kGulimChe, 27, true) << times;
    QTest::newRow("굴림 15 bold") << PixelFont(kGulim, 15, true) << times;
    QTest::newRow("굴림 13") << PixelFont(kGulim, 13) << times;
    QTest::newRow("굴림 12, double-hour lines") << PixelFont(kGulim, 12) << lines;
    QTest::newRow("굴림 19 bold, double-hour lines") << PixelFont(kGulim, 19, true) << lines;
    // Blanks are measured in the font the other characters bring, whichever
    // comes first.
    QTest::newRow("굴림 12, blanks first")
        << PixelFont(kGulim, 12) << QStringList{" 1 2", "자 축 ", " 자", "12  34"};
    QFont narrowed = PixelFont(kGulim, 19, true);
    narrowed.setStretch(85);
    QTest::newRow("굴림 19 bold at 85 %") << narrowed << times + lines;
}

void CharacterGlyphsTest::laidTextDrawsAsTheShaperDraws() {
    QFETCH(QFont, font);
    QFETCH(QStringList, texts);
    CharacterGlyphs glyphs(font);
    const QFontMetricsF metrics(font);
    const int alignments[] = {
        Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter,
        Qt::AlignRight | Qt::AlignTop,    Qt::AlignBottom,
    };
    // Wide room, a pane's room, and rooms too low or too narrow for the
    // text, which is clipped then.
    const QRect rooms[] = {{3, 2, 150, 21}, {3, 2, 87, 24}, {3, 2, 150, 13}, {1, 1, 40, 13}};
    for (const QString& text : texts) {
        const std::optional<LaidText> laid = glyphs.Lay(text);
        QVERIFY2(laid.has_value(), qPrintable(text));
        QCOMPARE(laid->advance, metrics.horizontalAdvance(text));
        for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
            const QString where = QStringLiteral("'%1' at %2").arg(text).arg(ratio);
            // At a baseline of a fractional height, as the shadowed labels
            // place theirs.
            const QPointF baseline(5, 3 + metrics.ascent());
            QImage shaped = Blank(ratio);
            QImage composed = Blank(ratio);
            {
                QPainter painter(&shaped);
                painter.setFont(font);
                painter.setPen(Qt::white);
                painter.drawText(baseline, text);
            }
            {
                QPainter painter(&composed);
                painter.setPen(Qt::white);
                painter.drawGlyphRun(baseline, laid->glyphs);
            }
            QVERIFY2(composed == shaped, qPrintable(where));
            for (const int flags : alignments) {
                for (const QRect& room : rooms) {
                    QImage shaped_in_room = Blank(ratio);
                    QImage composed_in_room = Blank(ratio);
                    using Drawing = std::pair<QImage*, const LaidText*>;
                    for (auto [image, laid_text] :
                         {Drawing{&shaped_in_room, nullptr}, Drawing{&composed_in_room, &*laid}}) {
                        QPainter painter(image);
                        painter.setFont(font);
                        painter.setPen(Qt::white);
                        DrawOneLine(painter, room, flags, text, laid_text);
                    }
                    QVERIFY2(composed_in_room == shaped_in_room,
                             qPrintable(where + QStringLiteral(", flags %1 in %2 px")
                                                    .arg(flags, 0, 16)
                                                    .arg(room.width())));
                }
            }
        }
    }
}

void CharacterGlyphsTest::textsLeftToTheShaper_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    QFont dejavu(QStringLiteral("DejaVu Sans"));
    dejavu.setPixelSize(20);
    QTest::newRow("kerned pair") << dejavu << "AV";
    QTest::newRow("Hangul and Latin letters") << PixelFont(kGulim, 12) << "자a";
    QTest::newRow("combining accent") << dejavu << "e\u0301";
    QTest::newRow("outside the basic plane") << dejavu << "x\U0001D400";
    QTest::newRow("tab") << dejavu << "1\t2";
}

void CharacterGlyphsTest::textsLeftToTheShaper() {
    QFETCH(QFont, font);
    QFETCH(QString, text);
    CharacterGlyphs glyphs(font);
    QVERIFY(!glyphs.Lay(text).has_value());
    // And again, from what was refused the first time.
    QVERIFY(!glyphs.Lay(text).has_value());
}

QTEST_MAIN(CharacterGlyphsTest)
#include "characterglyphs_test.moc"
