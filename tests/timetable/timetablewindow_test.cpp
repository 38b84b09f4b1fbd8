/*
 * Checks the game timetable window against a fake clock, so the expected lines depend on the time
 * a test sets and not on when it runs. Each test builds its own clock and window, then reads
 * results back through the window's model, its grid's selection or a grab of its pixels. Between
 * them they pin when the lines are filled: at creation and again when a hidden window is shown,
 * but not when a visible one is raised or a minimised one restored. The rest covers geometry, the
 * untouchable heading row and the exact placing of text in a cell.
 */
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include "core/clock.h"
#include "tests/qtry.h"
#include "timetable/timetablewindow.h"
#include "widgets/drawing/fonts.h"

using gameclock::timetable::TimeTableWindow;

namespace {

// The date is the same for every test, so only the time of day tells two clocks apart.
gameclock::LocalTime At(int hour, int minute, int second) {
    gameclock::LocalTime t;
    t.year = 2024;
    t.month = 5;
    t.day = 17;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

// Reads the display text in column order, so the result can be compared with a literal list. Row 0
// gives the headings and rows 1 to 12 the timetable lines.
QStringList Cells(const TimeTableWindow& window, int row) {
    QStringList cells;
    for (int column = 0; column < window.Model()->columnCount(); ++column) {
        cells << window.Model()->index(row, column).data().toString();
    }
    return cells;
}

// A row counts here only when all its columns are selected, so a selection of single cells would
// come back as an empty list.
QList<int> SelectedRows(const TimeTableWindow& window) {
    QList<int> rows;
    for (const QModelIndex& index : window.Grid()->selectionModel()->selectedRows()) {
        rows << index.row();
    }
    return rows;
}

const QStringList kAtTenPastTwoLine1 = {"축시(丑時) 01~03", "14:09:36~(07:12)", "18:09:36 ~",
                                        "22:09:36 ~", "02:09:36 ~"};
// This period crosses midnight: 23:55:12 plus 7:12 ends at 00:02:24, which is where the first row
// of the day begins.
const QStringList kBeforeMidnightLine1 = {"오시(午時) 11~13", "23:55:12~(07:12)", "03:55:12 ~",
                                          "07:55:12 ~", "11:55:12 ~"};

// Shows `window` as the menu item does and selects `row` by hand, as a user
// clicking a line would; false when the window never shows.
[[nodiscard]] bool ShowWithSelection(TimeTableWindow& window, int row) {
    window.ShowOrRaise();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return false;
    }
    window.Grid()->selectRow(row);
    return true;
}

// The rectangle the view hands to the delegate: the section minus its grid line.
QRect CellRect(const QTableView& grid, int row, int column) {
    return grid.visualRect(grid.model()->index(row, column));
}

}  // namespace

// Slots ending in _data supply the rows for the test of the same name, which Qt Test runs once per
// row. No state is kept in the class, so the tests do not depend on their order.
class TimeTableWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // As the programs do before they make their windows.
    void initTestCase() { gameclock::drawing::RegisterFontSubstitutes(); }

    void linesAtTimeOfCreation_data();
    void linesAtTimeOfCreation();
    void headingRowAndCaption();
    void fixedGeometry();
    void showSelectsLineOneForTimeOfShowing();
    void showingWhileVisibleOnlyRaises();
    void closeThenShowRefills();
    void restoreFromMinimisedKeepsLines();
    void closingDoesNotEndProgram();
    void headingRowIsFixed();
    void drawCellCentresTextBelowTop_data();
    void drawCellCentresTextBelowTop();
};

// The line numbers are model rows, with 1 as the first line below the headings. Twelve lines cover
// one four-hour round, and six rounds make the 72 rows of a day.
void TimeTableWindowTest::linesAtTimeOfCreation_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("cells");

    QTest::newRow("14:10 line 1 is the current row 43") << 14 << 10 << 0 << 1 << kAtTenPastTwoLine1;
    QTest::newRow("14:10 line 6, next starts wrap past row 72")
        << 14 << 10 << 0 << 6
        << QStringList{"오시(午時) 11~13", "15:55:12~(07:12)", "19:55:12 ~", "23:55:12 ~",
                       "03:55:12 ~"};
    QTest::newRow("14:10 line 7, next starts wrap to row 1")
        << 14 << 10 << 0 << 7
        << QStringList{"미시(未時) 13~15", "16:02:24~(14:24)", "20:02:24 ~", "00:02:24 ~",
                       "04:02:24 ~"};
    QTest::newRow("14:10 line 12") << 14 << 10 << 0 << 12
                                   << QStringList{"자시(子時) 23~01", "18:04:48~(04:48)",
                                                  "22:04:48 ~", "02:04:48 ~", "06:04:48 ~"};
    QTest::newRow("23:56 line 1 is row 72 across midnight")
        << 23 << 56 << 0 << 1 << kBeforeMidnightLine1;
    // The line after row 72 has to wrap to row 1 instead of running off the end of the table.
    QTest::newRow("23:56 line 2 is row 1") << 23 << 56 << 0 << 2
                                           << QStringList{"미시(未時) 13~15", "00:02:24~(14:24)",
                                                          "04:02:24 ~", "08:02:24 ~", "12:02:24 ~"};
    // A period's start belongs to it: at exactly 00:02:24 the new row is already current.
    QTest::newRow("00:02:24 line 1 is row 1")
        << 0 << 2 << 24 << 1
        << QStringList{"미시(未時) 13~15", "00:02:24~(14:24)", "04:02:24 ~", "08:02:24 ~",
                       "12:02:24 ~"};
    // One second earlier the time is before the day's first start, so the lookup must fall back to
    // the last row, which began the evening before.
    QTest::newRow("00:02:23 still row 72") << 0 << 2 << 23 << 1 << kBeforeMidnightLine1;
}

