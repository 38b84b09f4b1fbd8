/*
 * Exercises a QuizglowWindow, which shows the game clock in an upper row and a line from
 * lunexa.quiz in a strip below it. The cases fix the time with a FakeClock, tick by calling
 * OnSecond, and read the child widgets by object name, or the drawn pixels where the look itself
 * matters. The window reads the quiz file while it is being built, so a case writes that file
 * first; rewriting it later shows up only when something picks a new line. The strip's state also
 * decides the mode, the window's width and which parts are keyed out, so several cases check these
 * together.
 */
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <optional>

#include "core/clock.h"
#include "quizglow/quizglowwindow.h"
#include "tests/clockwindow/clockwindowtestcase.h"
#include "tests/clockwindow/clockwindowtesting.h"
#include "tests/qtry.h"
#include "tests/widgets/accessibletree.h"
#include "tests/widgets/eventcounter.h"
#include "timetable/timetablewindow.h"
#include "widgets/desktop/colorkey.h"
#include "widgets/desktop/topmost.h"
#include "widgets/drawing/flatpanel.h"
#include "widgets/drawing/fonts.h"
#include "widgets/drawing/shadowlabel.h"
#include "widgets/drawing/statuspane.h"

using gameclock::desktop::IsTopmost;
using gameclock::drawing::FlatPanel;
using gameclock::drawing::ShadowLabel;
using gameclock::drawing::StatusPane;
using gameclock::quizglow::QuizglowWindow;

namespace {

// Separators stay in the list as "-", so the comparison covers the grouping of the items as well
// as their texts.
QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions()) {
        captions.append(action->isSeparator() ? "-" : action->text());
    }
    return captions;
}

// Separators are left out here, unlike in Captions(): the sound menu's four rows give three
// values, for on, off and the alarm check.
QList<bool> Checked(const QMenu* menu) {
    QList<bool> checked;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            checked.append(action->isChecked());
        }
    }
    return checked;
}

/// The upper row's texts: the game time, the double-hour line on the game
/// panel and the real time.
struct UpperRow {
    // The order of the fields matters: the cases unpack this struct by position, so swapping the
    // two FlatPanel pointers would still compile and mix up the panels.
    StatusPane* game_time;
    FlatPanel* game_panel;
    FlatPanel* real_time;
};

UpperRow UpperRowOf(const QuizglowWindow& window) {
    return {Part<StatusPane>(window, "game_time"), Part<FlatPanel>(window, "game_panel"),
            Part<FlatPanel>(window, "real_time")};
}

/// The widget that Tab moves the focus to from `widget`.
QWidget* NextTabStop(QWidget* widget) {
    QWidget* next = widget->nextInFocusChain();
    // The focus chain is a ring, so the walk ends at `widget` again if nothing else takes Tab.
    // Only the focus policy is looked at; a hidden or disabled widget is not skipped.
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus)) {
        next = next->nextInFocusChain();
    }
    return next;
}

/// Columns of `image` that hold a pixel darker than mid grey: the ink of
/// dark text on a light face.
int InkColumns(const QImage& image) {
    // One dark pixel is enough for a column, and the break keeps it from being counted again
    // further down.
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

}  // namespace

// Each case has its own clock and window. The window refers to the clock for as long as it lives,
// so the clock is declared first and is destroyed last.
class QuizglowWindowTest : public ClockWindowTestCase {
    Q_OBJECT

