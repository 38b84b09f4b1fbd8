/*
 * Drives FormStudy through its public widgets and actions and checks the clock texts, the quiz
 * line, the menus, the see-through areas and the focus order. Time comes from a fake clock, and
 * Timer1Timer() is called by hand for each tick. The form finds its files in a temporary directory
 * that is also the current directory; init() empties it before each test, so a test writes the
 * files it needs before it creates the form. A quiz file puts the form in quiz mode with the lower
 * strip shown, and later picks read that file again, which the tests use to tell one pick from the
 * next.
 */
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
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
#include "quizglow/formstudy.h"
#include "tests/widgets/clockwindowtesting.h"
#include "timetable/timetablewindow.h"
#include "widgets/colorkey.h"
#include "widgets/flatpanel.h"
#include "widgets/fonts.h"
#include "widgets/statuspane.h"
#include "widgets/topmost.h"

namespace {

// Separators appear here as "-" but are left out by Checked(), so the two lists of one menu can
// differ in length: N8 gives four captions and three check states.
QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions()) {
        captions.append(action->isSeparator() ? "-" : action->text());
    }
    return captions;
}

QList<bool> Checked(const QMenu* menu) {
    QList<bool> checked;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            checked.append(action->isChecked());
        }
    }
    return checked;
}

/// The widget that Tab moves the focus to from `widget`.
QWidget* NextTabStop(QWidget* widget) {
    // The focus chain is a ring, so the walk ends at the starting widget when no other one accepts
    // Tab, and that widget is returned. Hidden or disabled widgets are not skipped.
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus)) {
        next = next->nextInFocusChain();
    }
    return next;
}

/// Columns of `image` that hold a pixel darker than mid grey: the ink of
/// dark text on a light face.
int InkColumns(const QImage& image) {
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // The break makes a column count once however many dark pixels it has, so the result
            // measures how wide the ink is and not how heavy.
            if (qGray(image.pixel(x, y)) < 128) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

}  // namespace

class FormStudyTest : public QObject {
    Q_OBJECT

  private slots:
    // As the programs do before they make their windows.
    void initTestCase() { RegisterFontSubstitutes(); }

    void init() {
        QVERIFY(work_.isValid());
        // The form is also given relative paths such as ./lunexa.quiz, which resolve against the
        // current directory.
        QVERIFY(QDir::setCurrent(work_.path()));
        // Each test starts from an empty working directory.
        for (const QFileInfo& entry :
             QDir(work_.path()).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            // Directories need their own removal, as QFile::remove() fails on them: menu() makes a
            // config folder and another test a folder named lunexa.quiz. A file left over from one
            // row of menu() could be found in place of the one in config in the next row.
            QVERIFY(entry.isDir() ? QDir(entry.filePath()).removeRecursively()
                                  : QFile::remove(entry.filePath()));
        }
    }