void TimeTableWindowTest::linesAtTimeOfCreation() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(int, line);
    QFETCH(QStringList, cells);

    // The clock is declared before the window so that it outlives it; the window reads it again on
    // later showings.
    gameclock::FakeClock clock(At(hour, minute, second));
    TimeTableWindow window(clock);
    QVERIFY(!window.isVisible());
    // One heading row plus twelve lines.
    QCOMPARE(window.Model()->rowCount(), 13);
    QCOMPARE(window.Model()->columnCount(), 5);
    QCOMPARE(Cells(window, line), cells);
    QCOMPARE(SelectedRows(window), QList<int>{1});
}

void TimeTableWindowTest::headingRowAndCaption() {
    gameclock::FakeClock clock(At(14, 10, 0));
    TimeTableWindow window(clock);
    QCOMPARE(Cells(window, 0), (QStringList{"게임속 시진", "현실시간~(지속)", "다음시간1",
                                            "다음시간2", "다음시간3"}));
    // The label lists' own heading entries never reach a line.
    for (int row = 1; row <= 12; ++row) {
        const QStringList cells = Cells(window, row);
        // Joining the cells lets one search cover the whole line, and the same text serves as the
        // failure message.
        QVERIFY2(
            !cells.join('|').contains("게임시간간격") && !cells.join('|').contains("현실지속시간"),
            qPrintable(cells.join('|')));
    }
    QCOMPARE(window.windowTitle(), QString("하운검협록 게임시간표(중국자료 ") +
                                       QString::fromUtf8(GAMECLOCK_TABLE_SOURCE_URL) + ")");
}

void TimeTableWindowTest::fixedGeometry() {
    gameclock::FakeClock clock(At(14, 10, 0));
    TimeTableWindow window(clock);
    window.ShowOrRaise();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.size(), QSize(478, 224));
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    QCOMPARE(window.minimumSize(), QSize(478, 224));
    QCOMPARE(window.maximumSize(), QSize(478, 224));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::FramelessWindowHint));
    // Centred on the screen when first shown.
    const QRect screen = window.screen()->geometry();
    const QPoint offset = window.frameGeometry().center() - screen.center();
    // One pixel is allowed in total over both axes, for the rounding of a centre that falls
    // between pixels.
    QVERIFY2(offset.manhattanLength() <= 1,
             qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));

    const QTableView& grid = *window.Grid();
    QCOMPARE(grid.geometry(), window.rect());
    // The widths add up to 470, and five grid lines make 475 of the window's 478 pixels. Thirteen
    // rows of 16 plus a line each make 221 of its 224.
    const int widths[] = {115, 115, 80, 80, 80};
    int left = 0;
    for (int column = 0; column < 5; ++column) {
        const QRect cell = CellRect(grid, 0, column);
        QCOMPARE(cell.left(), left);
        QCOMPARE(cell.width(), widths[column]);
        left += widths[column] + 1;  // the grid line
    }
    int top = 0;
    for (int row = 0; row < 13; ++row) {
        const QRect cell = CellRect(grid, row, 0);
        QCOMPARE(cell.top(), top);
        QCOMPARE(cell.height(), 16);
        top += 16 + 1;
    }
    // Every cell and its grid lines fit: nothing to scroll.
    QVERIFY(left <= grid.viewport()->width());
    QVERIFY(top <= grid.viewport()->height());
    QVERIFY(!grid.horizontalScrollBar()->isVisible());
    QVERIFY(!grid.verticalScrollBar()->isVisible());
    // A hidden bar could still leave room to scroll by wheel or keys, so the range itself must be
    // empty.
    QCOMPARE(grid.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(grid.verticalScrollBar()->maximum(), 0);

    // This is the family asked for, not the face that was found, so it holds on machines without
    // that font.
    QCOMPARE(grid.font().family(), QString("굴림체"));
    QCOMPARE(grid.font().pixelSize(), 12);
    QCOMPARE(grid.font().weight(), QFont::Normal);
}

