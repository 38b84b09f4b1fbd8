// Where a text stands in its box, and what is repainted when it changes.
#include <QTest>

#include "widgets/drawing/characterglyphs.h"
#include "widgets/drawing/textplacement.h"
#include "widgets/drawing/textrepaint.h"

using gameclock::drawing::AlignedBox;
using gameclock::drawing::Baseline;
using gameclock::drawing::ChangedTextArea;
using gameclock::drawing::LaidText;
using gameclock::drawing::ShownText;
using gameclock::drawing::TextGrid;
using gameclock::drawing::TextReach;

// Rows carry this type through QVariant for addColumn and QFETCH; the macro has to stand at global
// scope, ahead of its first use.
Q_DECLARE_METATYPE(TextGrid)
Q_DECLARE_METATYPE(ShownText)

namespace {

// A text of `count` characters 10 px wide each, laid out.
LaidText TenEach(int count) {
    QGlyphRun glyphs;
    QList<quint32> indexes;
    QList<QPointF> positions;
    for (int i = 0; i < count; ++i) {
        // Each character gets glyph 1, so two texts of equal length have identical glyph runs and
        // only their strings tell them apart.
        indexes.append(1);
        positions.append(QPointF(10.0 * i, 0));
    }
    glyphs.setGlyphIndexes(indexes);
    glyphs.setPositions(positions);
    return {glyphs, 10.0 * count};
}

ShownText Laid(const QString& text, const QRectF& box) {
    return {text, TenEach(static_cast<int>(text.size())), box};
}

}  // namespace

// Qt Test runs a slot ending in _data first, then calls its partner once for every row added
// there.
class TextPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void alignedBox_data();
    void alignedBox();
    void changedTextArea_data();
    void changedTextArea();
};

void TextPlacementTest::alignedBox_data() {
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<TextGrid>("grid");
    QTest::addColumn<QPointF>("at");
    const QRectF cell(10, 0, 80, 16);
    // Held as an int because the column is declared int; a row's value must have exactly its
    // column's type.
    const int across = Qt::AlignHCenter | Qt::AlignTop;
    QTest::newRow("a cell's text, 19 px of room: 9 px in")
        << cell << across << QSizeF(61, 12) << TextGrid::kPixels << QPointF(10 + 9, 0);
    QTest::newRow("as wide as its cell")
        << cell << across << QSizeF(80, 12) << TextGrid::kPixels << QPointF(10, 0);
    // Truncation toward zero starts the text at 9; rounding down would start it at 8.
    QTest::newRow("wider than its cell: -3 / 2 is -1, not -2")
        << cell << across << QSizeF(83, 12) << TextGrid::kPixels << QPointF(10 - 1, 0);
    QTest::newRow("the shaper halves in 1/64 px across")
        << QRectF(0, 0, 100, 20) << across << QSizeF(60.5, 14) << TextGrid::kShaper
        << QPointF(19.75, 0);
    // Half of 39.5 is 19.75, cut to 19. Dropping the half pixel from the width first would give 20
    // instead.
    QTest::newRow("whole pixels: the same text 19 px in")
        << QRectF(0, 0, 100, 20) << across << QSizeF(60.5, 14) << TextGrid::kPixels
        << QPointF(19, 0);
    QTest::newRow("the shaper halves exactly down")
        << QRectF(0, 0, 100, 21) << int(Qt::AlignLeft | Qt::AlignVCenter) << QSizeF(30, 14)
        << TextGrid::kShaper << QPointF(0, 3.5);
    QTest::newRow("whole pixels down")
        << QRectF(0, 0, 100, 21) << int(Qt::AlignLeft | Qt::AlignVCenter) << QSizeF(30, 14)
        << TextGrid::kPixels << QPointF(0, 3);
    QTest::newRow("right and bottom")
        << QRectF(5, 5, 100, 20) << int(Qt::AlignRight | Qt::AlignBottom) << QSizeF(30, 14)
        << TextGrid::kPixels << QPointF(75, 11);
    QTest::newRow("nothing said: left and top")
        << QRectF(5, 5, 100, 20) << 0 << QSizeF(30, 14) << TextGrid::kShaper << QPointF(5, 5);
    // Across, 15 / 2 is cut to 7; down, (40 - 60) / 2 is -10, so 10 px stick out at the top and at
    // the bottom.
    QTest::newRow("a block too tall: half above, half below")
        << QRectF(0, 0, 100, 40) << int(Qt::AlignCenter) << QSizeF(85, 60) << TextGrid::kPixels
        << QPointF(7, -10);
}

