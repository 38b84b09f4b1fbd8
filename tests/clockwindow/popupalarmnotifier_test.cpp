// The bridge from the alarm pass to the clock windows' popups and sound.
#include <QtTest>

#include "clockwindow/popupalarmnotifier.h"
#include "widgets/popups/notificationpopup.h"
#include "widgets/popups/popupstack.h"
#include "widgets/sound/soundplayer.h"

using gameclock::ScreenAreas;
using gameclock::clockwindow::PopupAlarmNotifier;
using gameclock::popups::PopupLook;
using gameclock::popups::PopupStack;
using gameclock::popups::ToPixelRect;
using gameclock::sound::SoundPlayer;

// Lets AlarmKind travel through Qt's meta-type system, which addColumn and QFETCH need for a type
// of the program's own.
Q_DECLARE_METATYPE(gameclock::AlarmKind)

class PopupAlarmNotifierTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this before the test of the same name without _data, then calls that test once
    // for each row.
    void popupTakesTheAlarmsTitleTextAndColour_data() {
        QTest::addColumn<gameclock::AlarmKind>("kind");
        QTest::addColumn<QColor>("top");
        QTest::newRow("real time: light green")
            << gameclock::AlarmKind::kRealTime << QColor(153, 255, 153);
        QTest::newRow("game time: light orange")
            << gameclock::AlarmKind::kGameTime << QColor(255, 202, 111);
        QTest::newRow("group time: light blue")
            << gameclock::AlarmKind::kGroupTime << QColor(153, 204, 255);
    }

    void popupTakesTheAlarmsTitleTextAndColour() {
        QFETCH(gameclock::AlarmKind, kind);
        QFETCH(QColor, top);
        PopupStack popups;
        // Fixed areas, the second 40 rows shorter than the first, keep the test independent of the
        // screen it runs on.
        popups.SetScreenAreas([] {
            return std::optional<ScreenAreas>(ScreenAreas{ToPixelRect(QRect(0, 0, 800, 600)),
                                                          ToPixelRect(QRect(0, 0, 800, 560))});
        });
        SoundPlayer sound;
        // Declared after the popups and the sound player it is built on, so it is destroyed before
        // them.
        PopupAlarmNotifier notifier(popups, sound);
        gameclock::AlarmPopup popup;
        popup.title = "천하표행 ";
        popup.text = "가즈아\r~";
        popup.kind = kind;
        notifier.ShowPopup(popup);
        QCOMPARE(popups.OpenCount(), 1);
        const PopupLook& look = popups.OpenPopups().value(0)->Look();
        QCOMPARE(look.title, "천하표행 ");
        QCOMPARE(look.text, "가즈아\r~");
        QCOMPARE(look.gradient_top, top);
        QCOMPARE(look.gradient_bottom, QColor(255, 255, 255));
        QCOMPARE(look.size, QSize(195, 110));
        notifier.PlaySound("./no-such-sound.wav");  // silent, no box, no wait
    }
};

// Makes the QApplication that widgets such as the popups need. The .moc include follows because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PopupAlarmNotifierTest)
#include "popupalarmnotifier_test.moc"