void TimeTableWindowTest::showSelectsLineOneForTimeOfShowing() {
    gameclock::FakeClock clock(At(23, 56, 0));
    TimeTableWindow window(clock);
    window.Grid()->selectRow(7);
    clock.Set(At(14, 10, 0));  // created at one time, shown at another
    window.ShowOrRaise();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(Cells(window, 1), kAtTenPastTwoLine1);
    QCOMPARE(SelectedRows(window), QList<int>{1});
    QCOMPARE(window.Grid()->currentIndex().row(), 1);
}

void TimeTableWindowTest::showingWhileVisibleOnlyRaises() {
    gameclock::FakeClock clock(At(14, 10, 0));
    TimeTableWindow window(clock);
    QVERIFY(ShowWithSelection(window, 3));

    clock.Set(At(23, 56, 0));
    window.ShowOrRaise();
    window.show();  // a plain show of a visible window must not refill either
    // Lets queued events be handled first, so that a refill set off by one of them would be seen
    // too.
    QCoreApplication::processEvents();
    QVERIFY(window.isVisible());
    QCOMPARE(Cells(window, 1), kAtTenPastTwoLine1);
    QCOMPARE(SelectedRows(window), QList<int>{3});
}

void TimeTableWindowTest::closeThenShowRefills() {
    gameclock::FakeClock clock(At(14, 10, 0));
    TimeTableWindow window(clock);
    QVERIFY(ShowWithSelection(window, 5));

    // The same window is shown again below, so closing must hide it and not delete it.
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
    // Lines stay as they were while hidden.
    clock.Set(At(23, 56, 0));
    QCOMPARE(Cells(window, 1), kAtTenPastTwoLine1);

    window.ShowOrRaise();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(Cells(window, 1), kBeforeMidnightLine1);
    QCOMPARE(SelectedRows(window), QList<int>{1});
}

void TimeTableWindowTest::restoreFromMinimisedKeepsLines() {
    gameclock::FakeClock clock(At(14, 10, 0));
    TimeTableWindow window(clock);
    QVERIFY(ShowWithSelection(window, 3));

    // The window system hiding and restoring the window is no showing by the
    // program: the lines keep their time.
    clock.Set(At(23, 56, 0));
    window.showMinimized();
    // The window system may change the state some time after the request, so the test polls
    // instead of checking once.
    QTRY_VERIFY(window.isMinimized());
    window.showNormal();
    QTRY_VERIFY(!window.isMinimized());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(Cells(window, 1), kAtTenPastTwoLine1);
    QCOMPARE(SelectedRows(window), QList<int>{3});
}

void TimeTableWindowTest::closingDoesNotEndProgram() {
    gameclock::FakeClock clock(At(14, 10, 0));
    TimeTableWindow window(clock);
    window.ShowOrRaise();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Even as the only window on screen, closing it must not end the program's
    // loop: only the second timer's own code may end it here.
    constexpr int kEndedByTest = 42;
    // Fires only once the loop below is running, so the window closes inside it.
    QTimer::singleShot(0, &window, &QWidget::close);
    // If closing the window had ended the loop, exec() would return 0 instead of 42. The delay
    // leaves time for that to happen.
    QTimer::singleShot(100, qApp, [] { QCoreApplication::exit(kEndedByTest); });
    QCOMPARE(QCoreApplication::exec(), kEndedByTest);
    QVERIFY(!window.isVisible());
}

void TimeTableWindowTest::headingRowIsFixed() {
    gameclock::FakeClock clock(At(14, 10, 0));
    TimeTableWindow window(clock);
    window.ShowOrRaise();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView& grid = *window.Grid();
    grid.setFocus();

    QTest::keyClick(grid.viewport(), Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_Up);
    QCOMPARE(SelectedRows(window), QList<int>{1});

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellRect(grid, 0, 2).center());
    // Only the heading's absence is required; which line stays selected after such a click is left
    // open.
    QVERIFY(!SelectedRows(window).contains(0));

    // A line selects whole; nothing opens an editor.
    const QStringList line_four_cells = Cells(window, 4);
    const QPoint line_four = CellRect(grid, 4, 3).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, line_four);
    QCOMPARE(SelectedRows(window), QList<int>{4});
    // Five indexes are one full row, so clicking a single cell has selected all of its line and
    // nothing else.
    QCOMPARE(grid.selectionModel()->selectedIndexes().size(), 5);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, line_four);
    QTest::keyClick(&grid, Qt::Key_F2);
    // Item views create editors as children of the viewport, and the default editor for text is a
    // line edit, so finding none shows that neither double click nor F2 began an edit.
    QVERIFY(grid.viewport()->findChildren<QLineEdit*>().isEmpty());
    QCOMPARE(Cells(window, 4), line_four_cells);
}