  private slots:
    void tickShowsTheClock() {
        gameclock::FakeClock clock(At(0, 10, 0));
        QuizglowWindow window(clock, work_.path().toStdString());
        const auto [game_time, game_panel, real_time] = UpperRowOf(window);
        // Until the first tick.
        QCOMPARE(game_time->Caption(), "00:00:00");
        QCOMPARE(game_panel->Caption(), "");
        QCOMPARE(real_time->Caption(), "");
        window.OnSecond();
        // The caption ends in a blank. As the line is aligned right, that blank keeps its last
        // visible character off the border; ReadAloud gives the same line without it.
        QCOMPARE(game_panel->Caption(), "미(13)>06:47>신(15) ");
        QCOMPARE(game_panel->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(game_time->Caption(), "14:03:24");
        QCOMPARE(real_time->Caption(), "00:10:00");
        QCOMPARE(real_time->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QVERIFY(game_time->IsBlinking());  // the first tick always blinks

        // Game time is 00:20:17 here, past midnight, and the double-hour from 23 to 01 still has
        // to be the current one.
        clock.Set(At(2, 8, 0));
        window.OnSecond();
        QCOMPARE(game_panel->Caption(), "자(23)>01:35>축(01) ");
    }

    void screenReaderReadsTheWindow() {
        // The "//" between question and answer is not shown, but the blanks on both sides of it
        // are kept, which is why the expected texts have two blanks in a row.
        WriteFile("lunexa.quiz", "문답공부문제 // 답\n");
        gameclock::FakeClock clock(At(0, 10, 0));
        QuizglowWindow window(clock, work_.path().toStdString());
        window.OnSecond();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The upper row from the left, then the strip, as the window reads.
        QCOMPARE(ReadAloud(window), (QStringList{"미(13)>06:47>신(15)", "×", "M", "14:03:24",
                                                 "00:10:00", "N", "문답공부문제  답"}));
        for (const AccessibleNode& node : AccessibleTree(window)) {
            if (node.object_name == "game_time" || node.object_name == "real_time" ||
                node.object_name == "quiz_line") {
                QCOMPARE(node.role, QAccessible::StaticText);
            }
        }
        // In clock mode the hidden strip is not read.
        Item(window, "toggle_quiz_mode")->trigger();
        // The time moves on as well, so the second reading cannot pass on texts left over from the
        // first. Both the strip's "N" and its line drop out of the list.
        clock.Set(At(2, 8, 0));
        window.OnSecond();
        QCOMPARE(ReadAloud(window),
                 (QStringList{"자(23)>01:35>축(01)", "×", "M", "00:20:17", "02:08:00"}));
    }

    void layout() {
        WriteFile("lunexa.quiz", "q // a\n");
        gameclock::FakeClock clock(At(12, 0, 0));
        QuizglowWindow window(clock, work_.path().toStdString());
        auto* game_panel = Part<FlatPanel>(window, "game_panel");
        auto* game_time = Part<StatusPane>(window, "game_time");
        auto* quiz_strip = Part<FlatPanel>(window, "quiz_strip");
        auto* next_question_button = Part<QPushButton>(window, "next_question_button");
        auto* quiz_line = Part<ShadowLabel>(window, "quiz_line");
        QCOMPARE(window.objectName(), "quizglow");
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        // The upper row ends at 2 + 24 = 26, the strip starts at 27, and 27 + 23 gives the height
        // of 50.
        QCOMPARE(window.height(), 50);
        // The window's own face has the key colour, so places that no panel covers are
        // see-through, such as the margin and the gaps between the panels.
        QCOMPARE(window.palette().color(QPalette::Window), QColor(153, 0, 0));
        QCOMPARE(window.Key().KeyColor(), QColor(153, 0, 0));
        QCOMPARE(window.Key().Opacity(), 255);

        // What is expected of one control. The geometry is relative to the parent, and an empty
        // hint means that the control has no tool tip.
        struct Place {
            QWidget* control;
            QWidget* parent;
            QRect geometry;
            QString hint;
        };
        // The buttons and the game time sit in the game panel, so their places shift by its
        // corner: the game time at x 46 stands at x 48 in the window. The strip's width follows
        // the window, leaving 2 px free on the left and 3 px on the right.
        const Place places[] = {
            {game_panel, &window, {2, 2, 257, 24}, "게임시간"},
            {Part<QPushButton>(window, "close_button"), game_panel, {5, 3, 18, 18}, "창닫기"},
            {Part<QPushButton>(window, "menu_button"), game_panel, {25, 3, 18, 18}, "투명하게"},
            {game_time, game_panel, {46, 2, 89, 21}, "게임상의 시간"},
            {Part<FlatPanel>(window, "real_time"), &window, {260, 2, 62, 24}, "현재시간"},
            {quiz_strip, &window, {2, 27, window.width() - 5, 23}, ""},
            {next_question_button, quiz_strip, {5, 3, 17, 17}, "다른문제"},
        };
        for (const Place& p : places) {
            QCOMPARE(p.control->parentWidget(), p.parent);
            QCOMPARE(p.control->geometry(), p.geometry);
            QCOMPARE(p.control->toolTip(), p.hint);
        }
        QCOMPARE(quiz_line->parentWidget(), quiz_strip);
        QCOMPARE(quiz_line->pos(), QPoint(25, 6));
        QCOMPARE(Part<QPushButton>(window, "close_button")->text(), "×");
        QCOMPARE(Part<QPushButton>(window, "menu_button")->text(), "M");
        QCOMPARE(next_question_button->text(), "N");
        QCOMPARE(next_question_button->font().pixelSize(), 11);
        QCOMPARE(quiz_line->font().pixelSize(), 12);
        QCOMPARE(quiz_line->ShadowDepth(), 0);

        for (FlatPanel* panel : {game_panel, quiz_strip, Part<FlatPanel>(window, "real_time")}) {
            QCOMPARE(panel->BorderOuter(), FlatPanel::BorderStyle::kFlatRounded);
            QCOMPARE(panel->FlatColor(), QColor(44, 40, 40));
        }
        QCOMPARE(game_time->FillColor(), QColor(0, 0, 0));
        QCOMPARE(game_time->FontColor(), QColor(0, 255, 0));
        QCOMPARE(game_time->BlinkColor(), QColor(51, 153, 255));
        QCOMPARE(game_time->font().pixelSize(), 19);
        QVERIFY(game_time->font().bold());
        using namespace std::chrono_literals;
        QCOMPARE(game_time->BlinkBeat().OnInterval(), 300ms);
        QCOMPARE(game_time->BlinkBeat().OffInterval(), 300ms);
    }

    void upperRowTextsKeepTheirRoomAllDay() {
        // Through a day of ticks, in whatever fonts are installed: the game
        // time stays inside its pane's frame, the double-hour line keeps
        // 2 px from the pane and from the game panel's border, the real time
        // keeps inside its panel's border.
        gameclock::FakeClock clock(At(0, 0, 0));
        QuizglowWindow window(clock, work_.path().toStdString());
        const auto [game_time, game_panel, real_time] = UpperRowOf(window);
        // Lime (0, 255, 0) and the blink colour (51, 153, 255) both have red below 100 and green
        // or blue above 60. The black fill fails the second test, and light greys fail the first.
        const auto lit = [](const QColor& pixel) {  // lime or the blink colour, not the frame
            return pixel.alpha() > 0 && pixel.red() < 100 &&
                   std::max(pixel.green(), pixel.blue()) > 60;
        };
        // The panels paint a face of their own, so alpha alone does not tell text from background;
        // darkness does.
        const auto dark = [](const QColor& pixel) {
            return pixel.alpha() > 0 && qGray(pixel.rgb()) < 128;
        };
        const auto report = [](const QString& text, const InkSpan& ink) {
            return QString("%1 spans %2 to %3")
                .arg(text)
                .arg(ink.left)
                .arg(ink.right)
                .toLocal8Bit();
        };
        // Brought into the window's coordinates, where the pane covers columns 48 to 136.
        const QRect pane = game_time->geometry().translated(game_panel->pos());
        for (int minute = 0; minute < 24 * 60; minute += 13) {
            clock.Set(At(minute / 60, minute % 60, minute % 60));
            window.OnSecond();
            const auto game_time_ink = InkOf(game_time, lit);
            QVERIFY(game_time_ink);
            // InkOf gives the game panel's coordinates here.
            const InkSpan time_ink{game_time_ink->left + game_panel->x(),
                                   game_time_ink->right + game_panel->x()};
            // Two columns on each side are left to the frame, so the digits have to stay within 50
            // to 134.
            QVERIFY2(time_ink.left >= pane.left() + 2 && time_ink.right <= pane.right() - 2,
                     report(game_time->Caption(), time_ink).constData());
            // Searched 2 px inside the panel's edges, since the border's colour (44, 40, 40) is
            // dark and would count as ink.
            const auto line = InkOf(game_panel, dark, game_panel->rect().adjusted(2, 2, -2, -2));
            QVERIFY(line);
            // The pane ends at column 136, so with two free columns the line may start at 139. The
            // panel ends at 258, so the line may reach 256.
            QVERIFY2(line->left - pane.right() - 1 >= 2 &&
                         line->right <= game_panel->geometry().right() - 2,
                     report(game_panel->Caption(), *line).constData());
            const auto real_time_ink =
                InkOf(real_time, dark, real_time->rect().adjusted(2, 2, -2, -2));
            QVERIFY(real_time_ink);
            // The panel covers columns 260 to 321, which leaves 262 to 319 for the text.
            QVERIFY2(real_time_ink->left >= real_time->x() + 2 &&
                         real_time_ink->right <= real_time->geometry().right() - 2,
                     report(real_time->Caption(), *real_time_ink).constData());
        }
    }

    void menu_data() {
        QTest::addColumn<bool>("files");
        QTest::addColumn<QString>("folder");  // where they are, below the working directory
        QTest::newRow("without the sound and alarm files") << false << "";
        QTest::newRow("with both files") << true << "";
        QTest::newRow("with both files in the configuration folder") << true << "config";
    }

    void menu() {
        QFETCH(bool, files);
        QFETCH(QString, folder);
        const QString prefix = folder.isEmpty() ? QString() : folder + "/";
        // The folder has to exist before the files are written into it, and rows without a folder
        // skip the mkdir.
        QVERIFY(folder.isEmpty() || QDir(work_.path()).mkdir(folder));
        if (files) {
            WriteFile(prefix + "lunexa00.wav", "RIFF");
            WriteFile(prefix + "lunexa.gogo", "header\n");
            // The line carries the folder's name, so the text shown tells which file was read. For
            // "config" the file holds "q config/// a", and with one "//" taken out the window
            // shows "q config/ a"; with no folder "q // a" becomes "q  a".
            WriteFile(prefix + "lunexa.quiz", "q " + prefix.toUtf8() + "// a\n");
        }
        // As installed: nothing beside the program, files in the working
        // directory or else in the configuration folder.
        const std::string config = work_.filePath("config").toStdString();
        // Each search names two places in order of preference, for the alarm list, the sound and
        // the quiz file in turn. In the row that uses them the first places hold nothing, so the
        // files must be found in the second.
        const gameclock::ProgramFiles places(
            gameclock::FileSearch{work_.filePath("bin/lunexa.gogo").toStdString(),
                                  config + "/lunexa.gogo"},
            gameclock::FileSearch{"./lunexa00.wav", config + "/lunexa00.wav"},
            gameclock::FileSearch{"./lunexa.quiz", config + "/lunexa.quiz"});
        gameclock::FakeClock clock(At(12, 0, 0));
        QuizglowWindow window(
            clock, folder.isEmpty() ? gameclock::ProgramFiles(work_.path().toStdString()) : places);
        CompareMenu(window, files);
        QCOMPARE(window.Tick().Alarms().SoundOn(), files);
        if (files) {
            QCOMPARE(Part<ShadowLabel>(window, "quiz_line")->Text(), "q " + prefix + " a");
            // A file found in the working directory keeps its relative path, while one from the
            // configuration folder comes back with the full path given above.
            const QString sound =
                folder.isEmpty() ? "./lunexa00.wav" : work_.filePath(prefix + "lunexa00.wav");
            QCOMPARE(window.Tick().Alarms().Sound().Find(), sound.toStdString());
        }

        // "켜기" and "끄기" reach the alarm pass, "알림체크" the next tick.
        QAction* sound_on = Item(window, "sound_on");
        QAction* sound_off = Item(window, "sound_off");
        // Off, on, off makes at least two real changes whichever item is checked at the start. It
        // also runs in the row without files, where the sound menu is disabled but its items still
        // have to work when triggered.
        for (QAction* item : {sound_off, sound_on, sound_off}) {
            item->trigger();
            const bool on = item == sound_on;
            // The third value belongs to "알림체크", which is an action and not a state, so it stays
            // unchecked.
            QCOMPARE(Checked(Menu(window, "sound_menu")), (QList<bool>{on, !on, false}));
            QCOMPARE(window.Tick().Alarms().SoundOn(), on);
        }
        // The alarms count as started after a tick even when there is no alarm file, so this part
        // holds for all the rows.
        window.OnSecond();
        QVERIFY(window.Tick().AlarmsStarted());
        Item(window, "alarm_check")->trigger();
        QVERIFY(!window.Tick().AlarmsStarted());
    }

    void opacityItems() {
        gameclock::FakeClock clock(At(12, 0, 0));
        QuizglowWindow window(clock, work_.path().toStdString());
        QAction* items[] = {Item(window, "opacity_opaque"), Item(window, "opacity_20"),
                            Item(window, "opacity_40"), Item(window, "opacity_60")};
        // The item names give a rough transparency, while the values are opacity out of 255: 200
        // is about 22 percent see-through, 160 about 37 and 120 about 53.
        const int values[] = {255, 200, 160, 120};
        QCOMPARE(Checked(Menu(window, "opacity_menu")), (QList<bool>{true, false, false, false}));
        // Opaque is checked at the start, so this order makes each trigger a change and ends with
        // the way back to 255.
        for (int i : {3, 1, 2, 0}) {
            items[i]->trigger();
            QCOMPARE(window.Key().Opacity(), values[i]);
            for (int j = 0; j < 4; ++j) {
                QCOMPARE(items[j]->isChecked(), i == j);
            }
        }
    }

    void gameTimeColours() {
        gameclock::FakeClock clock(At(12, 0, 0));
        QuizglowWindow window(clock, work_.path().toStdString());
        auto* game_time = Part<StatusPane>(window, "game_time");
        // Lime, the second item, is the colour at the start. It comes last among the choices
        // below, so that choosing it is a change too.
        QCOMPARE(Checked(Menu(window, "color_menu")),
                 (QList<bool>{false, true, false, false, false}));
        QCOMPARE(game_time->FontColor(), QColor(0, 255, 0));
        const struct {
            QAction* item;
            QColor color;
        } choices[] = {
            {Item(window, "color_blue"), QColor(0, 255, 255)},  // cyan, not blue
            {Item(window, "color_white"), QColor(255, 255, 255)},
            {Item(window, "color_yellow"), QColor(255, 255, 0)},
            {Item(window, "color_fuchsia"), QColor(255, 0, 255)},
            {Item(window, "color_lime"), QColor(0, 255, 0)},
        };
        for (const auto& choice : choices) {
            QVERIFY(!choice.item->icon().isNull());
            choice.item->trigger();
            QCOMPARE(game_time->FontColor(), choice.color);
            // Together with the check of the chosen item this proves that the previous one lost
            // its mark.
            QCOMPARE(Checked(Menu(window, "color_menu")).count(true), 1);
            QVERIFY(choice.item->isChecked());
            QCOMPARE(game_time->BlinkColor(), QColor(51, 153, 255));
        }
    }

    void modeSwitchKeepsTheSizeAndKeysTheStripOut() {
        WriteFile("lunexa.quiz", "문답공부문제 // 답\n");
        gameclock::FakeClock clock(At(12, 0, 0));
        QuizglowWindow window(clock, work_.path().toStdString());
        auto* quiz_strip = Part<FlatPanel>(window, "quiz_strip");
        window.show();
        QVERIFY(window.Quiz().QuizMode());
        QVERIFY(quiz_strip->isVisible());
        const QSize size = window.size();
        // A point on the strip, which starts at y 27; it falls on the "N" button, so it shows
        // whenever the strip does.
        const QPoint strip(10, 38);
        window.Key().Refresh();
        QVERIFY(window.Key().Visible().contains(strip));
        QVERIFY(!window.Key().Visible().contains(QPoint(1, 1)));  // the margin

        Item(window, "toggle_quiz_mode")->trigger();
        QVERIFY(!window.Quiz().QuizMode());
        QVERIFY(!quiz_strip->isVisible());
        // Hiding the strip does not shrink the window. Its area stays part of the window and
        // disappears only through the key colour, as the refreshed region shows next.
        QCOMPARE(window.size(), size);
        window.Key().Refresh();
        QVERIFY(!window.Key().Visible().contains(strip));
        QVERIFY(window.Key().Visible().contains(QPoint(100, 12)));  // the upper row stays

        // Switching back has to show the strip again at the same size, so a round trip leaves
        // nothing changed.
        Item(window, "toggle_quiz_mode")->trigger();
        QVERIFY(quiz_strip->isVisible());
        QCOMPARE(window.size(), size);
    }

    void widthFollowsTheLine() {
        // Twenty repeats give a line of over 100 characters, meant to need more than the least
        // width of 325.
        const QString long_line = QString("긴 문제 ").repeated(20) + "// 답";
        WriteFile("lunexa.quiz", long_line.toUtf8() + "\n");
        gameclock::FakeClock clock(At(12, 0, 0));
        QuizglowWindow window(clock, work_.path().toStdString());
        auto* quiz_line = Part<ShadowLabel>(window, "quiz_line");
        window.show();
        const QString shown = QString(long_line).remove("//");
        QCOMPARE(quiz_line->Text(), shown);
        const int label = quiz_line->fontMetrics().horizontalAdvance(shown);
        QCOMPARE(quiz_line->width(), label);
        // Makes sure of that with the installed fonts; otherwise the width compared next would be
        // the least width and show nothing about the line.
        QVERIFY(label + 40 > 325);
        // The line starts at 2 + 25 = 27 in the window, so the 40 px added leave 13 px to its
        // right.
        QCOMPARE(window.width(), label + 40);
        QCOMPARE(Part<FlatPanel>(window, "quiz_strip")->geometry().right(),
                 window.width() - 4);  // 3 px inside
        const QPoint left = window.pos();

        // The file changes on disk only; the window keeps the long line until the button makes it
        // read again.
        WriteFile("lunexa.quiz", "짧은 // 답\n");
        Part<QPushButton>(window, "next_question_button")->click();
        QCOMPARE(quiz_line->Text(), "짧은  답");
        // The short line needs less than the least width, so the window stops at 325 and the strip
        // at 325 - 5 = 320.
        QCOMPARE(window.width(), 325);
        QCOMPARE(window.height(), 50);
        QCOMPARE(Part<FlatPanel>(window, "quiz_strip")->width(), 320);
        QCOMPARE(window.pos(), left);  // grows and shrinks to the right
    }

    void everyTriggerPicksAnewAndTheTickOnlyOnSecondZero() {
        // Two seconds before the full minute, so that two ticks can be seen to leave the line
        // alone before the one that picks.
        gameclock::FakeClock clock(At(12, 0, 58));
        WriteFile("lunexa.quiz", "start\n");
        QuizglowWindow window(clock, work_.path().toStdString());
        auto* quiz_line = Part<ShadowLabel>(window, "quiz_line");
        window.show();
        QCOMPARE(quiz_line->Text(), "start");
        // The file gets a single new line just before the trigger, so the expected text can appear
        // only if this very trigger read the file again.
        auto expect_pick = [&](const char* line, const std::function<void()>& trigger) {
            WriteFile("lunexa.quiz", QByteArray(line) + "\n");
            trigger();
            QCOMPARE(quiz_line->Text(), QString::fromUtf8(line));
        };
        expect_pick("by N", [&] {
            QTest::mouseClick(Part<QPushButton>(window, "next_question_button"), Qt::LeftButton);
        });
        expect_pick("by the menu", [&] { Item(window, "next_question")->trigger(); });
        // (300, 10) is far to the right of the short line shown at this point, so the double-click
        // lands on the bare strip.
        expect_pick("by a double-click on the strip", [&] {
            QTest::mouseDClick(Part<FlatPanel>(window, "quiz_strip"), Qt::LeftButton, {},
                               QPoint(300, 10));
        });
        // The line covers part of the strip, so a double-click on it has to pick a question as
        // well.
        expect_pick("by a double-click on the line",
                    [&] { QTest::mouseDClick(quiz_line, Qt::LeftButton, {}, QPoint(3, 3)); });

        // Written before the ticks at :58 and :59, so a tick that picked too early would show this
        // text and fail the check between.
        WriteFile("lunexa.quiz", "by the tick\n");
        window.OnSecond();  // 12:00:58
        clock.Advance(1);
        window.OnSecond();  // 12:00:59
        QCOMPARE(quiz_line->Text(), "by a double-click on the line");
        clock.Advance(1);
        window.OnSecond();  // 12:01:00
        QCOMPARE(quiz_line->Text(), "by the tick");
    }

    void withoutTheQuizFile() {
        gameclock::FakeClock clock(At(12, 0, 0));
        QuizglowWindow window(clock, work_.path().toStdString());
        window.show();
        // With no quiz file the window starts in clock mode, with the strip hidden and the width
        // at its least.
        QVERIFY(!window.Quiz().QuizMode());
        QVERIFY(!Part<FlatPanel>(window, "quiz_strip")->isVisible());
        QCOMPARE(Part<ShadowLabel>(window, "quiz_line")->Text(), "");
        QCOMPARE(window.size(), QSize(325, 50));
        // A file that is not there is no error, in contrast to one that is there and cannot be
        // read, as in the next case.
        QCOMPARE(window.Errors().ShownCount(), 0);
        window.Key().Refresh();
        QVERIFY(!window.Key().Visible().contains(QPoint(10, 38)));
        QVERIFY(window.Key().Visible().contains(QPoint(300, 12)));  // the real time is whole
    }

    void unreadableQuizFileAtCreationIsReportedOnceAndCreationGoesOn() {
        QVERIFY(QDir(work_.path()).mkdir("lunexa.quiz"));  // exists, cannot be read
        // With these two files present the sound menu should be enabled, which shows further down
        // that building the window went on past the failure.
        WriteFile("lunexa00.wav", "RIFF");
        WriteFile("lunexa.gogo", "header\n");
        // One second before the full minute: the second tick below falls on second zero, when the
        // window tries the quiz file again.
        gameclock::FakeClock clock(At(12, 0, 59));
        QuizglowWindow window(clock, work_.path().toStdString());
        // Counted before any showing or tick, so the report comes from building the window.
        QCOMPARE(window.Errors().ShownCount(), 1);
        QVERIFY(window.Errors().Box() != nullptr);
        QVERIFY2(window.Errors().LastMessage().contains("lunexa.quiz"),
                 qPrintable(window.Errors().LastMessage()));
        // The name exists, so the window stays in quiz mode although nothing could be read.
        QVERIFY(window.Quiz().QuizMode());
        QVERIFY(Menu(window, "sound_menu")->isEnabled());  // the sound switch still set up
        QVERIFY(Item(window, "sound_on")->isChecked());
        QCOMPARE(window.size(), QSize(610, 50));  // the design width: no line was fitted

        window.OnSecond();  // 12:00:59
        clock.Advance(1);
        window.OnSecond();  // 12:01:00: the same failure is not shown again
        // Reaches 12:02:00, a further failed attempt that must not add to the count.
        clock.Advance(60);
        window.OnSecond();
        QCOMPARE(window.Errors().ShownCount(), 1);
    }

    void ampersandShowsAsWritten() {
        WriteFile("lunexa.quiz", "&&&&&& &x\n");
        gameclock::FakeClock clock(At(12, 0, 0));
        QuizglowWindow window(clock, work_.path().toStdString());
        auto* quiz_line = Part<ShadowLabel>(window, "quiz_line");
        window.show();
        QCOMPARE(quiz_line->Text(), "&&&&&& &x");
        // Access-key reading would draw three ampersands in half the width.
        // The label paints no background of its own: take it on the strip's face.
        const QImage drawn =
            Part<FlatPanel>(window, "quiz_strip")->grab(quiz_line->geometry()).toImage();
        // The reference is the same text in the same font, black on white and in an image of the
        // same size, so the two counts of ink columns can be compared.
        QImage expected(drawn.size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&expected);
            painter.setFont(quiz_line->font());
            painter.setPen(Qt::black);
            // Without the flag Qt::TextShowMnemonic drawText leaves ampersands as they are, so the
            // reference shows all seven.
            painter.drawText(expected.rect(), Qt::AlignLeft | Qt::AlignVCenter, "&&&&&& &x");
        }
        // An empty reference would let a blank label pass the comparison below.
        QVERIFY(InkColumns(expected) > 0);
        // Two columns are allowed for differences at smoothed edges. Reading "&&" as one ampersand
        // would lose far more than that.
        QVERIFY2(InkColumns(drawn) >= InkColumns(expected) - 2,
                 qPrintable(QString("%1 < %2").arg(InkColumns(drawn)).arg(InkColumns(expected))));
    }

    void hintsShowWhileAnotherWindowIsActive() {
        gameclock::FakeClock clock(At(12, 0, 0));
        QuizglowWindow window(clock, work_.path().toStdString());
        window.show();
        QWidget other;
        other.show();
        other.activateWindow();
        // The tool tip means something here only once the other window is really active, so the
        // case waits for that instead of trusting the request.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!window.isActiveWindow());
        // Qt Test's double-clicks in an earlier test can leave its mouse with
        // a button down, and a hint never comes while a button is held.
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            QTest::mouseRelease(&other, Qt::LeftButton);
        }
        QTest::mouseMove(Part<FlatPanel>(window, "real_time"), QPoint(30, 12));
        // A tool tip comes only after the pointer has rested for a while, so it is waited for, up
        // to 3 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 3000);
        QCOMPARE(QToolTip::text(), "현재시간");
        // Tool tips are shared by the whole application, so this one is hidden before later cases
        // run.
        QToolTip::hideText();
    }

