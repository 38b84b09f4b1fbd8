// The pieces the two clock windows share: the second timer and the
// progress bar.
#include <QtTest>

#include "clockwindow/secondtimer.h"
#include "tests/widgets/eventcounter.h"
#include "widgets/drawing/smoothprogressbar.h"

using gameclock::clockwindow::SecondTimer;
using gameclock::drawing::SmoothProgressBar;

class ClockPartsTest : public QObject {
    Q_OBJECT

  private slots:
    void delayLandsJustAfterTheNextSecond_data() {
        QTest::addColumn<int>("millisecond");
        QTest::addColumn<int>("delay");
        QTest::newRow("on the second") << 0 << 1005;
        QTest::newRow("after a tick") << 5 << 1000;
        QTest::newRow("late tick") << 300 << 705;
        QTest::newRow("end of a second") << 999 << 6;
        QTest::newRow("out of range is clamped") << 1200 << 6;
    }

    void delayLandsJustAfterTheNextSecond() {
        QFETCH(int, millisecond);
        QFETCH(int, delay);
        QCOMPARE(SecondTimer::DelayAfter(millisecond), delay);
    }

    void progressBarFill_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("filled");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("half") << 50 << 86;
        QTest::newRow("rounded down") << 53 << 91;
        QTest::newRow("full") << 100 << 173;
        QTest::newRow("above the range") << 130 << 173;
        QTest::newRow("below the range") << -5 << 0;
    }

    void progressBarFill() {
        QFETCH(int, value);
        QFETCH(int, filled);
        QCOMPARE(SmoothProgressBar::FilledWidth(173, value, 0, 100), filled);
        QCOMPARE(SmoothProgressBar::FilledWidth(173, value, 5, 5), 0);  // no range
    }

    // The clock sets the bar every second; it repaints only when the filled
    // part grows or shrinks by a pixel.
    void progressBarRepaintsOnlyWhenTheBarMoves() {
        SmoothProgressBar bar;
        bar.setGeometry(0, 0, 52, 6);  // 50 px inside the frame: 2 values a pixel
        bar.SetRange(0, 100);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        auto* paints = new EventCounter(QEvent::Paint, &bar);
        bar.installEventFilter(paints);
        const auto paints_after = [&](int value) {
            const int before = paints->Count();
            bar.SetValue(value);
            QCoreApplication::processEvents();
            return paints->Count() - before;
        };
        QCOMPARE(paints_after(1), 0);  // still 0 px
        QCOMPARE(paints_after(2), 1);  // 1 px
        QCOMPARE(paints_after(3), 0);
        QCOMPARE(paints_after(250), 1);  // clamped to the end: 50 px
        QCOMPARE(bar.Value(), 100);
        QCOMPARE(paints_after(0), 1);
        bar.SetRange(10, 5);  // an empty range: no bar at all
        QCOMPARE(bar.Maximum(), 10);
        QCOMPARE(bar.Value(), 10);
    }

    void ticksRepeatFromTheClock() {
        SecondTimer timer;
        timer.SetMillisecondSource([] { return 995; });  // 10 ms before each tick
        QSignalSpy ticks(&timer, &SecondTimer::Tick);
        timer.Start();
        QVERIFY(ticks.wait(500));
        QVERIFY(ticks.wait(500));  // re-armed by itself
        timer.Stop();
        QVERIFY(!timer.IsActive());
    }
};

QTEST_MAIN(ClockPartsTest)
#include "clockparts_test.moc"
