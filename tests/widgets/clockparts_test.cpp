// The pieces the two clock windows share: the second timer and the bridge
// from the alarm pass to the popups.
#include <QtTest>

#include "widgets/alarmnotifier.h"
#include "widgets/msnpopup.h"
#include "widgets/notificationpopup.h"
#include "widgets/secondtimer.h"
#include "widgets/soundplayer.h"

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

    void popupTakesTheAlarmsTitleTextAndColour() {
        MsnPopup component;
        component.SetScreenAreas([] {
            return std::optional<ScreenAreas>({QRect(0, 0, 800, 600), QRect(0, 0, 800, 560)});
        });
        SoundPlayer sound;
        PopupAlarmNotifier notifier(component, sound);
        gameclock::AlarmPopup popup;
        popup.Title = "천하표행 ";
        popup.Text = "가즈아\r~";
        popup.GradientColor1 = 10092441;  // $0099FF99
        notifier.ShowPopup(popup);
        QCOMPARE(component.Settings().Title, "천하표행 ");
        QCOMPARE(component.Settings().Text, "가즈아\r~");
        QCOMPARE(component.Settings().GradientColor1, QColor(153, 255, 153));
        QCOMPARE(component.OpenCount(), 1);
        notifier.PlaySound("./no-such-sound.wav");  // silent, no box, no wait
    }
};

QTEST_MAIN(ClockPartsTest)
#include "clockparts_test.moc"
