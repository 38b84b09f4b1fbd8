// The pieces the two clock windows share: the second timer and the
// progress bar.
#include <QtTest>

#include "widgets/secondtimer.h"
#include "widgets/smoothprogressbar.h"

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
