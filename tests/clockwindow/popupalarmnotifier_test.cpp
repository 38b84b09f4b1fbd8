// The bridge from the alarm pass to the clock windows' popups and sound.
#include <QtTest>

#include "clockwindow/popupalarmnotifier.h"
#include "widgets/msnpopup.h"
#include "widgets/notificationpopup.h"
#include "widgets/soundplayer.h"

class PopupAlarmNotifierTest : public QObject {
    Q_OBJECT

  private slots:
    void popupTakesTheAlarmsTitleTextAndColour() {
        MsnPopup component;
        component.SetScreenAreas([] {
            return std::optional<ScreenAreas>(ScreenAreas{ToPixelRect(QRect(0, 0, 800, 600)),
                                                          ToPixelRect(QRect(0, 0, 800, 560))});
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

QTEST_MAIN(PopupAlarmNotifierTest)
#include "popupalarmnotifier_test.moc"