    void showingPutsOnTopAndFocusesNInQuizMode() {
        WriteFile("lunexa.quiz", "q\n");
        gameclock::FakeClock clock(At(12, 0, 0));
        QuizglowWindow window(clock, work_.path().toStdString());
        auto* next_question_button = Part<QPushButton>(window, "next_question_button");
        QVERIFY(IsTopmost(&window));
        // Installed before show(), because the raise made by the showing itself is what gets
        // counted.
        EventCounter raises(QEvent::ZOrderChange, &window);
        window.installEventFilter(&raises);
        window.show();
        QCOMPARE(raises.Count(), 1);
        QCOMPARE(window.focusWidget(), next_question_button);
        auto* close_button = Part<QPushButton>(window, "close_button");
        auto* menu_button = Part<QPushButton>(window, "menu_button");
        // Tab goes round the three buttons in a ring that starts in the strip: "N", "×", "M" and
        // back to "N".
        QCOMPARE(NextTabStop(next_question_button), close_button);
        QCOMPARE(NextTabStop(close_button), menu_button);
        QCOMPARE(NextTabStop(menu_button), next_question_button);
    }

    void rightClickOnThePanelsAndMOpenTheMenu() {
        WriteFile("lunexa.quiz", "q\n");
        gameclock::FakeClock clock(At(12, 0, 0));
        QuizglowWindow window(clock, work_.path().toStdString());
        auto* menu = Menu(window, "menu");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Covers the panels and also the widgets lying on them, since a click on a text or a
        // button has to open the same menu as one on the bare panel.
        for (QWidget* target : std::initializer_list<QWidget*>{
                 Part<FlatPanel>(window, "game_panel"), Part<FlatPanel>(window, "quiz_strip"),
                 Part<FlatPanel>(window, "real_time"), Part<StatusPane>(window, "game_time"),
                 Part<ShadowLabel>(window, "quiz_line"),
                 Part<QPushButton>(window, "next_question_button")}) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                    target->mapToGlobal(QPoint(2, 2)));
            // Goes through the application's event delivery, which offers a context menu event to
            // the parent when a widget ignores it.
            QApplication::sendEvent(target, &event);
            QVERIFY2(menu->isVisible(), qPrintable(target->objectName()));
            // Closed again each time, or the next target would pass on the menu left open by this
            // one.
            menu->hide();
        }
        QTest::mouseClick(Part<QPushButton>(window, "menu_button"), Qt::LeftButton);
        QVERIFY(menu->isVisible());
        menu->hide();
    }

    void tableAndClose() {
        gameclock::FakeClock clock(At(14, 10, 0));
        QuizglowWindow window(clock, work_.path().toStdString());
        Item(window, "show_time_table")->trigger();
        // The pointer is tested first, so a table that was not made fails the check instead of
        // being dereferenced.
        QVERIFY(window.TimeTable() != nullptr && window.TimeTable()->isVisible());
        CheckQuitAndCloseButtonClose(window);
    }

  private:
    // Compares captions, separators and first states of the menu and its submenus. `files` stands
    // for the presence of both the sound and the alarm file, which enables the sound menu and
    // moves the check mark from "끄기" to "켜기".
    void CompareMenu(const QuizglowWindow& window, bool files) {
        QCOMPARE(Captions(Menu(window, "menu")),
                 (QStringList{"[문답 기출문제 공부]", "-", "알림팝업 소리", "시계창 투명하게",
                              "게임시간 색상 변경", "-", "게임시진->현실시간표", "시계모드/문답+",
                              "다른문제보기", "-", "davudu 종료"}));
        // The first row is a heading that cannot be chosen.
        QVERIFY(!Item(window, "menu_heading")->isEnabled());
        QCOMPARE(Menu(window, "sound_menu")->isEnabled(), files);
        QCOMPARE(Captions(Menu(window, "sound_menu")),
                 (QStringList{"켜기", "끄기", "-", "알림체크"}));
        QCOMPARE(Checked(Menu(window, "sound_menu")), (QList<bool>{files, !files, false}));
        QCOMPARE(Captions(Menu(window, "opacity_menu")),
                 (QStringList{"불투명", "20%", "40%", "60%"}));
        QCOMPARE(Captions(Menu(window, "color_menu")),
                 (QStringList{"White", "Lime", "Blue", "Yellow", "Fuchsia"}));
    }
};

// The .moc include has to follow the class, as the code generated for its Q_OBJECT macro needs the
// full definition.
QTEST_MAIN(QuizglowWindowTest)
#include "quizglowwindow_test.moc"
