/*
 * Drives Form1 under a fake clock and compares what it shows with fixed texts, colours, positions
 * and rendered pixels. Each test builds its own clock and form, and most move the clock by hand
 * and call Timer1Timer themselves, so no result depends on the real time of day. The temporary
 * directory is shared by the whole run, and files written by one test stay for those after it. Qt
 * Test runs the slots in declaration order, so moving a test can change which files its form
 * finds.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <memory>
#include <optional>

#include "core/clock.h"
#include "hourglow/form1.h"
#include "tests/widgets/clockwindowtesting.h"
#include "tests/widgets/soundtesting.h"
#include "timetable/timetablewindow.h"
#include "widgets/colorkey.h"
#include "widgets/flatpanel.h"
#include "widgets/fonts.h"
#include "widgets/shadowlabel.h"
#include "widgets/topmost.h"

namespace {

// One menu action reduced to what CompareMenu checks. A separator is stored with the caption "-",
// so its place in the order is checked too.
struct MenuEntry {
    QString caption;
    bool enabled;
    bool checked;
};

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
    // The menu may never have been shown, so it is polished and given its natural size first;
    // actionGeometry and the grabbed picture then agree on where the row lies.
    menu->ensurePolished();
    menu->resize(menu->sizeHint());
    return menu->grab().toImage().copy(menu->actionGeometry(item));
}

// Pixels of `image` in exactly `color`, or near black when `color` is invalid.
int PixelsOf(const QImage& image, const QColor& color = QColor()) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The exact match leaves out blended edge pixels, while the dark test accepts grey
            // levels below 40.
            count += color.isValid() ? pixel == color : qGray(pixel.rgb()) < 40;
        }
    }
    return count;
}

}  // namespace

// Qt Test calls initTestCase once, then init before each test and each data row. A slot with a
// _data partner runs once per row of that table.
class Form1Test : public QObject {
    Q_OBJECT

  private slots:
    // As the programs do before they make their windows.
    void initTestCase() { RegisterFontSubstitutes(); }

    // Makes the temporary directory current, so relative names such as lunexa.gogo resolve in the
    // directory whose path the forms are given.
    void init() {
        QVERIFY(work_.isValid());
        QVERIFY(QDir::setCurrent(work_.path()));
        errors_.clear();
    }

    void tickShowsTheClock_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<QStringList>("texts");  // RzLabel1, Label3, Label1, Label4, Label2
        QTest::addColumn<int>("progress");
        // This double-hour runs from 00:02:24 to 00:16:48. At 00:10:00, 456 of its 864 seconds
        // have passed, 52.8 percent, which shows as 53. 6:48 remain, and Label4 reads one second
        // less.
        QTest::newRow("ten past midnight")
            << 0 << 10 << 0 << QStringList{"14:03:24", "00:10:00", "미(13)", "06:47", "신(15)"}
            << 53;
        QTest::newRow("game midnight in 자시")
            << 2 << 8 << 0 << QStringList{"00:20:17", "02:08:00", "자(23)", "01:35", "축(01)"}
            << 67;
        // The last row spans midnight, from 23:55:12 to 00:02:24. At 00:02:23, 431 of its 432
        // seconds are gone, so the bar rounds to 100 while Label1 still names the old double-hour.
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
        Form1 form(clock, work_.path().toStdString());
        QCOMPARE(form.RzLabel1->Text(), "00:00:00");  // until the first tick
        form.Timer1Timer();
        const QStringList shown = {form.RzLabel1->Text(), form.Label3->Text(), form.Label1->Text(),
                                   form.Label4->Text(), form.Label2->Text()};
        QCOMPARE(shown, texts);
        QCOMPARE(form.ProgressBar1->value(), progress);
        QVERIFY(form.RzLabel1->IsBlinking());  // the first tick always blinks
    }

    void firstTickBeforeTheFirstShowing() {
        gameclock::FakeClock clock(At(0, 10, 0));
        Form1 form(clock, work_.path().toStdString());
        // StartTimer must run the first tick itself: nothing here turns the event loop before the
        // texts are read.
        form.StartTimer();
        // What the window shows from its first paint on: never the design texts.
        const QStringList shown = {form.RzLabel1->Text(), form.Label3->Text(), form.Label1->Text(),
                                   form.Label4->Text(), form.Label2->Text()};
        QCOMPARE(shown, (QStringList{"14:03:24", "00:10:00", "미(13)", "06:47", "신(15)"}));
        QCOMPARE(form.ProgressBar1->value(), 53);
        QVERIFY(form.Tick().AlarmsStarted());
        QVERIFY(!IsTopmost(&form));  // the first tick never puts the window on top
    }

    void raiseSparesTheOpenMenu() {
        // The first tick never raises the window, so it is spent at 12:00:08. Raises are then due
        // at 12:00:10, with the menu open, and at 12:00:20, with it closed.
        gameclock::FakeClock clock(At(12, 0, 8));
        Form1 form(clock, work_.path().toStdString());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Timer1Timer();
        clock.Set(At(12, 0, 10));
        form.PopupMenu1->popup(form.mapToGlobal(QPoint(20, 20)));
        QVERIFY(form.PopupMenu1->isVisible());
        form.Timer1Timer();  // a raise is due
        QVERIFY(!IsTopmost(&form));
        // AppDeactivate must leave the window alone too while the menu is open.
        form.AppDeactivate();
        QVERIFY(!IsTopmost(&form));
        form.PopupMenu1->close();
        clock.Set(At(12, 0, 20));
        form.Timer1Timer();  // the next raise after the menu has closed
        QVERIFY(IsTopmost(&form));
    }

    void layout() {
        gameclock::FakeClock clock(At(12, 0, 0));
        Form1 form(clock, work_.path().toStdString());
        QCOMPARE(form.size(), QSize(187, 62));
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(form.Panel1->geometry(), QRect(0, 0, 187, 62));
        // This box spans x 2 to 186 and y 3 to 39, so it overlaps both the progress bar and
        // Btn_Close. Whether the drawn text collides with the button is measured in
        // textsKeepTheirRoomAllDay.
        QCOMPARE(form.RzLabel1->geometry(), QRect(2, 3, 185, 37));
        QCOMPARE(form.ProgressBar1->geometry(), QRect(6, 31, 175, 6));
        QCOMPARE(form.Btn_Close->geometry(), QRect(164, 10, 15, 15));
        QCOMPARE(form.Label3->pos(), QPoint(5, 41));
        QCOMPARE(form.Label1->pos(), QPoint(74, 43));
        QCOMPARE(form.Label4->pos(), QPoint(111, 42));
        QCOMPARE(form.Label2->pos(), QPoint(146, 43));
        QCOMPARE(form.RzLabel1->font().pixelSize(), 27);
        QVERIFY(form.RzLabel1->font().bold());
        QCOMPARE(form.RzLabel1->FontColor(), QColor(255, 255, 255));
        QCOMPARE(form.RzLabel1->ShadowColor(), QColor(128, 128, 128));
        QCOMPARE(form.RzLabel1->BlinkColor(), QColor(51, 153, 255));
        QCOMPARE(form.Label3->FontColor(), QColor(255, 255, 0));
        QCOMPARE(form.Label1->FontColor(), QColor(0, 255, 0));
        QCOMPARE(form.ProgressBar1->toolTip(), "게임 내 시간 진행표시");
        QCOMPARE(form.Btn_Close->toolTip(), "창접어 시간만보이기 토글");
    }

    void textsKeepTheirRoomAllDay() {
        // Through a day of ticks, in whatever fonts are installed: the lower
        // row's texts stand at least 2 px apart and inside the window, and
        // the game time stays clear of the "X" button.
        gameclock::FakeClock clock(At(0, 0, 0));
        Form1 form(clock, work_.path().toStdString());
        const auto drawn = [](const QColor& pixel) { return pixel.alpha() > 0; };
        // Steps of 13 minutes give 111 samples, and since 13 shares no factor with 60, every
        // minute value turns up. The seconds repeat the minute, so sample 143 is 02:23:23.
        for (int minute = 0; minute < 24 * 60; minute += 13) {
            clock.Set(At(minute / 60, minute % 60, minute % 60));
            form.Timer1Timer();
            const ShadowLabel* row[] = {form.Label3, form.Label1, form.Label4, form.Label2};
            // Empty for the first label, which has no neighbour on its left. After the loop it
            // holds the span of Label2, for the check against the window's edge.
            std::optional<InkSpan> before;
            for (const ShadowLabel* label : row) {
                const auto ink = InkOf(const_cast<ShadowLabel*>(label), drawn);
                QVERIFY2(ink, qPrintable(label->Text()));
                if (before) {
                    // Both ends belong to the ink: a text ending at 70 and the next starting at 73
                    // leave 71 and 72 blank, and 73 - 70 - 1 = 2 passes.
                    QVERIFY2(ink->left - before->right - 1 >= 2,
                             qPrintable(QString("%1 at %2, the text before it ends at %3")
                                            .arg(label->Text())
                                            .arg(ink->left)
                                            .arg(before->right)));
                }
                before = ink;
            }
            QVERIFY2(before->right < form.width() - 2, qPrintable(form.Label2->Text()));
            const auto game_time = InkOf(form.RzLabel1, drawn);
            QVERIFY(game_time);
            // With the button at x 164, the game time's last inked column may be 161 at most.
            QVERIFY2(game_time->right + 2 < form.Btn_Close->x() && game_time->left >= 2,
                     qPrintable(QString("%1 spans %2 to %3")
                                    .arg(form.RzLabel1->Text())
                                    .arg(game_time->left)
                                    .arg(game_time->right)));
        }
    }

    // Must stay ahead of the tests that write lunexa00.wav or lunexa.gogo, because those files
    // remain in work_.
    void menuWithoutTheFiles() {
        gameclock::FakeClock clock(At(12, 0, 0));
        Form1 form(clock, work_.path().toStdString());
        CompareMenu(form, false);
    }

    void menuWithTheFiles() {
        // Both files are stubs written before the form is built. Four bytes of sound and a list
        // with only its header are enough to enable the sound menu and switch it on.
        WriteFile("lunexa00.wav", "RIFF");
        WriteFile("lunexa.gogo", "header\n");
        gameclock::FakeClock clock(At(12, 0, 0));
        Form1 form(clock, work_.path().toStdString());
        CompareMenu(form, true);
        QVERIFY(form.Tick().Alarms().SoundOn());
        form.N6->trigger();
        QVERIFY(form.N6->isChecked() && !form.N5->isChecked());
        QVERIFY(!form.Tick().Alarms().SoundOn());
        form.N5->trigger();
        QVERIFY(form.N5->isChecked() && !form.N6->isChecked());
        QVERIFY(form.Tick().Alarms().SoundOn());

        // A tick has to start the alarms first, or the false expected after N8 would prove
        // nothing.
        form.Timer1Timer();
        QVERIFY(form.Tick().AlarmsStarted());
        form.N8->trigger();  // 일림체크: the next tick reloads
        QVERIFY(!form.Tick().AlarmsStarted());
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
        Form1 form(clock, work_.path().toStdString());
        QAction* chosen = nullptr;
        for (QAction* action : form.N11->actions()) {
            QVERIFY(!action->icon().isNull());
            if (action->text() == item)
                chosen = action;
        }
        QVERIFY(chosen != nullptr);
        // Going through Yellow makes the change visible even for White, the colour a new form
        // starts with. In the Yellow row the item is triggered twice and must stay checked.
        form.Yellow1->trigger();
        chosen->trigger();
        QCOMPARE(form.RzLabel1->FontColor(), color);
        for (QAction* action : form.N11->actions()) {
            QCOMPARE(action->isChecked(), action == chosen);
        }
        QCOMPARE(form.RzLabel1->BlinkColor(), QColor(51, 153, 255));
        QCOMPARE(form.Label1->FontColor(), QColor(0, 255, 0));  // nothing else changes colour

        // As the menu draws it, the item's sample is the colour it applies,
        // and it bears a dark check mark while the item is checked.
        const QImage checked = MenuRow(form.N11, chosen);
        (chosen == form.Lime1 ? form.White1 : form.Lime1)->trigger();
        const QImage unchecked = MenuRow(form.N11, chosen);
        // The caption's dark pixels are in both pictures, so a gain of at least 10 shows the check
        // mark itself. The sample's limit drops from 40 to 20 because the mark may cover part of
        // it.
        QVERIFY2(PixelsOf(unchecked, color) >= 40, qPrintable(item));
        QVERIFY2(PixelsOf(checked, color) >= 20, qPrintable(item));
        QVERIFY2(PixelsOf(checked) >= PixelsOf(unchecked) + 10,
                 qPrintable(QString("%1: %2 dark pixels checked, %3 unchecked")
                                .arg(item)
                                .arg(PixelsOf(checked))
                                .arg(PixelsOf(unchecked))));
    }

    void twoLooks() {
        gameclock::FakeClock clock(At(12, 0, 0));
        Form1 form(clock, work_.path().toStdString());
        form.show();
        // A failed comparison returns from this lambda only, so the test goes on to the next look.
        auto check = [&](int opacity, QColor panel, FlatPanel::BorderStyle border, bool button) {
            QCOMPARE(form.Key().Opacity(), opacity);
            QCOMPARE(form.Panel1->Color(), panel);
            QCOMPARE(form.Panel1->BorderOuter(), border);
            QCOMPARE(form.Btn_Close->isVisible(), button);
        };
        // A new form has the full look at opacity 255. Entering lowers the opacity to 200, and
        // leaving takes away the border and the button.
        check(255, Qt::black, FlatPanel::BorderStyle::kFlatRounded, true);
        form.FormMouseEnter();
        check(200, Qt::black, FlatPanel::BorderStyle::kFlatRounded, true);
        form.FormMouseLeave();
        check(255, QColor(6, 6, 6), FlatPanel::BorderStyle::kNone, false);
        form.FormMouseEnter();
        check(200, Qt::black, FlatPanel::BorderStyle::kFlatRounded, true);
    }

    void keyColouredPanelIsSeeThrough() {
        gameclock::FakeClock clock(At(0, 10, 0));
        Form1 form(clock, work_.path().toStdString());
        form.show();
        form.Timer1Timer();
        // Leaving paints the panel 6, 6, 6, which Key cuts out. The black that FormMouseEnter
        // brings back is another colour, so the same point is solid again at the end.
        form.FormMouseLeave();
        form.Key().Refresh();
        const QRegion visible = form.Key().Visible();
        QVERIFY(!visible.contains(QPoint(1, 60)));  // the panel's face, now key-coloured
        QVERIFY(!visible.contains(QPoint(100, 58)));
        QVERIFY(visible.contains(QPoint(100, 33)));  // the progress bar stays
        form.FormMouseEnter();
        form.Key().Refresh();
        QVERIFY(form.Key().Visible().contains(QPoint(100, 58)));
    }

    void alarmLoadErrorShownOnce() {
        WriteFile("lunexa.gogo", "header\n1|7|20:3x|21:00|0|t|m|\n");
        gameclock::FakeClock clock(At(20, 0, 0));
        Form1 form(clock, work_.path().toStdString());
        form.Errors().SetPresenter([this](const QString& message) { errors_.append(message); });
        // The ticks fall at 20:00:00 to 20:00:04. The last Advance has no tick after it, so the
        // label keeps the time of the fifth.
        for (int i = 0; i < 5; ++i) {
            form.Timer1Timer();
            clock.Advance(1);
        }
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].contains("line 2") && errors_[0].contains("20:3x"),
                 qPrintable(errors_[0]));
        QVERIFY(!form.Tick().AlarmsStarted());        // retried at every tick, shown once
        QCOMPARE(form.RzLabel1->Text(), "12:21:18");  // the clock goes on (20:00:04)
    }

    // The sound server hangs: the pass shows all its popups at once, the
    // sound is given up with one line, and the clock goes on ticking.
    void passShowsEveryPopupWhileTheSoundHangs() {
        WriteFile("lunexa00.wav", "RIFF");
        WriteFile("lunexa.gogo",
                  "header\n1|7|00:00|23:59|0|one|m|\n2|7|00:00|23:59|0|two|m|\n"
                  "3|7|00:00|23:59|0|three|m|\n");
        auto sound = std::make_shared<HangingSoundBackend::State>();
        sound->SetHang(true);
        gameclock::FakeClock clock(At(20, 0, 0));
        Form1 form(clock, work_.path().toStdString());
        QStringList reports;
        // The backend and the short timeout must be in place before the first tick, since that
        // tick already starts the sound.
        form.Sound().SetBackendFactory(HangingSoundFactory(sound));
        form.Sound().SetStartTimeout(std::chrono::milliseconds(100));
        form.Sound().SetReport([&reports](const QString& line) { reports.append(line); });
        QVERIFY(form.Tick().Alarms().SoundOn());

        form.Timer1Timer();  // arms the list and runs the pass
        // All three popups must be open as soon as the tick returns. The sound is entered once for
        // the whole pass, not once per alarm.
        QCOMPARE(form.MSNPU().OpenCount(), 3);
        QTRY_COMPARE(sound->Entered(), 1);
        // Three waits of 50 ms outlast the 100 ms start limit, and the ticks bring the clock to
        // 20:00:03.
        for (int i = 0; i < 3; ++i) {  // the clock goes on while the sound hangs
            clock.Advance(1);
            form.Timer1Timer();
            QTest::qWait(50);
        }
        QCOMPARE(form.RzLabel1->Text(), "12:21:01");  // the game time at 20:00:03
        QTRY_COMPARE(reports.size(), 1);
        QVERIFY(sound->StartedSounds().isEmpty());
        // Lets the blocked sound call go on before the form is destroyed at the end of the test.
        sound->SetHang(false);
    }

    void tableWindowFromTheMenu() {
        gameclock::FakeClock clock(At(14, 10, 0));
        Form1 form(clock, work_.path().toStdString());
        // Made when first asked for, then the same window each time.
        QCOMPARE(form.TimeTable(), nullptr);
        form.N1->trigger();
        TimeTableWindow* table = form.TimeTable();
        QVERIFY(table != nullptr);
        QVERIFY(table->isVisible());
        QCOMPARE(table->windowTitle(), TimeTableWindow::Caption());
        // Closing must only hide the table window: the same pointer is expected after the second
        // trigger, so the window may not delete itself on close.
        table->close();
        form.N1->trigger();
        QCOMPARE(form.TimeTable(), table);
        QVERIFY(table->isVisible());
    }

    void closeEndsTheWindow() {
        gameclock::FakeClock clock(At(12, 0, 0));
        Form1 form(clock, work_.path().toStdString());
        form.show();
        form.N2->trigger();
        QVERIFY(!form.isVisible());
        // The menu item has hidden the window, so it is shown again to give the click a visible
        // button.
        form.show();
        QTest::mouseClick(form.Btn_Close, Qt::LeftButton);
        QVERIFY(!form.isVisible());
    }

  private:
    void CompareMenu(const Form1& form, bool files) {
        const QList<MenuEntry> top = Entries(form.PopupMenu1);
        const QStringList captions = {
            "[퓨린뭉게솔-자시/오시]", "-", "알림팝업 소리",         "게임시진->현실시간표",
            "게임시간 색상 변경",     "-", "뭉게솔 자시/오시 안녕~"};
        // The size is checked before the loop indexes both lists. A failure here leaves only this
        // helper, and the calling test runs on.
        QCOMPARE(top.size(), captions.size());
        for (qsizetype i = 0; i < top.size(); ++i) {
            QCOMPARE(top[i].caption, captions[i]);
        }
        QVERIFY(!top[0].enabled);
        QCOMPARE(form.N4->isEnabled(), files);
        const QList<MenuEntry> sound = Entries(form.N4);
        QCOMPARE(sound.size(), 4);
        QCOMPARE(sound[0].caption, "켜기");
        // A form without the files starts with the sound switched off and its menu disabled.
        QCOMPARE(sound[0].checked, files);
        QCOMPARE(sound[1].caption, "끄기");
        QCOMPARE(sound[1].checked, !files);
        QCOMPARE(sound[2].caption, "-");
        QCOMPARE(sound[3].caption, "일림체크");
        const QList<MenuEntry> colours = Entries(form.N11);
        QCOMPARE(colours.size(), 5);
        const QStringList names = {"White", "Lime", "Blue", "Yellow", "Fuchsia"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(colours[i].caption, names[i]);
            QCOMPARE(colours[i].checked, i == 0);
        }
    }

    // Created and removed with the test object, so it is not emptied between tests.
    QTemporaryDir work_;
    QStringList errors_;
};

// Supplies a main with the QApplication that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