void TimeTableWindowTest::drawCellCentresTextBelowTop_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QPalette::ColorRole>("background_role");

    QTest::newRow("heading") << 0 << 1 << QPalette::Button;
    QTest::newRow("narrow heading") << 0 << 4 << QPalette::Button;
    QTest::newRow("selected line, wide column") << 1 << 0 << QPalette::Highlight;
    QTest::newRow("selected line, narrow column") << 1 << 3 << QPalette::Highlight;
    QTest::newRow("plain line") << 5 << 1 << QPalette::Base;
    QTest::newRow("last line, last column") << 12 << 4 << QPalette::Base;
}

void TimeTableWindowTest::drawCellCentresTextBelowTop() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QPalette::ColorRole, background_role);

    gameclock::FakeClock clock(At(14, 10, 0));
    TimeTableWindow window(clock);
    window.ShowOrRaise();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QTableView& grid = *window.Grid();
    // Grabbing the viewport and not the window makes image coordinates agree with the cell
    // rectangles, which are relative to the viewport.
    const QImage image = grid.viewport()->grab().toImage();
    // Setting the variable to a file path saves a picture of the window for viewing by eye; the
    // checks do not use it.
    if (qEnvironmentVariableIsSet("GAMECLOCK_TIMETABLE_GRAB")) {
        window.grab().save(qEnvironmentVariable("GAMECLOCK_TIMETABLE_GRAB"));
    }
    // The pixel checks take one image pixel per widget pixel; on a scaled screen the positions
    // would not match.
    QCOMPARE(image.devicePixelRatio(), 1.0);

    const QRect cell = CellRect(grid, row, column);
    // The corner is a fair sample of the fill because text starts at least two pixels below the
    // cell's top.
    const QColor background = image.pixelColor(cell.topLeft());
    QCOMPARE(background, grid.palette().color(QPalette::Active, background_role));
    // The fill covers the whole cell, corner to corner.
    for (const QPoint corner : {cell.topRight(), cell.bottomLeft(), cell.bottomRight()}) {
        QCOMPARE(image.pixelColor(corner), background);
    }
    // The grid line right of and below the cell is not part of the cell.
    QVERIFY(image.pixelColor(cell.right() + 1, cell.center().y()) != background);
    QVERIFY(image.pixelColor(cell.center().x(), cell.bottom() + 1) != background);

    QRect ink;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (image.pixelColor(x, y) != background) {
                // Uniting with an empty rectangle yields the other one, so the first differing
                // pixel starts the bounds and later ones grow them. Faint edge pixels from
                // smoothing count as ink too.
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    QVERIFY2(!ink.isEmpty(), "no text drawn");

    const QString text = grid.model()->index(row, column).data().toString();
    const QFontMetrics metrics(grid.font());
    // Integer halving puts an odd spare pixel on the right: text 60 wide in a cell of 115 leaves
    // 55, so it starts 27 in.
    const int left = cell.left() + (cell.width() - metrics.horizontalAdvance(text)) / 2;
    const QRect glyphs = metrics.tightBoundingRect(text);  // ink relative to the baseline origin
    const int baseline = cell.top() + 2 + metrics.ascent();

    // The ink is held against the face's own tight bounds, so the check holds
    // whichever face stands in for the grid's font.
    QVERIFY2(ink.top() >= cell.top() + 2, qPrintable(QString::number(ink.top() - cell.top())));
    // The bounds' top is normally negative, since glyphs rise above the baseline, so adding it
    // moves up from the baseline to the highest ink.
    QCOMPARE(ink.top(), baseline + glyphs.top());
    QCOMPARE(ink.left(), left + glyphs.left());
    QCOMPARE(ink.right(), left + glyphs.right());
    // Centred across the cell: the margins left and right differ by at most the
    // rounding of the halving plus the glyphs' side bearings.
    const int left_margin = ink.left() - cell.left();
    // QRect's right edge is the last pixel inside, so both differences count blank columns the
    // same way.
    const int right_margin = cell.right() - ink.right();
    QVERIFY2(qAbs(left_margin - right_margin) <= 2,
             qPrintable(QString("%1 vs %2").arg(left_margin).arg(right_margin)));
}

QTEST_MAIN(TimeTableWindowTest)
#include "timetablewindow_test.moc"
