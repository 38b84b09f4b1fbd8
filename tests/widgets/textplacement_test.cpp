// Where a text stands in its box.
#include <QTest>

#include "widgets/drawing/textplacement.h"

using gameclock::drawing::AlignedBox;
using gameclock::drawing::Baseline;
using gameclock::drawing::TextGrid;

Q_DECLARE_METATYPE(TextGrid)

class TextPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void alignedBox_data();
    void alignedBox();
};

void TextPlacementTest::alignedBox_data() {
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<TextGrid>("grid");
    QTest::addColumn<QPointF>("at");
    const QRectF cell(10, 0, 80, 16);
    const int across = Qt::AlignHCenter | Qt::AlignTop;
    QTest::newRow("a cell's text, 19 px of room: 9 px in")
        << cell << across << QSizeF(61, 12) << TextGrid::kPixels << QPointF(10 + 9, 0);
    QTest::newRow("as wide as its cell")
        << cell << across << QSizeF(80, 12) << TextGrid::kPixels << QPointF(10, 0);
    QTest::newRow("wider than its cell: -3 / 2 is -1, not -2")
        << cell << across << QSizeF(83, 12) << TextGrid::kPixels << QPointF(10 - 1, 0);
    QTest::newRow("the shaper halves in 1/64 px across")
        << QRectF(0, 0, 100, 20) << across << QSizeF(60.5, 14) << TextGrid::kShaper
        << QPointF(19.75, 0);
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
    QCOMPARE(box, QRectF(at, size));
    QCOMPARE(Baseline(box, 10.5), at + QPointF(0, 10.5));
}

QTEST_MAIN(TextPlacementTest)
#include "textplacement_test.moc"
