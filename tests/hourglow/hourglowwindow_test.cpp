/*
 * Drives a HourglowWindow with a FakeClock and compares its texts, colours, menus and see-through
 * parts with fixed values. A case sets the clock, builds the window on its work folder, makes a
 * tick by calling OnSecond itself, and then reads child widgets by object name. The window follows
 * later changes of the clock only through the next tick, so each clock.Set or Advance is followed
 * by OnSecond before anything is checked. Files that a case needs are written before the window is
 * built, and a case that writes none shows the window without sound and alarms.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <memory>
#include <optional>

#include "core/clock.h"
#include "hourglow/hourglowwindow.h"
#include "tests/clockwindow/clockwindowtestcase.h"
#include "tests/clockwindow/clockwindowtesting.h"
#include "tests/qtry.h"
#include "tests/widgets/accessibletree.h"
#include "tests/widgets/eventcounter.h"
#include "tests/widgets/soundtesting.h"
#include "timetable/timetablewindow.h"
#include "widgets/desktop/colorkey.h"
#include "widgets/desktop/topmost.h"
#include "widgets/drawing/flatpanel.h"
#include "widgets/drawing/fonts.h"
#include "widgets/drawing/shadowlabel.h"
#include "widgets/drawing/smoothprogressbar.h"
#include "widgets/popups/popupstack.h"

using gameclock::desktop::IsTopmost;
using gameclock::drawing::FlatPanel;
using gameclock::drawing::ShadowLabel;
using gameclock::drawing::SmoothProgressBar;
using gameclock::hourglow::HourglowWindow;
using gameclock::popups::PopupStack;
using gameclock::timetable::TimeTableWindow;

namespace {

// One row of a menu as CompareMenu checks it, copied out so that captions and states can be
// compared as plain values.
struct MenuEntry {
    QString caption;
    bool enabled;
    bool checked;
};

// Keeps the menu's order and includes separators, under the caption "-", so an index into the
// result is the row's place in the menu.
QList<MenuEntry> Entries(const QMenu* menu) {
    QList<MenuEntry> entries;
    for (const QAction* action : menu->actions()) {
        entries.append({action->isSeparator() ? "-" : action->text(), action->isEnabled(),
                        action->isChecked()});
    }
    return entries;
}

// The row of `item` as `menu` draws it.
QImage MenuRow(QMenu* menu, QAction* item) {
    // The menu is not popped up here, so its style and size are settled first: the rectangle cut
    // out for the item has to belong to the same layout that grab() paints.
    menu->ensurePolished();
    menu->resize(menu->sizeHint());
    return menu->grab().toImage().copy(menu->actionGeometry(item));
}

// Pixels of `image` in exactly `color`, or near black when `color` is invalid.
int PixelsOf(const QImage& image, const QColor& color = QColor()) {
    // Equality of QColor takes in alpha, so an opaque color matches opaque pixels only. The
    // near-black test uses qGray, (11 red + 16 green + 5 blue) / 32; of the colours in the colour
    // menu lime and fuchsia come out lowest, at 127, well above the limit of 40, so a sample by
    // itself adds no dark pixels.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += color.isValid() ? pixel == color : qGray(pixel.rgb()) < 40;
        }
    }
    return count;
}

// The texts of the game time, the real time, the current double-hour, the
// real time left and the next double-hour.
QStringList ShownTexts(const HourglowWindow& window) {
    QStringList texts;
    // The expected lists in the cases rely on this order; a name moved here has to move in each of
    // them.
    for (const char* name :
         {"game_time", "real_time", "current_double_hour", "time_left", "next_double_hour"}) {
        texts.append(Part<ShadowLabel>(window, name)->Text());
    }
    return texts;
}

}  // namespace

// Each private slot is one case, and a slot ending in _data supplies the rows for the slot it is
// named after. A case keeps its clock and window as locals with the clock declared first, because
// the window goes on reading that clock and must be destroyed before it.
class HourglowWindowTest : public ClockWindowTestCase {
    Q_OBJECT

  private slots:
    void tickShowsTheClock_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<QStringList>("texts");  // as ShownTexts gives them
        QTest::addColumn<int>("progress");
        // 14:03:24 is 3804 of the 7200 game seconds from 13:00 to 15:00, or 52.8 percent, and the
        // bar shows it rounded to 53.
        QTest::newRow("ten past midnight")
            << 0 << 10 << 0 << QStringList{"14:03:24", "00:10:00", "미(13)", "06:47", "신(15)"}
            << 53;
        // This double-hour runs from 23:00 to 01:00 across game midnight. 00:20:17 is 4817 seconds
        // after 23:00, or 66.9 percent, so the bar shows 67; counting from midnight would give
        // only 1217 seconds.
        QTest::newRow("game midnight in 자시")
            << 2 << 8 << 0 << QStringList{"00:20:17", "02:08:00", "자(23)", "01:35", "축(01)"}
            << 67;
        // The exact boundary still belongs to the double-hour that is ending: at 13:00:00 the
        // window names 오(11) with 00:00 left and a full bar, not 미(13) with an empty one.
        QTest::newRow("row 72 after midnight")
            << 0 << 2 << 23 << QStringList{"13:00:00", "00:02:23", "오(11)", "00:00", "미(13)"}
            << 100;
    }

    void tickShowsTheClock() {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, second);
        QFETCH(QStringList, texts);
        QFETCH(int, progress);
        gameclock::FakeClock clock(At(hour, minute, second));
        HourglowWindow window(clock, work_.path().toStdString());
        const auto* game_time = Part<ShadowLabel>(window, "game_time");
        QCOMPARE(game_time->Text(), "00:00:00");  // until the first tick
        // The clock stands still between calls, so this one tick has exactly one right result for
        // the row.
        window.OnSecond();
        QCOMPARE(ShownTexts(window), texts);
        QCOMPARE(Part<SmoothProgressBar>(window, "double_hour_progress")->Value(), progress);
        QVERIFY(game_time->IsBlinking());  // the first tick always blinks
    }

    void screenReaderReadsTheWindow() {
        gameclock::FakeClock clock(At(0, 10, 0));
        HourglowWindow window(clock, work_.path().toStdString());
        window.OnSecond();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The texts as texts, each saying what it is; the bar as a bar.
        for (const AccessibleNode& node : AccessibleTree(window)) {
            // findChild gives null where no child bears the node's name, and qobject_cast passes
            // null on, so such a node is skipped.
            const QWidget* part = window.findChild<QWidget*>(node.object_name);
            if (qobject_cast<const ShadowLabel*>(part) != nullptr) {
                QCOMPARE(node.role, QAccessible::StaticText);
                QVERIFY2(!part->accessibleDescription().isEmpty(), qPrintable(node.object_name));
            } else if (qobject_cast<const SmoothProgressBar*>(part) != nullptr) {
                QCOMPARE(node.role, QAccessible::ProgressBar);
            }
        }
        // The reading order is part of the check: the bar's percentage comes after the five texts,
        // and the close button's "X" is last.
        QCOMPARE(ReadAloud(window),
                 (QStringList{"14:03:24", "00:10:00", "미(13)", "06:47", "신(15)", "53%", "X"}));
        // A second reading of the same window shows that the accessible texts follow a tick and do
        // not stay as they were at the first showing.
        clock.Set(At(2, 8, 0));
        window.OnSecond();
        QCOMPARE(ReadAloud(window),
                 (QStringList{"00:20:17", "02:08:00", "자(23)", "01:35", "축(01)", "67%", "X"}));
    }

    void firstTickBeforeTheFirstShowing() {
        gameclock::FakeClock clock(At(0, 10, 0));
        HourglowWindow window(clock, work_.path().toStdString());
        // StartTimer has to make the first tick itself. No OnSecond, no show() and no event loop
        // come before the checks, so the texts can come from nowhere else.
        window.StartTimer();
        // What the window shows from its first paint on: never the design texts.
        QCOMPARE(ShownTexts(window),
                 (QStringList{"14:03:24", "00:10:00", "미(13)", "06:47", "신(15)"}));
        QCOMPARE(Part<SmoothProgressBar>(window, "double_hour_progress")->Value(), 53);
        QVERIFY(window.Tick().AlarmsStarted());
        // Above other windows from its first showing on, with no raise needed.
        QVERIFY(IsTopmost(&window));
    }

    void raiseSparesTheOpenMenu() {
        // 12:00:08 is a second at which no raise is due. The later ticks at :10 and :20 are the
        // ones where a raise is expected unless the menu holds it back.
        gameclock::FakeClock clock(At(12, 0, 8));
        HourglowWindow window(clock, work_.path().toStdString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Installed after the window is exposed, so the stacking changes of the showing itself are
        // not counted.
        EventCounter raises(QEvent::ZOrderChange, &window);
        window.installEventFilter(&raises);
        window.OnSecond();
        QCOMPARE(raises.Count(), 0);  // the first tick puts nothing on top
        clock.Set(At(12, 0, 10));
        QMenu* menu = Menu(window, "menu");
        menu->popup(window.mapToGlobal(QPoint(20, 20)));
        // With the menu not really open, the zero counts that follow would say nothing about it.
        QVERIFY(menu->isVisible());
        window.OnSecond();  // a raise is due
        QCOMPARE(raises.Count(), 0);
        // Deactivation is a second occasion on which the window must not be put over its own open
        // menu.
        window.OnApplicationDeactivated();
        QCOMPARE(raises.Count(), 0);
        menu->close();
        clock.Set(At(12, 0, 20));
        window.OnSecond();  // the next raise after the menu has closed
        // Exactly one: the raise left out at 12:00:10 is not made up for in addition to this one.
        QCOMPARE(raises.Count(), 1);
    }

    void layout() {
        gameclock::FakeClock clock(At(12, 0, 0));
        HourglowWindow window(clock, work_.path().toStdString());
        const auto* game_time = Part<ShadowLabel>(window, "game_time");
        const auto* progress = Part<SmoothProgressBar>(window, "double_hour_progress");
        const auto* close_button = Part<QPushButton>(window, "close_button");
        QCOMPARE(window.size(), QSize(187, 62));
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(Part<FlatPanel>(window, "panel")->geometry(), QRect(0, 0, 187, 62));
        // This rectangle overlaps the bar (y 31 to 36) and the close button (x 164 to 178). Only
        // the drawn digits must stay clear of the button, which textsKeepTheirRoomAllDay checks.
        QCOMPARE(game_time->geometry(), QRect(2, 3, 185, 37));
        QCOMPARE(progress->geometry(), QRect(6, 31, 175, 6));
        QCOMPARE(close_button->geometry(), QRect(164, 10, 15, 15));
        // For the lower row only the corners are compared, since how far the texts reach depends
        // on the installed fonts.
        QCOMPARE(Part<ShadowLabel>(window, "real_time")->pos(), QPoint(5, 41));
        QCOMPARE(Part<ShadowLabel>(window, "current_double_hour")->pos(), QPoint(74, 43));
        QCOMPARE(Part<ShadowLabel>(window, "time_left")->pos(), QPoint(111, 42));
        QCOMPARE(Part<ShadowLabel>(window, "next_double_hour")->pos(), QPoint(146, 43));
        QCOMPARE(game_time->font().pixelSize(), 27);
        QVERIFY(game_time->font().bold());
        QCOMPARE(game_time->FontColor(), QColor(255, 255, 255));
        QCOMPARE(game_time->ShadowColor(), QColor(128, 128, 128));
        QCOMPARE(game_time->BlinkColor(), QColor(51, 153, 255));
        QCOMPARE(Part<ShadowLabel>(window, "real_time")->FontColor(), QColor(255, 255, 0));
        QCOMPARE(Part<ShadowLabel>(window, "current_double_hour")->FontColor(), QColor(0, 255, 0));
        QCOMPARE(progress->toolTip(), "게임 내 시간 진행표시");
        QCOMPARE(close_button->toolTip(), "창접어 시간만보이기 토글");
    }

    void textsKeepTheirRoomAllDay() {
        // Through a day of ticks, in whatever fonts are installed: the lower
        // row's texts stand at least 2 px apart and inside the window, and
        // the game time stays clear of the "X" button.
        gameclock::FakeClock clock(At(0, 0, 0));
        HourglowWindow window(clock, work_.path().toStdString());
        auto* game_time = Part<ShadowLabel>(window, "game_time");
        const ShadowLabel* row[] = {Part<ShadowLabel>(window, "real_time"),
                                    Part<ShadowLabel>(window, "current_double_hour"),
                                    Part<ShadowLabel>(window, "time_left"),
                                    Part<ShadowLabel>(window, "next_double_hour")};
        const int close_button_x = Part<QPushButton>(window, "close_button")->x();
        // Any pixel that is not fully transparent counts, so shadows and smoothed edges are part
        // of the ink and need room too.
        const auto drawn = [](const QColor& pixel) { return pixel.alpha() > 0; };
        // 13 shares no factor with 60, so the digits vary widely: the ticks go 00:00:00, 00:13:13,
        // 00:26:26 and so on to 23:50:50, 111 in all.
        for (int minute = 0; minute < 24 * 60; minute += 13) {
            clock.Set(At(minute / 60, minute % 60, minute % 60));
            window.OnSecond();
            // Empty at the start of each tick, because the first text of the row has no neighbour
            // on its left to be measured against.
            std::optional<InkSpan> before;
            for (const ShadowLabel* label : row) {
                const auto ink = InkOf(const_cast<ShadowLabel*>(label), drawn);
                QVERIFY2(ink, qPrintable(label->Text()));
                if (before) {
                    // Both ends of an ink span are inclusive, hence the - 1: a text ending at 70
                    // and the next starting at 73 leave columns 71 and 72 free, which is just
                    // enough.
                    QVERIFY2(ink->left - before->right - 1 >= 2,
                             qPrintable(QString("%1 at %2, the text before it ends at %3")
                                            .arg(label->Text())
                                            .arg(ink->left)
                                            .arg(before->right)));
                }
                before = ink;
            }
            // After the loop `before` holds the ink of the last text. With the window 187 px wide
            // it may reach column 184, leaving two columns free.
            QVERIFY2(before->right < window.width() - 2, qPrintable(row[3]->Text()));
            const auto game_time_ink = InkOf(game_time, drawn);
            QVERIFY(game_time_ink);
            // With the button at x 164 the ink may reach column 161, so that 162 and 163 stay
            // free.
            QVERIFY2(game_time_ink->right + 2 < close_button_x && game_time_ink->left >= 2,
                     qPrintable(QString("%1 spans %2 to %3")
                                    .arg(game_time->Text())
                                    .arg(game_time_ink->left)
                                    .arg(game_time_ink->right)));
        }
    }

    void menuWithoutTheFiles() {
        gameclock::FakeClock clock(At(12, 0, 0));
        HourglowWindow window(clock, work_.path().toStdString());
        CompareMenu(window, false);
    }

    void menuWithTheFiles() {
        // Being there is enough for these files: four bytes are no playable sound, and a list with
        // nothing but its header still loads, as AlarmsStarted shows below.
        WriteFile("lunexa00.wav", "RIFF");
        WriteFile("lunexa.gogo", "header\n");
        gameclock::FakeClock clock(At(12, 0, 0));
        HourglowWindow window(clock, work_.path().toStdString());
        CompareMenu(window, true);
        QVERIFY(window.Tick().Alarms().SoundOn());
        QAction* on = Item(window, "sound_on");
        QAction* off = Item(window, "sound_off");
        // "Off" goes first because "on" is the state at the start; that way both triggers are real
        // changes.
        off->trigger();
        QVERIFY(off->isChecked() && !on->isChecked());
        QVERIFY(!window.Tick().Alarms().SoundOn());
        on->trigger();
        QVERIFY(on->isChecked() && !off->isChecked());
        QVERIFY(window.Tick().Alarms().SoundOn());

        window.OnSecond();
        // The list must have been started first, or the check after the reload item would hold
        // without the item doing anything.
        QVERIFY(window.Tick().AlarmsStarted());
        Item(window, "alarm_check")->trigger();  // 일림체크: the next tick reloads
        QVERIFY(!window.Tick().AlarmsStarted());
    }

    void colourItems_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QColor>("color");
        QTest::newRow("White") << "White" << QColor(255, 255, 255);
        QTest::newRow("Lime") << "Lime" << QColor(0, 255, 0);
        QTest::newRow("Blue gives aqua") << "Blue" << QColor(0, 255, 255);
        QTest::newRow("Yellow") << "Yellow" << QColor(255, 255, 0);
        QTest::newRow("Fuchsia") << "Fuchsia" << QColor(255, 0, 255);
    }

    void colourItems() {
        QFETCH(QString, item);
        QFETCH(QColor, color);
        gameclock::FakeClock clock(At(12, 0, 0));
        HourglowWindow window(clock, work_.path().toStdString());
        QMenu* colours = Menu(window, "color_menu");
        const auto* game_time = Part<ShadowLabel>(window, "game_time");
        // Stays null when no caption matches, which the check after the loop turns into a failure
        // before the pointer is used.
        QAction* chosen = nullptr;
        for (QAction* action : colours->actions()) {
            QVERIFY(!action->icon().isNull());
            if (action->text() == item)
                chosen = action;
        }
        QVERIFY(chosen != nullptr);
        // Starting from yellow makes the choice a real change even for White, which is checked in
        // a new window. In the Yellow row the item is triggered twice and has to stay checked.
        Item(window, "color_yellow")->trigger();
        chosen->trigger();
        QCOMPARE(game_time->FontColor(), color);
        for (QAction* action : colours->actions()) {
            QCOMPARE(action->isChecked(), action == chosen);
        }
        // The blink colour does not depend on the chosen colour.
        QCOMPARE(game_time->BlinkColor(), QColor(51, 153, 255));
        // Nothing else changes colour.
        QCOMPARE(Part<ShadowLabel>(window, "current_double_hour")->FontColor(), QColor(0, 255, 0));

        // As the menu draws it, the item's sample is the colour it applies,
        // and it bears a dark check mark while the item is checked.
        const QImage checked = MenuRow(colours, chosen);
        // Checking another item takes the mark off the chosen one, so the same row can be pictured
        // without it. White stands in when lime is itself the chosen item.
        QAction* lime = Item(window, "color_lime");
        (chosen == lime ? Item(window, "color_white") : lime)->trigger();
        const QImage unchecked = MenuRow(colours, chosen);
        // The mark covers part of the sample, so the checked row has to show only 20 pixels of the
        // colour where the unchecked one must show 40.
        QVERIFY2(PixelsOf(unchecked, color) >= 40, qPrintable(item));
        QVERIFY2(PixelsOf(checked, color) >= 20, qPrintable(item));
        // Compared with the unchecked row, not with zero, because the caption's own dark pixels
        // are in both pictures.
        QVERIFY2(PixelsOf(checked) >= PixelsOf(unchecked) + 10,
                 qPrintable(QString("%1: %2 dark pixels checked, %3 unchecked")
                                .arg(item)
                                .arg(PixelsOf(checked))
                                .arg(PixelsOf(unchecked))));
    }

    void twoLooks() {
        gameclock::FakeClock clock(At(12, 0, 0));
        HourglowWindow window(clock, work_.path().toStdString());
        window.show();
        // A failed QCOMPARE returns from the lambda only: the case is marked as failed, and the
        // looks after it are still checked.
        auto check = [&](int opacity, QColor panel, FlatPanel::BorderStyle border, bool button) {
            QCOMPARE(window.Key().Opacity(), opacity);
            const auto* face = Part<FlatPanel>(window, "panel");
            QCOMPARE(face->Color(), panel);
            QCOMPARE(face->BorderOuter(), border);
            QCOMPARE(Part<QPushButton>(window, "close_button")->isVisible(), button);
        };
        check(255, Qt::black, FlatPanel::BorderStyle::kFlatRounded, true);
        window.ShowPointerOverLook();
        check(200, Qt::black, FlatPanel::BorderStyle::kFlatRounded, true);
        window.ShowPointerAwayLook();
        check(255, QColor(6, 6, 6), FlatPanel::BorderStyle::kNone, false);
        // Coming back from the away look has to restore the black face, the border and the button,
        // and not just set the opacity.
        window.ShowPointerOverLook();
        check(200, Qt::black, FlatPanel::BorderStyle::kFlatRounded, true);
    }

    void keyColouredPanelIsSeeThrough() {
        gameclock::FakeClock clock(At(0, 10, 0));
        HourglowWindow window(clock, work_.path().toStdString());
        window.show();
        window.OnSecond();
        window.ShowPointerAwayLook();
        // Visible() is read after a Refresh() each time, so that the region belongs to the look
        // just set.
        window.Key().Refresh();
        const QRegion visible = window.Key().Visible();
        QVERIFY(!visible.contains(QPoint(1, 60)));  // the panel's face, now key-coloured
        QVERIFY(!visible.contains(QPoint(100, 58)));
        // This point lies inside the bar, x 6 to 180 and y 31 to 36. The two points before it lie
        // on the bare panel, below the texts.
        QVERIFY(visible.contains(QPoint(100, 33)));  // the progress bar stays
        window.ShowPointerOverLook();
        window.Key().Refresh();
        QVERIFY(window.Key().Visible().contains(QPoint(100, 58)));
    }

    void alarmLoadErrorShownOnce() {
        WriteFile("lunexa.gogo", "header\n1|7|20:3x|21:00|0|t|m|\n");
        gameclock::FakeClock clock(At(20, 0, 0));
        QStringList errors;
        HourglowWindow window(clock, work_.path().toStdString());
        // The presenter collects the messages in a list, so they can be counted and read.
        window.Errors().SetPresenter([&errors](const QString& message) { errors.append(message); });
        // The clock advances after each tick, so the ticks fall on 20:00:00 to 20:00:04 and the
        // last text shown belongs to :04, though the clock then stands at :05.
        for (int i = 0; i < 5; ++i) {
            window.OnSecond();
            clock.Advance(1);
        }
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("line 2") && errors[0].contains("20:3x"),
                 qPrintable(errors[0]));
        QVERIFY(!window.Tick().AlarmsStarted());  // retried at every tick, shown once
        // The clock goes on (20:00:04).
        QCOMPARE(Part<ShadowLabel>(window, "game_time")->Text(), "12:21:18");
    }

    // The sound server hangs: the pass shows all its popups at once, the
    // sound is given up with one line, and the clock goes on ticking.
    void passShowsEveryPopupWhileTheSoundHangs() {
        WriteFile("lunexa00.wav", "RIFF");
        // Each row spans 00:00 to 23:59, so at 20:00:00 all three are due in the same pass.
        WriteFile("lunexa.gogo",
                  "header\n1|7|00:00|23:59|0|one|m|\n2|7|00:00|23:59|0|two|m|\n"
                  "3|7|00:00|23:59|0|three|m|\n");
        auto sound = std::make_shared<HangingSoundBackend::State>();
        // Set before the first tick, so that the very first attempt to start a sound already
        // hangs.
        sound->SetHang(true);
        gameclock::FakeClock clock(At(20, 0, 0));
        HourglowWindow window(clock, work_.path().toStdString());
        QStringList reports;
        window.Sound().SetBackendFactory(HangingSoundFactory(sound));
        // Shorter than the three waits of 50 ms below, so the time-out runs out while the clock is
        // being ticked.
        window.Sound().SetStartTimeout(std::chrono::milliseconds(100));
        window.Sound().SetReport([&reports](const QString& line) { reports.append(line); });
        QVERIFY(window.Tick().Alarms().SoundOn());

        window.OnSecond();  // arms the list and runs the pass
        QCOMPARE(Part<PopupStack>(window, "popups")->OpenCount(), 3);
        // Waited for, because the tick returns without waiting for the sound. One attempt serves
        // all three popups.
        QTRY_COMPARE(sound->Entered(), 1);
        for (int i = 0; i < 3; ++i) {  // the clock goes on while the sound hangs
            clock.Advance(1);
            window.OnSecond();
            QTest::qWait(50);
        }
        // The game time at 20:00:03.
        QCOMPARE(Part<ShadowLabel>(window, "game_time")->Text(), "12:21:01");
        QTRY_COMPARE(reports.size(), 1);
        QVERIFY(sound->StartedSounds().isEmpty());
        // Ends the hang before the locals of this case are destroyed.
        sound->SetHang(false);
    }

    void tableWindowFromTheMenu() {
        gameclock::FakeClock clock(At(14, 10, 0));
        HourglowWindow window(clock, work_.path().toStdString());
        // Made when first asked for, then the same window each time.
        QCOMPARE(window.TimeTable(), nullptr);
        Item(window, "show_time_table")->trigger();
        TimeTableWindow* table = window.TimeTable();
        QVERIFY(table != nullptr);
        QVERIFY(table->isVisible());
        QCOMPARE(table->windowTitle(), TimeTableWindow::Caption());
        table->close();
        // The table survives close() and is shown again; if closing deleted it, the pointer kept
        // above would dangle.
        Item(window, "show_time_table")->trigger();
        QCOMPARE(window.TimeTable(), table);
        QVERIFY(table->isVisible());
    }

    void closeEndsTheWindow() {
        gameclock::FakeClock clock(At(12, 0, 0));
        HourglowWindow window(clock, work_.path().toStdString());
        CheckQuitAndCloseButtonClose(window);
    }

  private:
    // Checks the texts and first states of the whole menu tree. `files` says whether the case
    // wrote the sound and alarm files: with them the sound menu is enabled and "켜기" checked,
    // without them it is disabled and "끄기" checked.
    void CompareMenu(const HourglowWindow& window, bool files) {
        const QList<MenuEntry> top = Entries(Menu(window, "menu"));
        const QStringList captions = {
            "[퓨린뭉게솔-자시/오시]", "-", "알림팝업 소리",         "게임시진->현실시간표",
            "게임시간 색상 변경",     "-", "뭉게솔 자시/오시 안녕~"};
        // A mismatch returns here, which keeps the index of the loop below within both lists.
        QCOMPARE(top.size(), captions.size());
        for (qsizetype i = 0; i < top.size(); ++i) {
            QCOMPARE(top[i].caption, captions[i]);
        }
        QVERIFY(!top[0].enabled);
        const QMenu* sound_menu = Menu(window, "sound_menu");
        QCOMPARE(sound_menu->isEnabled(), files);
        const QList<MenuEntry> sound = Entries(sound_menu);
        QCOMPARE(sound.size(), 4);
        QCOMPARE(sound[0].caption, "켜기");
        QCOMPARE(sound[0].checked, files);
        QCOMPARE(sound[1].caption, "끄기");
        QCOMPARE(sound[1].checked, !files);
        QCOMPARE(sound[2].caption, "-");
        QCOMPARE(sound[3].caption, "일림체크");
        const QList<MenuEntry> colours = Entries(Menu(window, "color_menu"));
        QCOMPARE(colours.size(), 5);
        const QStringList names = {"White", "Lime", "Blue", "Yellow", "Fuchsia"};
        // White is the checked item at first, in step with the white game time that layout()
        // expects.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(colours[i].caption, names[i]);
            QCOMPARE(colours[i].checked, i == 0);
        }
    }
};

// Supplies main() with an application object and runs the cases. The .moc file has to be included
// after the class, because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(HourglowWindowTest)
#include "hourglowwindow_test.moc"
