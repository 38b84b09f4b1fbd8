// The error box: every message shown, none blocking, the box centred over its
// window and kept on its screen.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "clockwindow/errorbox.h"
#include "tests/qtry.h"

using gameclock::clockwindow::ErrorBox;

// Qt Test runs each private slot as a test of its own, except the one ending in _data, which
// supplies the rows for the slot of the same name.
class ErrorBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void errorBoxShowsEveryMessage();
    void errorBoxDoesNotBlock();
    void errorBoxCentredOverItsWindow_data();
    void errorBoxCentredOverItsWindow();
};

void ErrorBoxTest::errorBoxShowsEveryMessage() {
    ErrorBox errors;
    QStringList shown;
    // The presenter collects the messages in the order they are given, so the comparison below
    // checks order and repeats as well as content.
    errors.SetPresenter([&](const QString& message) { shown.append(message); });
    const QString load = QStringLiteral("lunexa.gogo, line 3, field 2 (start time): \"20:3x\"");
    // Whether a failure that recurs shows again is the caller's choice: the
    // box shows whatever it is given, repeats and empty messages alike.
    for (int tick = 0; tick < 3; ++tick) {
        errors.Show(load);
    }
    errors.Show(QString());
    QCOMPARE(shown, (QStringList{load, load, load, QString()}));
    QCOMPARE(errors.ShownCount(), 4);
    QCOMPARE(errors.LastMessage(), QString());
}

void ErrorBoxTest::errorBoxDoesNotBlock() {
    ErrorBox errors;
    int ticks = 0;
    QTimer timer;
    // The lambda holds ticks by reference, so ticks has to be declared before the timer and
    // outlive it.
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    QElapsedTimer elapsed;
    elapsed.start();
    errors.Show(QStringLiteral("first"));
    // Nothing in this test dismisses the box before this line, so a Show that waited for the user
    // would not get here at all. The limit of 2000 ms catches a call that returns but is slow.
    QVERIFY(elapsed.elapsed() < 2000);
    QMessageBox* box = errors.Box();
    QVERIFY(box != nullptr);
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowModality(), Qt::NonModal);
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->text(), QStringLiteral("first"));
    // The timers run on while the box is open.
    QTRY_VERIFY(ticks >= 3);
    // A second message takes over the open box instead of stacking another.
    errors.Show(QStringLiteral("second"));
    QCOMPARE(errors.Box(), box);
    QCOMPARE(box->text(), QStringLiteral("second"));
    // The list of top-level widgets includes hidden ones, so only visible message boxes are
    // counted.
    const QWidgetList tops = QApplication::topLevelWidgets();
    QCOMPARE(
        std::count_if(tops.begin(), tops.end(),
                      [](QWidget* w) { return qobject_cast<QMessageBox*>(w) && w->isVisible(); }),
        1);
    // Box() may become null only once the event loop has run, hence the retrying check. A later
    // message must then get a box again.
    box->close();
    QTRY_VERIFY(errors.Box() == nullptr);
    errors.Show(QStringLiteral("third"));
    QVERIFY(errors.Box() != nullptr);
}

void ErrorBoxTest::errorBoxCentredOverItsWindow_data() {
    QTest::addColumn<QRect>("window");
    QTest::addColumn<bool>("shown_first");
    QTest::newRow("mid-screen") << QRect(300, 250, 187, 62) << true;
    QTest::newRow("at the top left: kept on the screen") << QRect(0, 0, 187, 62) << true;
    QTest::newRow("at the bottom right: kept on the screen") << QRect(700, 560, 187, 62) << true;
    QTest::newRow("not shown yet: the box waits for it") << QRect(320, 200, 325, 50) << false;
}

void ErrorBoxTest::errorBoxCentredOverItsWindow() {
    QFETCH(QRect, window);
    QFETCH(bool, shown_first);
    // Without a frame, the geometry set here is also the frame geometry that the centring is
    // measured against.
    QWidget clock(nullptr, Qt::FramelessWindowHint);
    clock.setGeometry(window);
    if (shown_first) {
        clock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&clock));
    }
    // Declared after clock, so it is destroyed first, while its window still exists.
    ErrorBox errors(&clock);
    errors.Show(
        QStringLiteral("lunexa.gogo, line 2, field 2 (start time): "
                       "\"20:3x\" is not a number"));
    QMessageBox* box = errors.Box();
    QVERIFY(box != nullptr);
    // While the window is hidden, the box already exists but stays invisible; showing the window
    // is what lets it appear.
    if (!shown_first) {
        QVERIFY(!box->isVisible());
        clock.show();
    }
    QTRY_VERIFY(box->isVisible());
    QVERIFY(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(box->parentWidget(), &clock);
    const QRect screen = clock.screen()->availableGeometry();
    const QRect placed = box->frameGeometry();
    QVERIFY2(screen.contains(placed), qPrintable(QString("box at %1,%2 %3x%4")
                                                     .arg(placed.x())
                                                     .arg(placed.y())
                                                     .arg(placed.width())
                                                     .arg(placed.height())));
    // Centred over the window, unless that would leave the screen.
    const QPoint offset = placed.center() - clock.frameGeometry().center();
    // Moving the box back by its offset gives the place exact centring would have chosen. The
    // mid-screen window has its centre at (393, 280); a box centred at (393, 290) has the offset
    // (0, 10) and is tried 10 pixels higher.
    const bool fits_centred = screen.contains(placed.translated(-offset));
    if (fits_centred) {
        // Centres are rounded to whole pixels, so a difference of one pixel is accepted.
        QVERIFY2(offset.manhattanLength() <= 1,
                 qPrintable(QString("off by %1,%2").arg(offset.x()).arg(offset.y())));
    } else {
        // A box pushed back onto the screen has no exact position to compare, so overlapping its
        // window is enough.
        QVERIFY(placed.intersects(clock.frameGeometry()));
    }
    box->close();
}

QTEST_MAIN(ErrorBoxTest)
#include "errorbox_test.moc"