    void tickShowsTheClock() {
        gameclock::FakeClock clock(At(0, 10, 0));
        FormStudy form(clock, work_.path().toStdString());
        // Until the first tick.
        QCOMPARE(form.RzStatusPane1->Caption(), "00:00:00");
        QCOMPARE(form.Panel1->Caption(), "");
        QCOMPARE(form.Panel3->Caption(), "");
        form.Timer1Timer();
        // One caption joins the current double-hour, the real time left and the next double-hour:
        // at 00:10:00 the change is 06:47 away, at 00:16:47. The trailing space is part of the
        // text.
        QCOMPARE(form.Panel1->Caption(), "미(13)>06:47>신(15) ");
        // The mask drops the vertical bits, so the comparison holds whatever the vertical
        // alignment is.
        QCOMPARE(form.Panel1->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(form.RzStatusPane1->Caption(), "14:03:24");
        QCOMPARE(form.Panel3->Caption(), "00:10:00");
        QCOMPARE(form.Panel3->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QVERIFY(form.RzStatusPane1->IsBlinking());  // the first tick always blinks

        clock.Set(At(2, 8, 0));
        form.Timer1Timer();
        QCOMPARE(form.Panel1->Caption(), "자(23)>01:35>축(01) ");
    }

    void layout() {
        // With a quiz file the form starts in quiz mode and fits its width to the line, which the
        // check on Panel2 takes into account through form.width().
        WriteFile("lunexa.quiz", "q // a\n");
        gameclock::FakeClock clock(At(12, 0, 0));
        FormStudy form(clock, work_.path().toStdString());
        QCOMPARE(form.objectName(), "Form_study");
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(form.height(), 50);
        QCOMPARE(form.palette().color(QPalette::Window), QColor(153, 0, 0));
        // The key colour equals the window's background, so whatever the panels leave bare is
        // see-through.
        QCOMPARE(form.Key().KeyColor(), QColor(153, 0, 0));
        QCOMPARE(form.Key().Opacity(), 255);

        struct Place {
            QWidget* control;
            QWidget* parent;
            QRect geometry;
            QString hint;
        };
        // Geometries are relative to the parent: Button1 at (5, 3) in Panel1, itself at (2, 2),
        // stands at (7, 5) on the form. Panel2 starts at 2 and is 5 narrower than the form, which
        // leaves 3 px free on its right.
        const Place places[] = {
            {form.Panel1, &form, {2, 2, 257, 24}, "게임시간"},
            {form.Button1, form.Panel1, {5, 3, 18, 18}, "창닫기"},
            {form.Button3, form.Panel1, {25, 3, 18, 18}, "투명하게"},
            {form.RzStatusPane1, form.Panel1, {46, 2, 89, 21}, "게임상의 시간"},
            {form.Panel3, &form, {260, 2, 62, 24}, "현재시간"},
            {form.Panel2, &form, {2, 27, form.width() - 5, 23}, ""},
            {form.Button2, form.Panel2, {5, 3, 17, 17}, "다른문제"},
        };
        for (const Place& p : places) {
            QCOMPARE(p.control->parentWidget(), p.parent);
            QCOMPARE(p.control->geometry(), p.geometry);
            QCOMPARE(p.control->toolTip(), p.hint);
        }
        QCOMPARE(form.Label1->parentWidget(), form.Panel2);
        QCOMPARE(form.Label1->pos(), QPoint(25, 6));
        QCOMPARE(form.Button1->text(), "×");
        QCOMPARE(form.Button3->text(), "M");
        QCOMPARE(form.Button2->text(), "N");
        QCOMPARE(form.Button2->font().pixelSize(), 11);
        QCOMPARE(form.Label1->font().pixelSize(), 12);
        QCOMPARE(form.Label1->textFormat(), Qt::PlainText);

        for (FlatPanel* panel : {form.Panel1, form.Panel2, form.Panel3}) {
            QCOMPARE(panel->BorderOuter(), FlatPanel::BorderStyle::kFlatRounded);
            QCOMPARE(panel->FlatColor(), QColor(44, 40, 40));
        }
        QCOMPARE(form.RzStatusPane1->FillColor(), QColor(0, 0, 0));
        QCOMPARE(form.RzStatusPane1->FontColor(), QColor(0, 255, 0));
        QCOMPARE(form.RzStatusPane1->BlinkColor(), QColor(51, 153, 255));
        QCOMPARE(form.RzStatusPane1->font().pixelSize(), 19);
        QVERIFY(form.RzStatusPane1->font().bold());
        using namespace std::chrono_literals;
        QCOMPARE(form.RzStatusPane1->BlinkBeat().OnInterval(), 300ms);
        QCOMPARE(form.RzStatusPane1->BlinkBeat().OffInterval(), 300ms);
    }

    void upperRowTextsKeepTheirRoomAllDay() {
        // Through a day of ticks, in whatever fonts are installed: the game
        // time stays inside its pane's frame, the double-hour line keeps
        // 2 px from the pane and from Panel1's border, the real time keeps
        // inside Panel3's border.
        gameclock::FakeClock clock(At(0, 0, 0));
        FormStudy form(clock, work_.path().toStdString());
        // Lime (0, 255, 0) and the blink colour (51, 153, 255) both pass, with red below 100 and a
        // strong green or blue. The black fill fails on brightness, and a light grey fails on red.
        const auto lit = [](const QColor& pixel) {  // lime or the blink colour, not the frame
            return pixel.alpha() > 0 && pixel.red() < 100 &&
                   std::max(pixel.green(), pixel.blue()) > 60;
        };
        // The panels carry dark text on a light face, so here ink means a grey below 128, the
        // reverse of the pane's test.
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
        // The pane's geometry is relative to Panel1. Moved by (2, 2) it covers x 48 to 136 on the
        // form, so the game time has to stay within 50 to 134.
        const QRect pane = form.RzStatusPane1->geometry().translated(form.Panel1->pos());
        // 111 ticks from 00:00 to 23:50. As 13 shares no factor with 60, the digits vary widely
        // without a tick for each minute.
        for (int minute = 0; minute < 24 * 60; minute += 13) {
            clock.Set(At(minute / 60, minute % 60, minute % 60));
            form.Timer1Timer();
            const auto game_time = InkOf(form.RzStatusPane1, lit);
            QVERIFY(game_time);
            // InkOf gives Panel1's coordinates here.
            const InkSpan time_ink{game_time->left + form.Panel1->x(),
                                   game_time->right + form.Panel1->x()};
            QVERIFY2(time_ink.left >= pane.left() + 2 && time_ink.right <= pane.right() - 2,
                     report(form.RzStatusPane1->Caption(), time_ink).constData());
            // The search area is drawn in by 2 px on each side, so that the panel's border is not
            // taken for text.
            const auto line = InkOf(form.Panel1, dark, form.Panel1->rect().adjusted(2, 2, -2, -2));
            QVERIFY(line);
            // With the pane ending at 136 the line may start at 139 at the earliest, since 139 -
            // 136 - 1 = 2. Panel1 ends at 258, so the line may end at 256 at most.
            QVERIFY2(line->left - pane.right() - 1 >= 2 &&
                         line->right <= form.Panel1->geometry().right() - 2,
                     report(form.Panel1->Caption(), *line).constData());
            const auto real_time =
                InkOf(form.Panel3, dark, form.Panel3->rect().adjusted(2, 2, -2, -2));
            QVERIFY(real_time);
            // Panel3 covers x 260 to 321, which leaves 262 to 319 for the real time.
            QVERIFY2(real_time->left >= form.Panel3->x() + 2 &&
                         real_time->right <= form.Panel3->geometry().right() - 2,
                     report(form.Panel3->Caption(), *real_time).constData());
        }
    }

    void menu_data() {
        QTest::addColumn<bool>("files");
        QTest::addColumn<QString>("folder");  // where they are, below the working directory
        QTest::newRow("without the sound and alarm files") << false << "";
        QTest::newRow("with both files") << true << "";
        // In this row the first place of each search holds no file, so the form has to fall back
        // to the second one.
        QTest::newRow("with both files in the configuration folder") << true << "config";
    }

    void menu() {
        QFETCH(bool, files);
        QFETCH(QString, folder);
        const QString prefix = folder.isEmpty() ? QString() : folder + "/";
        QVERIFY(folder.isEmpty() || QDir(work_.path()).mkdir(folder));
        if (files) {
            WriteFile(prefix + "lunexa00.wav", "RIFF");
            WriteFile(prefix + "lunexa.gogo", "header\n");
            // The prefix goes into the quiz line so that the label tells which file was read. For
            // the config folder the line is "q config/// a", and taking out one "//" leaves "q
            // config/ a".
            WriteFile(prefix + "lunexa.quiz", "q " + prefix.toUtf8() + "// a\n");
        }
        // As installed: nothing beside the program, files in the working
        // directory or else in the configuration folder.
        const std::string config = work_.filePath("config").toStdString();
        // Each search names its preferred place first and the config folder second. The bin folder
        // is never created here, so the alarm list can come from config alone.
        const gameclock::ProgramFiles places(
            gameclock::FileSearch{work_.filePath("bin/lunexa.gogo").toStdString(),
                                  config + "/lunexa.gogo"},
            gameclock::FileSearch{"./lunexa00.wav", config + "/lunexa00.wav"},
            gameclock::FileSearch{"./lunexa.quiz", config + "/lunexa.quiz"});
        gameclock::FakeClock clock(At(12, 0, 0));
        FormStudy form(
            clock, folder.isEmpty() ? gameclock::ProgramFiles(work_.path().toStdString()) : places);
        CompareMenu(form, files);
        QCOMPARE(form.Tick().Alarms().SoundOn(), files);
        if (files) {
            QCOMPARE(form.Label1->text(), "q " + prefix + " a");
            const QString sound =
                folder.isEmpty() ? "./lunexa00.wav" : work_.filePath(prefix + "lunexa00.wav");
            QCOMPARE(form.Tick().Alarms().Sound().Find(), sound.toStdString());
        }

        // "켜기" and "끄기" reach the alarm pass, "알림체크" the next tick.
        for (QAction* item : {form.N10, form.N9, form.N10}) {
            item->trigger();
            const bool on = item == form.N9;
            QCOMPARE(Checked(form.N8), (QList<bool>{on, !on, false}));
            QCOMPARE(form.Tick().Alarms().SoundOn(), on);
        }
        // The tick starts the alarms, so that the false after N15 comes from the item and not from
        // a state that was never set.
        form.Timer1Timer();
        QVERIFY(form.Tick().AlarmsStarted());
        form.N15->trigger();
        QVERIFY(!form.Tick().AlarmsStarted());
    }

    void opacityItems() {
        gameclock::FakeClock clock(At(12, 0, 0));
        FormStudy form(clock, work_.path().toStdString());
        QAction* items[] = {form.N2, form.N101, form.N201, form.N601};
        const int values[] = {255, 200, 160, 120};
        QCOMPARE(Checked(form.N1), (QList<bool>{true, false, false, false}));
        // The form starts at index 0, so the order begins elsewhere and comes back to 0 last.
        // Going 0 to 3 would let the first item pass without doing anything.
        for (int i : {3, 1, 2, 0}) {
            items[i]->trigger();
            QCOMPARE(form.Key().Opacity(), values[i]);
            for (int j = 0; j < 4; ++j) {
                QCOMPARE(items[j]->isChecked(), i == j);
            }
        }
    }

    void gameTimeColours() {
        gameclock::FakeClock clock(At(12, 0, 0));
        FormStudy form(clock, work_.path().toStdString());
        QCOMPARE(Checked(form.N14), (QList<bool>{false, true, false, false, false}));
        QCOMPARE(form.RzStatusPane1->FontColor(), QColor(0, 255, 0));
        const struct {
            QAction* item;
            QColor color;
        } choices[] = {
            {form.Blue1, QColor(0, 255, 255)},  // cyan, not blue
            {form.White1, QColor(255, 255, 255)}, {form.Yellow1, QColor(255, 255, 0)},
            {form.Fuchsia1, QColor(255, 0, 255)}, {form.Lime1, QColor(0, 255, 0)},
        };
        for (const auto& choice : choices) {
            QVERIFY(!choice.item->icon().isNull());
            choice.item->trigger();
            QCOMPARE(form.RzStatusPane1->FontColor(), choice.color);
            // Exactly one mark, together with the next check, shows that the former choice was
            // cleared.
            QCOMPARE(Checked(form.N14).count(true), 1);
            QVERIFY(choice.item->isChecked());
            QCOMPARE(form.RzStatusPane1->BlinkColor(), QColor(51, 153, 255));
        }
    }

    void modeSwitchKeepsTheSizeAndKeysTheStripOut() {
        WriteFile("lunexa.quiz", "문답공부문제 // 답\n");
        gameclock::FakeClock clock(At(12, 0, 0));
        FormStudy form(clock, work_.path().toStdString());
        form.show();
        QVERIFY(form.Quiz().QuizMode());
        QVERIFY(form.Panel2->isVisible());
        const QSize size = form.size();
        // A point in the area of Panel2, which begins at y 27. It is opaque while the strip is
        // shown and see-through once the strip is hidden.
        const QPoint strip(10, 38);
        form.Key().Refresh();
        QVERIFY(form.Key().Visible().contains(strip));
        QVERIFY(!form.Key().Visible().contains(QPoint(1, 1)));  // the margin

        form.N3->trigger();
        QVERIFY(!form.Quiz().QuizMode());
        QVERIFY(!form.Panel2->isVisible());
        // Hiding the strip must not shrink the form: its area stays in the window and is keyed out
        // instead.
        QCOMPARE(form.size(), size);
        form.Key().Refresh();
        QVERIFY(!form.Key().Visible().contains(strip));
        QVERIFY(form.Key().Visible().contains(QPoint(100, 12)));  // the upper row stays

        form.N3->trigger();
        QVERIFY(form.Panel2->isVisible());
        QCOMPARE(form.size(), size);
    }

    void widthFollowsTheLine() {
        const QString long_line = QString("긴 문제 ").repeated(20) + "// 답";
        WriteFile("lunexa.quiz", long_line.toUtf8() + "\n");
        gameclock::FakeClock clock(At(12, 0, 0));
        FormStudy form(clock, work_.path().toStdString());
        form.show();
        // The form drops the "//" and keeps the spaces around it, so two spaces stand before the
        // answer.
        const QString shown = QString(long_line).remove("//");
        QCOMPARE(form.Label1->text(), shown);
        const int label = form.Label1->fontMetrics().horizontalAdvance(shown);
        QCOMPARE(form.Label1->width(), label);
        // Makes sure that the line is long enough in the installed fonts to exceed the least width
        // of 325; otherwise the next check would not test the fitting.
        QVERIFY(label + 40 > 325);
        // The width is the label plus 40: a label 400 px wide gives a form of 440 and a Panel2 of
        // 435, whose last column is 2 + 435 - 1 = 436, or 440 - 4.
        QCOMPARE(form.width(), label + 40);
        QCOMPARE(form.Panel2->geometry().right(), form.width() - 4);  // 3 px inside
        const QPoint left = form.pos();

        // The button has to read the file again, because this line was not there when the form was
        // made. A label of up to 285 px leaves the form at 325.
        WriteFile("lunexa.quiz", "짧은 // 답\n");
        form.Button2->click();
        QCOMPARE(form.Label1->text(), "짧은  답");
        QCOMPARE(form.width(), 325);
        QCOMPARE(form.height(), 50);
        QCOMPARE(form.Panel2->width(), 320);
        QCOMPARE(form.pos(), left);  // grows and shrinks to the right
    }

    void everyTriggerPicksAnewAndTheTickOnlyOnSecondZero() {
        gameclock::FakeClock clock(At(12, 0, 58));
        WriteFile("lunexa.quiz", "start\n");
        FormStudy form(clock, work_.path().toStdString());
        form.show();
        QCOMPARE(form.Label1->text(), "start");
        // The file holds a single line at a time, which makes the pick certain, and the line is
        // new in each call, so the label matches only if this trigger led to a fresh read.
        auto expect_pick = [&](const char* line, const std::function<void()>& trigger) {
            WriteFile("lunexa.quiz", QByteArray(line) + "\n");
            trigger();
            QCOMPARE(form.Label1->text(), QString::fromUtf8(line));
        };
        expect_pick("by N", [&] { QTest::mouseClick(form.Button2, Qt::LeftButton); });
        expect_pick("by the menu", [&] { form.N7->trigger(); });
        // The point is far to the right on the strip, away from the short text, so that Panel2 and
        // not Label1 gets the double-click.
        expect_pick("by a double-click on the strip",
                    [&] { QTest::mouseDClick(form.Panel2, Qt::LeftButton, {}, QPoint(300, 10)); });
        expect_pick("by a double-click on the line",
                    [&] { QTest::mouseDClick(form.Label1, Qt::LeftButton, {}, QPoint(3, 3)); });

        // The file changes before the tick at 12:00:58. The old line must survive that tick and
        // the one at 12:00:59 and give way at 12:01:00, when the second is zero.
        WriteFile("lunexa.quiz", "by the tick\n");
        form.Timer1Timer();  // 12:00:58
        clock.Advance(1);
        form.Timer1Timer();  // 12:00:59
        QCOMPARE(form.Label1->text(), "by a double-click on the line");
        clock.Advance(1);
        form.Timer1Timer();  // 12:01:00
        QCOMPARE(form.Label1->text(), "by the tick");
    }

    void withoutTheQuizFile() {
        gameclock::FakeClock clock(At(12, 0, 0));
        FormStudy form(clock, work_.path().toStdString());
        form.show();
        QVERIFY(!form.Quiz().QuizMode());
        QVERIFY(!form.Panel2->isVisible());
        QCOMPARE(form.Label1->text(), "");
        QCOMPARE(form.size(), QSize(325, 50));
        // A missing file is a normal state that selects clock mode, not an error; compare the
        // unreadable one in the next test.
        QCOMPARE(form.Errors().ShownCount(), 0);
        form.Key().Refresh();
        QVERIFY(!form.Key().Visible().contains(QPoint(10, 38)));
        QVERIFY(form.Key().Visible().contains(QPoint(300, 12)));  // the real time is whole
    }

    void unreadableQuizFileAtCreationIsReportedOnceAndCreationGoesOn() {
        // A directory of that name makes the existence check succeed and the reading fail, without
        // any change to file permissions.
        QVERIFY(QDir(work_.path()).mkdir("lunexa.quiz"));  // exists, cannot be read
        WriteFile("lunexa00.wav", "RIFF");
        WriteFile("lunexa.gogo", "header\n");
        gameclock::FakeClock clock(At(12, 0, 59));
        FormStudy form(clock, work_.path().toStdString());
        QCOMPARE(form.Errors().ShownCount(), 1);
        QVERIFY(form.Errors().Box() != nullptr);
        QVERIFY2(form.Errors().LastMessage().contains("lunexa.quiz"),
                 qPrintable(form.Errors().LastMessage()));
        // The mode follows from the file's existence, so it is quiz mode although no line could be
        // read.
        QVERIFY(form.Quiz().QuizMode());
        QVERIFY(form.N8->isEnabled());  // the sound switch still set up
        QVERIFY(form.N9->isChecked());
        QCOMPARE(form.size(), QSize(610, 50));  // the design width: no line was fitted

        form.Timer1Timer();  // 12:00:59
        clock.Advance(1);
        form.Timer1Timer();  // 12:01:00: the same failure is not shown again
        // One minute on, at 12:02:00, a pick falls due again and fails in the same way; the count
        // has to stay at one.
        clock.Advance(60);
        form.Timer1Timer();
        QCOMPARE(form.Errors().ShownCount(), 1);
    }

    void ampersandShowsAsWritten() {
        WriteFile("lunexa.quiz", "&&&&&& &x\n");
        gameclock::FakeClock clock(At(12, 0, 0));
        FormStudy form(clock, work_.path().toStdString());
        form.show();
        QCOMPARE(form.Label1->text(), "&&&&&& &x");
        // Access-key reading would draw three ampersands in half the width.
        // The label paints no background of its own: take it on the strip's face.
        const QImage drawn = form.Panel2->grab(form.Label1->geometry()).toImage();
        // The reference has the size of the grabbed label and an opaque white ground, so that
        // InkColumns() counts the text and nothing else.
        QImage expected(drawn.size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.setFont(form.Label1->font());
            painter.setPen(Qt::black);
            // Without a mnemonic flag drawText() paints each ampersand as it stands, which is the
            // result the label has to match.
            painter.drawText(expected.rect(), Qt::AlignLeft | Qt::AlignVCenter, "&&&&&& &x");
        }
        // Guards the comparison below: with no ink in the reference, an empty label would pass as
        // well.
        QVERIFY(InkColumns(expected) > 0);
        // Two columns of tolerance allow for small differences in how label and painter place the
        // glyphs. Halved ampersands would miss by far more.
        QVERIFY2(InkColumns(drawn) >= InkColumns(expected) - 2,
                 qPrintable(QString("%1 < %2").arg(InkColumns(drawn)).arg(InkColumns(expected))));
    }

    void hintsShowWhileAnotherWindowIsActive() {
        gameclock::FakeClock clock(At(12, 0, 0));
        FormStudy form(clock, work_.path().toStdString());
        form.show();
        // Qt by default shows tooltips in the active window alone, so a second window is made
        // active to prove that the form's hints do not depend on that.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!form.isActiveWindow());
        // Qt Test's double-clicks in an earlier test can leave its mouse with
        // a button down, and a hint never comes while a button is held.
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            QTest::mouseRelease(&other, Qt::LeftButton);
        }
        QTest::mouseMove(form.Panel3, QPoint(30, 12));
        // A tooltip comes after a delay, hence the wait of up to 3 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 3000);
        QCOMPARE(QToolTip::text(), "현재시간");
        // The tooltip is shared by the whole application, so it is removed before the next test
        // runs.
        QToolTip::hideText();
    }

    void showingPutsOnTopAndFocusesNInQuizMode() {
        WriteFile("lunexa.quiz", "q\n");
        gameclock::FakeClock clock(At(12, 0, 0));
        FormStudy form(clock, work_.path().toStdString());
        // Being on top is a result of showing the form, not of creating it, so the state is
        // checked on both sides of show().
        QVERIFY(!IsTopmost(&form));
        form.show();
        QVERIFY(IsTopmost(&form));
        QCOMPARE(form.focusWidget(), form.Button2);
        // The ring is Button2, Button1, Button3 and back to Button2. Closing it in the third check
        // shows that no further widget takes Tab.
        QCOMPARE(NextTabStop(form.Button2), form.Button1);
        QCOMPARE(NextTabStop(form.Button1), form.Button3);
        QCOMPARE(NextTabStop(form.Button3), form.Button2);
    }

    void rightClickOnThePanelsAndMOpenTheMenu() {
        WriteFile("lunexa.quiz", "q\n");
        gameclock::FakeClock clock(At(12, 0, 0));
        FormStudy form(clock, work_.path().toStdString());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The targets have different pointer types, so the list names QWidget* explicitly.
        for (QWidget* target :
             std::initializer_list<QWidget*>{form.Panel1, form.Panel2, form.Panel3,
                                             form.RzStatusPane1, form.Label1, form.Button2}) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                    target->mapToGlobal(QPoint(2, 2)));
            // The event goes straight to the widget. One that does not handle it passes it on to
            // its parent, so the labels and buttons may rely on their panel or the form.
            QApplication::sendEvent(target, &event);
            QVERIFY2(form.PopupMenu1->isVisible(), qPrintable(target->objectName()));
            // Hidden after each target, so that the next check cannot see the menu opened by the
            // one before.
            form.PopupMenu1->hide();
        }
        // The click has to return with the menu still open, so Button3 must not run the menu in a
        // blocking loop.
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        QVERIFY(form.PopupMenu1->isVisible());
        form.PopupMenu1->hide();
    }

    void tableAndClose() {
        gameclock::FakeClock clock(At(14, 10, 0));
        FormStudy form(clock, work_.path().toStdString());
        // The table opens although the form itself has not been shown yet.
        form.N6->trigger();
        QVERIFY(form.TimeTable() != nullptr && form.TimeTable()->isVisible());
        form.show();
        form.N5->trigger();
        QVERIFY(!form.isVisible());
        // Closing leaves the form usable, so it can be shown again to check the second way out,
        // Button1.
        form.show();
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(!form.isVisible());
    }

  private:
    // Expects a form whose items have not been triggered. The flag says whether the sound and
    // alarm files were found: it enables N8 and puts the check mark on its first item, and without
    // them the second item bears it.
    void CompareMenu(const FormStudy& form, bool files) {
        QCOMPARE(Captions(form.PopupMenu1),
                 (QStringList{"[문답 기출문제 공부]", "-", "알림팝업 소리", "시계창 투명하게",
                              "게임시간 색상 변경", "-", "게임시진->현실시간표", "시계모드/문답+",
                              "다른문제보기", "-", "davudu 종료"}));
        QVERIFY(!form.N12->isEnabled());
        QCOMPARE(form.N8->isEnabled(), files);
        QCOMPARE(Captions(form.N8), (QStringList{"켜기", "끄기", "-", "알림체크"}));
        QCOMPARE(Checked(form.N8), (QList<bool>{files, !files, false}));
        QCOMPARE(Captions(form.N1), (QStringList{"불투명", "20%", "40%", "60%"}));
        QCOMPARE(Captions(form.N14), (QStringList{"White", "Lime", "Blue", "Yellow", "Fuchsia"}));
    }

    // One directory for the whole run, deleted with the test object; init() does the clearing
    // between tests.
    QTemporaryDir work_;
};

// Creates the QApplication and runs the private slots, with initTestCase() once at the start and
// init() before each test. The .moc include is needed because the Q_OBJECT class is defined in
// this .cpp.
QTEST_MAIN(FormStudyTest)
#include "formstudy_test.moc"