void TextPlacementTest::alignedBox() {
    QFETCH(QRectF, rect);
    QFETCH(int, alignment);
    QFETCH(QSizeF, size);
    QFETCH(TextGrid, grid);
    QFETCH(QPointF, at);
    const QRectF box = AlignedBox(rect, Qt::Alignment(alignment), size, grid);
    // Comparing whole rectangles also checks that the size comes back unchanged, even where it
    // exceeds the cell.
    QCOMPARE(box, QRectF(at, size));
    // The ascent has a fraction, so a baseline rounded to whole pixels would fail.
    QCOMPARE(Baseline(box, 10.5), at + QPointF(0, 10.5));
}

void TextPlacementTest::changedTextArea_data() {
    QTest::addColumn<ShownText>("before");
    QTest::addColumn<ShownText>("after");
    QTest::addColumn<int>("shadow");
    QTest::addColumn<QRect>("area");
    const QRectF box(20, 5, 80, 14);
    // Character 7 spans 90 to 100 across; with 2 px on each side that is 88 to 102, and 5 to 19
    // down becomes 3 to 21.
    QTest::newRow("last digit: that character alone, 2 px around")
        << Laid("12:34:56", box) << Laid("12:34:57", box) << 0 << QRect(88, 3, 14, 18);
    // Characters 3 and 4 span 50 to 70, widened to 48 to 72.
    QTest::newRow("middle digits: from the first change to the last")
        << Laid("12:34:56", box) << Laid("12:43:56", box) << 0 << QRect(48, 3, 24, 18);
    // Only the right and bottom edges move, by the shadow's 2 px; left and top stay as without
    // one.
    QTest::newRow("a shadow reaches right and down")
        << Laid("12:34:56", box) << Laid("12:34:57", box) << 2 << QRect(88, 3, 16, 20);
    // Both boxes start at x 0 but differ in width, so their union, 0 to 50, counts rather than
    // single characters.
    QTest::newRow("moved: where the old and the new stand")
        << Laid("1:11", QRectF(0, 5, 40, 14)) << Laid("44:44", QRectF(0, 5, 50, 14)) << 0
        << QRect(-2, 3, 54, 18);
    // The whole box counts, not the 20 px that "AW" takes: from 20 - 2 = 18 to 100 + 2 + 1 = 103,
    // so 85 wide.
    QTest::newRow("shaped, not laid: all of both")
        << ShownText{"AV", std::nullopt, QRectF(60.5, 5, 20, 14)} << Laid("AW", box) << 1
        << QRect(18, 3, 85, 19);
    QTest::newRow("from an empty text: the new one alone")
        << ShownText{"", std::nullopt, QRectF(100, 5, 0, 14)} << Laid("12:34:56", box) << 0
        << QRect(18, 3, 84, 18);
}

void TextPlacementTest::changedTextArea() {
    QFETCH(ShownText, before);
    QFETCH(ShownText, after);
    QFETCH(int, shadow);
    QFETCH(QRect, area);
    QCOMPARE(ChangedTextArea(before, after, shadow), area);
    // Whatever is repainted covers the characters that changed.
    QVERIFY((TextReach(before, shadow) | TextReach(after, shadow)).contains(area));
}

QTEST_MAIN(TextPlacementTest)
#include "textplacement_test.moc"
