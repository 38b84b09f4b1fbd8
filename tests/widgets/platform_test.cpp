// The platform layer: colour key, error box, sound, fonts, drag, topmost and
// the choice of the window system.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <string>

#include "clockwindow/errorbox.h"
#include "tests/qtry.h"
#include "tests/widgets/eventcounter.h"
#include "tests/widgets/keyedwindow.h"
#include "widgets/desktop/colorkey.h"
#include "widgets/desktop/platformchoice.h"
#include "widgets/desktop/startposition.h"
#include "widgets/desktop/topmost.h"
#include "widgets/desktop/windowdragger.h"
#include "widgets/drawing/flatpanel.h"
#include "widgets/drawing/fonts.h"
#include "widgets/drawing/shadowlabel.h"
#include "widgets/drawing/wincolor.h"
#include "widgets/sound/soundplayer.h"

using gameclock::clockwindow::ErrorBox;
using gameclock::desktop::ChoosePlatform;
using gameclock::desktop::ColorKey;
using gameclock::desktop::IsTopmost;
using gameclock::desktop::NativeWaylandNotice;
using gameclock::desktop::PrepareTopmost;
using gameclock::desktop::RaiseTopmost;
using gameclock::desktop::SessionEnvironment;
using gameclock::desktop::StartPosition;
using gameclock::desktop::VisibleRegion;
using gameclock::desktop::WindowDragger;
using gameclock::drawing::ChooseFontSubstitutes;
using gameclock::drawing::ColorFromWin;
using gameclock::drawing::EveryDigit;
using gameclock::drawing::FitFont;
using gameclock::drawing::FlatPanel;
using gameclock::drawing::FontSubstitutes;
using gameclock::drawing::kGulim;
using gameclock::drawing::kGulimChe;
using gameclock::drawing::kMsSansSerif;
using gameclock::drawing::MissingHangulFontNote;
using gameclock::drawing::PixelFont;
using gameclock::drawing::RegisterFontSubstitutes;
using gameclock::drawing::ShadowLabel;
using gameclock::sound::SoundPlayer;
namespace wincolor = gameclock::drawing::wincolor;

namespace {

// Exercises the parts that deal with the window system: masking by colour key, error boxes, sound,
// dragging, raising and the choice of platform, besides the colours and fonts. Visual tests show
// small windows built by KeyedWindow and Block and compare regions; mouse tests send made-up
// events through SendMouse; decisions that depend on the machine take their inputs as arguments or
// callbacks. Effects that follow a repaint or a timer are awaited with the QTRY macros, while
// plain comparisons mark what must hold at once. Where the real system may act differently, a test
// skips or accepts either outcome.
const QColor kKey = ColorFromWin(394758);  // (6, 6, 6)

// A 16-bit mono wave of `frames` samples of silence.
QByteArray Wave(int frames) {
    QByteArray data;
    // Wave files are little-endian, so the lowest byte goes first: 8000, which is 0x1F40, is
    // written as 40 1F 00 00.
    auto put32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i) {
            data.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto put16 = [&](quint16 v) {
        data.append(static_cast<char>(v & 0xFF));
        data.append(static_cast<char>(v >> 8));
    };
    // Two bytes for each 16-bit sample: 800 frames make 1600 bytes, a tenth of a second at 8000
    // samples per second.
    const auto bytes = static_cast<quint32>(frames * 2);
    data.append("RIFF");
    // The RIFF size counts all that follows this field: 4 bytes for "WAVE", 24 for the format
    // chunk, 8 for the data chunk's header, and the samples. With 800 frames that is 1636.
    put32(36 + bytes);
    data.append("WAVEfmt ");
    // Length of the format chunk's body. The fields that follow are uncompressed PCM, one channel,
    // the sample rate, bytes per second (8000 * 2), bytes per frame and bits per sample; a decoder
    // relies on their order and widths.
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    data.append("data");
    put32(bytes);
    data.append(QByteArray(static_cast<qsizetype>(bytes), '\0'));
    return data;
}

// The files mapped into this process, from /proc/self/maps.
QString MappedFiles() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    // Gives an empty text when the file cannot be opened, so a search in the result then finds
    // nothing.
    return maps.open(QIODevice::ReadOnly) ? QString::fromUtf8(maps.readAll()) : QString();
}

void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, const QPoint& local,
               const QPoint& global) {
    // A release event reports the buttons still held after it, so the released one must no longer
    // be among them.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(local), QPointF(global), button, held, Qt::NoModifier);
    // sendEvent calls the handlers before it returns and does not take over the event, so the
    // event can live on the stack and callers can check the result on the next line.
    QApplication::sendEvent(widget, &event);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared here. Those ending in _data are
// not tests of their own; they supply the rows for the slot of the same name.
class PlatformTest : public QObject {
    Q_OBJECT

  private slots:
    void windowsColours_data();
    void windowsColours();

    void visibleRegionIsExactlyTheNonKeyPixels();
    void colorKeyFollowsRepaints();
    void colorKeyAllKeyHidesEverything();
    void colorKeyOffAndOpacity();
    void systemColorKeyLeavesMaskAndQtOpacityAlone();

    void errorBoxShowsEveryMessage();
    void errorBoxDoesNotBlock();
    void errorBoxCentredOverItsWindow_data();
    void errorBoxCentredOverItsWindow();

    void soundMissingOrSilentNeverBlocks();

    void fontSubstitutes();
    void fontSubstituteChoice_data();
    void fontSubstituteChoice();
    void fitFont_data();
    void fitFont();

    void dragMovesWindowByHand();
    void dragIgnoresOtherButtons();
    void dragNeverStartsAfterTheClickIsOver();

    void raiseTopmostKeepsPlaceAndWindow();

    void startPosition_data();
    void startPosition();
    void raiseTopmostSparesAnOpenMenu();

    void choosePlatform_data();
    void choosePlatform();
    void nativeWaylandNotice_data();
    void nativeWaylandNotice();
};

// The hex digits in the row names read blue, green, red. In 10092441, or 0x99FF99, the outer bytes
// are equal, so that row alone could not tell the byte order; 0xFF9933 and 153 can.
void PlatformTest::windowsColours_data() {
    QTest::addColumn<uint>("value");
    QTest::addColumn<QColor>("color");
    QTest::newRow("blink colour $FF9933") << 16750899u << QColor(51, 153, 255);
    QTest::newRow("real-time alarm $0099FF99") << 10092441u << QColor(153, 255, 153);
    QTest::newRow("clock key $060606") << 394758u << QColor(6, 6, 6);
    QTest::newRow("study key 153") << 153u << QColor(153, 0, 0);
    QTest::newRow("kAqua is cyan") << wincolor::kAqua << QColor(0, 255, 255);
    QTest::newRow("kYellow") << wincolor::kYellow << QColor(255, 255, 0);
}

void PlatformTest::windowsColours() {
    QFETCH(uint, value);
    QFETCH(QColor, color);
    QCOMPARE(ColorFromWin(value), color);
    // The top byte of a colour value is no part of the colour.
    QCOMPARE(ColorFromWin(value | 0x02000000u), color);
}

void PlatformTest::visibleRegionIsExactlyTheNonKeyPixels() {
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(kKey);
    image.setPixelColor(0, 0, QColor(6, 6, 7));  // one step off the key: visible
    image.setPixelColor(3, 1, Qt::black);
    image.setPixelColor(4, 1, Qt::black);
    image.setPixelColor(7, 3, Qt::white);
    QRegion expected;
    expected += QRect(0, 0, 1, 1);
    // Neighbouring visible pixels in a row form one rectangle, two wide here. QRegion compares the
    // area covered, so the order in which the rectangles are added does not matter.
    expected += QRect(3, 1, 2, 1);
    expected += QRect(7, 3, 1, 1);
    QCOMPARE(VisibleRegion(image, kKey), expected);
    image.fill(kKey);
    QVERIFY(VisibleRegion(image, kKey).isEmpty());
    // Alpha plays no part.
    QImage argb(2, 1, QImage::Format_ARGB32);
    // Has the key's red, green and blue but is nearly transparent; it must still count as the key
    // and stay hidden.
    argb.setPixel(0, 0, qRgba(6, 6, 6, 10));
    argb.setPixel(1, 0, qRgba(200, 0, 0, 255));
    QCOMPARE(VisibleRegion(argb, kKey), QRegion(1, 0, 1, 1));
}

// Follows the mask through a window's life: shown for the first time, a child recoloured, a child
// moved and a label added. The visible region that ColorKey reports and the mask set on the native
// window have to agree.
void PlatformTest::colorKeyFollowsRepaints() {
    auto window = KeyedWindow(QSize(120, 60), kKey);
    FlatPanel* block = Block(window.get(), QRect(10, 10, 30, 20), QColor(200, 0, 0));
    // Attached before the window is shown, so that the mask is already there when it first
    // appears.
    auto* key = new ColorKey(window.get(), kKey);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Shown already masked.
    QCOMPARE(key->Visible(), QRegion(10, 10, 30, 20));
    QCOMPARE(window->windowHandle()->mask(), QRegion(10, 10, 30, 20));

    // A child changing colour or place changes the mask after its repaint.
    block->SetColor(kKey);
    // The mask follows the repaint, which waits for the event loop, so the result has to be
    // awaited. With the block in the key colour too, nothing is left to show.
    QTRY_VERIFY(key->Visible().isEmpty());
    block->SetColor(Qt::white);
    block->setGeometry(50, 20, 10, 10);
    QTRY_COMPARE(key->Visible(), QRegion(50, 20, 10, 10));
    QCOMPARE(window->windowHandle()->mask(), QRegion(50, 20, 10, 10));

    // Text drawn on the key shows exactly where its pixels are not the key.
    auto* label = new ShadowLabel(QStringLiteral("X"), window.get());
    label->SetFontColor(Qt::yellow);
    label->SetShadowColor(Qt::black);
    label->setGeometry(70, 5, 40, 40);
    label->show();
    // The block covers columns 50 to 59, so a right edge beyond 70 can come only from the label.
    // This waits until its glyphs have reached the mask.
    QTRY_VERIFY(key->Visible().boundingRect().left() >= 50 &&
                key->Visible().boundingRect().right() > 70);
    QImage shot(window->size(), QImage::Format_RGB32);
    window->render(&shot);
    // The label's exact pixels depend on the font, so the expected region is worked out from a
    // fresh drawing of the window, not written down.
    QCOMPARE(key->Visible(), VisibleRegion(shot, kKey));
    // The key covers no part of the window where it is not exactly the key.
    QVERIFY(!key->Visible().contains(QPoint(0, 0)));
}

// A window wholly in the key colour must vanish completely, which is a special case because of
// what an empty mask means to Qt.
void PlatformTest::colorKeyAllKeyHidesEverything() {
    auto window = KeyedWindow(QSize(50, 20), kKey);
    auto* key = new ColorKey(window.get(), kKey);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(key->Visible().isEmpty());
    // An empty mask would mean "no mask"; the window's mask must cover nothing.
    const QRegion mask = window->windowHandle()->mask();
    QVERIFY(!mask.isEmpty());
    // The mask has some area, but all of it lies outside the window's 50 x 20, so nothing of the
    // window shows.
    QVERIFY(!mask.intersects(QRect(0, 0, 50, 20)));
}

// Goes through the switches while the window is shown. No waiting is done between a call and its
// check, so each setter has to update the region and the mask before it returns.
void PlatformTest::colorKeyOffAndOpacity() {
    auto window = KeyedWindow(QSize(40, 40), kKey);
    Block(window.get(), QRect(0, 0, 10, 10), Qt::white);
    auto* key = new ColorKey(window.get(), kKey);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(key->Visible(), QRegion(0, 0, 10, 10));
    key->SetEnabled(false);
    // Without the key the whole window counts as visible, and the empty mask on the native window
    // now has its usual meaning of no mask.
    QCOMPARE(key->Visible(), QRegion(0, 0, 40, 40));
    QVERIFY(window->windowHandle()->mask().isEmpty());
    key->SetEnabled(true);
    QCOMPARE(window->windowHandle()->mask(), QRegion(0, 0, 10, 10));
    key->SetKeyColor(Qt::white);
    // The roles are swapped: the white block is now the hidden part and the former key colour
    // shows. That leaves 1600 - 100 = 1500 pixels.
    QCOMPARE(key->Visible(), QRegion(QRect(0, 0, 40, 40)) - QRegion(0, 0, 10, 10));

    key->SetOpacity(200);
    QCOMPARE(key->Opacity(), 200);
    // ColorKey counts opacity from 0 to 255 and Qt from 0.0 to 1.0, so 200 becomes about 0.784.
    // Values outside the range are held at its ends, as the calls below check.
    QCOMPARE(window->windowOpacity(), 200 / 255.0);
    key->SetOpacity(300);
    QCOMPARE(key->Opacity(), 255);
    key->SetOpacity(-5);
    QCOMPARE(key->Opacity(), 0);
}

void PlatformTest::systemColorKeyLeavesMaskAndQtOpacityAlone() {
    // Where the window system keys the colour itself (Windows' layered
    // windows), a mask would cut the window twice, and Qt's own opacity would
    // replace the system's key with an opacity alone.
    auto window = KeyedWindow(QSize(40, 40), kKey);
    Block(window.get(), QRect(0, 0, 10, 10), Qt::white);
    // kSystem leaves the hiding to the window system; ColorKey keeps its settings but must not
    // pass them on as a Qt mask or a Qt opacity.
    auto* key = new ColorKey(window.get(), kKey, ColorKey::SeeThrough::kSystem);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    key->SetOpacity(200);
    key->SetKeyColor(Qt::white);
    key->SetEnabled(false);
    key->SetEnabled(true);
    QCOMPARE(key->Opacity(), 200);
    // 200 was stored, yet the widget's own opacity is still untouched.
    QCOMPARE(window->windowOpacity(), 1.0);
    QVERIFY(window->windowHandle()->mask().isEmpty());
    QVERIFY(window->findChild<QWidget*>(QStringLiteral("ColorKeyShapeStep")) == nullptr);
    // What shows is still told on asking.
    key->Refresh();
    // The key was set to white and the key switched off and on again above, so the white block is
    // the part left out.
    QCOMPARE(key->Visible(), QRegion(QRect(0, 0, 40, 40)) - QRegion(0, 0, 10, 10));
}

void PlatformTest::errorBoxShowsEveryMessage() {
    ErrorBox errors;
    QStringList shown;
    // The presenter receives the messages in place of a message box, so this test can compare the
    // complete list without opening a window.
    errors.SetPresenter([&](const QString& message) { shown.append(message); });
    const QString load = QStringLiteral("lunexa.gogo, line 3, field 2 (start time): \"20:3x\"");
    // Whether a failure that recurs shows again is the caller's choice: the
    // box shows whatever it is given, repeats and empty messages alike.
    for (int tick = 0; tick < 3; ++tick) {
        errors.Show(load);
    }
    errors.Show(QString());
    QCOMPARE(shown, (QStringList{load, load, load, QString()}));
    // Three times the same message and one empty one make 4: repeats are counted singly, not
    // merged.
    QCOMPARE(errors.ShownCount(), 4);
    QCOMPARE(errors.LastMessage(), QString());
}

void PlatformTest::errorBoxDoesNotBlock() {
    ErrorBox errors;
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // Ticks only while the event loop runs, which makes it the witness that the open box does not
    // hold the loop up.
    timer.start(10);
    QElapsedTimer elapsed;
    elapsed.start();
    errors.Show(QStringLiteral("first"));
    // Show() has to return while the box is still open. The limit is generous, so that a slow
    // machine does not fail the test.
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
    // The same pointer shows that the box was reused; the count over the top-level widgets below
    // also rules out a second one that Box() would not tell about.
    QCOMPARE(errors.Box(), box);
    QCOMPARE(box->text(), QStringLiteral("second"));
    const QWidgetList tops = QApplication::topLevelWidgets();
    QCOMPARE(
        std::count_if(tops.begin(), tops.end(),
                      [](QWidget* w) { return qobject_cast<QMessageBox*>(w) && w->isVisible(); }),
        1);
    box->close();
    // Closing lets go of the box by way of the event loop, hence the wait. The next message must
    // then get a box of its own.
    QTRY_VERIFY(errors.Box() == nullptr);
    errors.Show(QStringLiteral("third"));
    QVERIFY(errors.Box() != nullptr);
}

// shown_first is false where the error comes before its window is on the screen, as with one found
// while starting up.
void PlatformTest::errorBoxCentredOverItsWindow_data() {
    QTest::addColumn<QRect>("window");
    QTest::addColumn<bool>("shown_first");
    QTest::newRow("mid-screen") << QRect(300, 250, 187, 62) << true;
    QTest::newRow("at the top left: kept on the screen") << QRect(0, 0, 187, 62) << true;
    QTest::newRow("at the bottom right: kept on the screen") << QRect(700, 560, 187, 62) << true;
    QTest::newRow("not shown yet: the box waits for it") << QRect(320, 200, 325, 50) << false;
}

void PlatformTest::errorBoxCentredOverItsWindow() {
    QFETCH(QRect, window);
    QFETCH(bool, shown_first);
    QWidget clock(nullptr, Qt::FramelessWindowHint);
    clock.setGeometry(window);
    if (shown_first) {
        clock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&clock));
    }
    ErrorBox errors(&clock);
    errors.Show(
        QStringLiteral("lunexa.gogo, line 2, field 2 (start time): "
                       "\"20:3x\" is not a number"));
    QMessageBox* box = errors.Box();
    QVERIFY(box != nullptr);
    if (!shown_first) {
        // The box exists already and can be asked for, but it has to stay hidden until its window
        // has a place to be centred over.
        QVERIFY(!box->isVisible());
        clock.show();
    }
    QTRY_VERIFY(box->isVisible());
    // Without this flag a window that stays on top could cover its own error message.
    QVERIFY(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(box->parentWidget(), &clock);
    const QRect screen = clock.screen()->availableGeometry();
    const QRect placed = box->frameGeometry();
    // The whole frame, title bar included, has to lie inside the work area, wherever the window
    // stands.
    QVERIFY2(screen.contains(placed), qPrintable(QString("box at %1,%2 %3x%4")
                                                     .arg(placed.x())
                                                     .arg(placed.y())
                                                     .arg(placed.width())
                                                     .arg(placed.height())));
    // Centred over the window, unless that would leave the screen.
    const QPoint offset = placed.center() - clock.frameGeometry().center();
    // Moves the box back by its offset to find where a centred box would lie. A window at (0, 0),
    // 187 wide, has its centre at x 93; a box 300 wide would start at -56, off the screen, so
    // being off-centre is accepted there.
    const bool fits_centred = screen.contains(placed.translated(-offset));
    if (fits_centred) {
        // The centre of a rectangle is rounded to whole pixels, so a difference of one is no
        // mistake.
        QVERIFY2(offset.manhattanLength() <= 1,
                 qPrintable(QString("off by %1,%2").arg(offset.x()).arg(offset.y())));
    } else {
        // Even when pushed aside, the box still has to overlap the window it belongs to.
        QVERIFY(placed.intersects(clock.frameGeometry()));
    }
    box->close();
}

void PlatformTest::soundMissingOrSilentNeverBlocks() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString wave = dir.filePath(QStringLiteral("lunexa00.wav"));
    const QString junk = dir.filePath(QStringLiteral("junk.wav"));
    {
        // The files live in a block of their own, so they are closed, and their contents written
        // out, before the player opens them.
        QFile file(wave);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Wave(800));
        QFile bad(junk);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("this is no wave");
    }
    SoundPlayer player;
    // Hands over a way to make the backend, not the backend itself, so that loading the module can
    // wait until a sound is played.
    player.SetBackendFactory(
        SoundPlayer::ModuleBackend(QStringLiteral(GAMECLOCK_SOUND_MODULE_PATH)));
    QStringList reports;
    player.SetReport([&reports](const QString& line) { reports.append(line); });
    QSignalSpy started(&player, &SoundPlayer::SoundStarted);
    QVERIFY(!player.Play(dir.filePath(QStringLiteral("missing.wav"))));
    QVERIFY(!player.Play(dir.path()));  // a folder is no file
    // Nothing of the sound system is loaded before the first sound.
    QVERIFY(!MappedFiles().contains(QStringLiteral("libcanberra")));

    // Whatever the machine's audio, playing returns at once, a new sound
    // replaces the old one, and the event loop keeps going.
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(player.Play(wave));
    // The junk file exists, so Play() accepts it; whether its contents are a sound shows only
    // later, through a report. That is why a true result does not mean that anything is heard.
    QVERIFY(player.Play(junk));
    QVERIFY(player.Play(wave));
    QVERIFY(elapsed.elapsed() < 2000);
    // The last sound starts, or the machine has no sound output to start it
    // on, which is told as such: the wave is a good one.
    QTRY_VERIFY_WITH_TIMEOUT(started.count() + reports.size() > 0, 10000);
    QVERIFY2(started.count() > 0 || reports.join('\n').contains(wave + ": no sound output found"),
             qPrintable(reports.join('\n')));
    const QString maps = MappedFiles();
    // Both the module and the library behind it must be mapped by now. Together with the earlier
    // check this shows that the first playable sound loads them.
    QVERIFY(maps.contains(QStringLiteral("libcanberra")));
    QVERIFY(maps.contains(QStringLiteral("gameclock-sound")));
    player.Stop();
    QTest::qWait(50);
}

// Works on the real fonts of the machine, so it can go only as far as they allow: the table can be
// checked wherever Gulim is absent, the matched families only where the Nanum fonts are present.
void PlatformTest::fontSubstitutes() {
    const QStringList substituted = RegisterFontSubstitutes();
    const QStringList families = QFontDatabase::families();
    if (families.contains(kGulim) || families.contains(QStringLiteral("Gulim"))) {
        QSKIP("Gulim is installed here");
    }
    QCOMPARE(substituted, (QStringList{kGulim, kGulimChe, kMsSansSerif}));
    QCOMPARE(QFont::substitute(kGulim).toLower(), QStringLiteral("nanumgothic"));
    QCOMPARE(QFont::substitute(kGulimChe).toLower(), QStringLiteral("nanumgothiccoding"));
    QCOMPARE(QFont::substitute(kMsSansSerif).toLower(), QStringLiteral("nanumgothic"));
    if (!families.contains(QStringLiteral("NanumGothic"))) {
        QSKIP("the Nanum fonts are not installed");
    }
    // A check of the table alone would not do: a registered name helps only if font matching then
    // finds that family.
    QCOMPARE(QFontInfo(QFont(kGulim)).family(), QStringLiteral("NanumGothic"));
    QCOMPARE(QFontInfo(QFont(kGulimChe)).family(), QStringLiteral("NanumGothicCoding"));
    QCOMPARE(QFontInfo(QFont(kMsSansSerif)).family(), QStringLiteral("NanumGothic"));
}

// The first lists are the input, the later columns the expected choice. With the lists written
// out, rows for Windows and for a machine without Korean fonts can be tested anywhere.
void PlatformTest::fontSubstituteChoice_data() {
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QStringList>("korean");
    QTest::addColumn<QStringList>("korean_fixed");
    QTest::addColumn<QString>("gulim");
    QTest::addColumn<QString>("gulim_che");
    QTest::addColumn<QString>("ms_sans_serif");
    QTest::addColumn<bool>("hangul_missing");
    const QStringList nanum = {"DejaVu Sans", "NanumGothic", "NanumGothicCoding", "NanumMyeongjo"};
    QTest::newRow("Gulim itself needs no stand-in, and stands in for MS Sans Serif")
        << QStringList{kGulim, kGulimChe, "NanumGothic"} << QStringList{kGulim, kGulimChe}
        << QStringList{kGulimChe} << ""
        << "" << kGulim << false;
    // Its own font is there, so MS Sans Serif is left alone, while the two Gulim names still need
    // Nanum.
    QTest::newRow("MS Sans Serif installed")
        << QStringList{kMsSansSerif, "NanumGothic", "NanumGothicCoding"}
        << QStringList{"NanumGothic", "NanumGothicCoding"} << QStringList{"NanumGothicCoding"}
        << "NanumGothic"
        << "NanumGothicCoding"
        << "" << false;
    QTest::newRow("Latin names") << QStringList{"Gulim", "GulimChe", "NanumGothic"}
                                 << QStringList{"Gulim", "GulimChe", "NanumGothic"}
                                 << QStringList{"GulimChe"} << "Gulim"
                                 << "GulimChe"
                                 << "Gulim" << false;
    QTest::newRow("Nanum") << nanum << nanum.mid(1) << QStringList{"NanumGothicCoding"}
                           << "NanumGothic"
                           << "NanumGothicCoding"
                           << "NanumGothic" << false;
    // No Korean font of fixed pitch is left, so NanumGothic has to serve for that name as well.
    QTest::newRow("Nanum without its coding font")
        << QStringList{"DejaVu Sans", "NanumGothic", "NanumMyeongjo"}
        << QStringList{"NanumGothic", "NanumMyeongjo"} << QStringList{} << "NanumGothic"
        << "NanumGothic"
        << "NanumGothic" << false;
    QTest::newRow("Windows without its Korean fonts: Malgun Gothic for both")
        << QStringList{"Arial", "Courier New", "Malgun Gothic", "Microsoft Sans Serif", "MS Gothic"}
        << QStringList{"Malgun Gothic"} << QStringList{} << "Malgun Gothic"
        << "Malgun Gothic"
        << "Malgun Gothic" << false;
    QTest::newRow("any Korean font, a fixed-pitch one for 굴림체")
        << QStringList{"DejaVu Sans", "Noto Sans CJK KR", "UnDotum", "UnTaza"}
        << QStringList{"Noto Sans CJK KR", "UnDotum", "UnTaza"} << QStringList{"UnTaza"}
        << "Noto Sans CJK KR"
        << "UnTaza"
        << "Noto Sans CJK KR" << false;
    // hangul_missing is true in this row alone: the Korean list is empty, and no other font is put
    // forward in its place.
    QTest::newRow("no font covers Hangul: MS Sans Serif left to the system")
        << QStringList{"DejaVu Sans", "DejaVu Sans Mono"} << QStringList{} << QStringList{} << ""
        << ""
        << "" << true;
}

void PlatformTest::fontSubstituteChoice() {
    QFETCH(QStringList, families);
    QFETCH(QStringList, korean);
    QFETCH(QStringList, korean_fixed);
    QFETCH(QString, gulim);
    QFETCH(QString, gulim_che);
    QFETCH(QString, ms_sans_serif);
    QFETCH(bool, hangul_missing);
    const FontSubstitutes chosen = ChooseFontSubstitutes({families, korean, korean_fixed});
    QCOMPARE(chosen.gulim, gulim);
    QCOMPARE(chosen.gulim_che, gulim_che);
    QCOMPARE(chosen.ms_sans_serif, ms_sans_serif);
    QCOMPARE(chosen.hangul_missing, hangul_missing);
    // The note takes no input from the row; it has to name the font package that would help.
    QVERIFY(MissingHangulFontNote().contains("fonts-nanum"));
}

void PlatformTest::fitFont_data() {
    // Rooms in tenths of the width the texts take in the font as given.
    QTest::addColumn<int>("tenths");
    QTest::addColumn<bool>("same_font");
    QTest::addColumn<bool>("same_size");
    QTest::newRow("fits: unchanged") << 10 << true << true;
    QTest::newRow("a little too wide: narrowed, same size") << 9 << false << true;
    // Narrowing stops at 80 percent, which is wider than the six tenths asked for, so a smaller
    // pixel size is needed here.
    QTest::newRow("too wide to narrow: smaller") << 6 << false << false;
    QTest::newRow("no room: the smallest narrowest, and no endless search") << 0 << false << false;
}

void PlatformTest::fitFont() {
    QFETCH(int, tenths);
    QFETCH(bool, same_font);
    QFETCH(bool, same_size);
    // Must come before the first measuring; otherwise the widths could be those of some other font
    // that Qt falls back to.
    RegisterFontSubstitutes();
    const QFont font = PixelFont(kGulim, 13);
    const QStringList texts = EveryDigit("00:00") + QStringList{"신(15)", "자(23)"};
    int natural = 0;
    for (const QString& text : texts) {
        natural = std::max(natural, QFontMetrics(font).horizontalAdvance(text));
    }
    QVERIFY(natural > 20);
    const int room = natural * tenths / 10;

    const QFont fitted = FitFont(font, texts, room);
    QCOMPARE(fitted == font, same_font);
    QCOMPARE(fitted.pixelSize() == font.pixelSize(), same_size);
    // Fitting may change the stretch and the size but not the face: family and weight must come
    // back as they were.
    QCOMPARE(fitted.family(), font.family());
    QCOMPARE(fitted.bold(), font.bold());
    if (room > 0) {
        // Every text is measured again in the new font, because rounding can make another one the
        // widest.
        for (const QString& text : texts) {
            QVERIFY2(QFontMetrics(fitted).horizontalAdvance(text) <= room, qPrintable(text));
        }
    } else {
        QCOMPARE(fitted.pixelSize(), 6);
        // Also proves that the search ends: without a lower limit it would look for a fitting font
        // for ever.
        QCOMPARE(fitted.stretch(), 80);
    }
}

// The press lands on a label inside a panel inside the window, and it is the top-level window that
// has to move.
void PlatformTest::dragMovesWindowByHand() {
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(187, 62);
    window.move(100, 100);
    auto* panel = Block(&window, QRect(0, 0, 187, 62), Qt::black);
    auto* label = new ShadowLabel(QStringLiteral("12:00"), panel);
    label->setGeometry(10, 10, 50, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.frameGeometry().topLeft();

    WindowDragger dragger;
    dragger.Attach(panel);
    dragger.Attach(label);
    // No window manager to hand the move to here: the dragger moves by hand.
    const QPoint grab = label->mapToGlobal(QPoint(5, 5));
    SendMouse(label, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5), grab);
    if (!dragger.IsMovingManually()) {
        QSKIP("the window system took the move");
    }
    // The local position stays at (5, 5), as it would under a window that follows the pointer; the
    // global position carries the movement.
    SendMouse(label, QEvent::MouseMove, Qt::LeftButton, QPoint(5, 5), grab + QPoint(30, 20));
    QCOMPARE(window.frameGeometry().topLeft(), start + QPoint(30, 20));
    SendMouse(label, QEvent::MouseMove, Qt::LeftButton, QPoint(5, 5), grab + QPoint(-7, 3));
    // Each move counts from the place of the press, not from the last move. Added up, the two
    // would give (23, 23) instead of (-7, 3).
    QCOMPARE(window.frameGeometry().topLeft(), start + QPoint(-7, 3));
    // The release is sent at the grab point, yet the window must stay where the last move put it.
    SendMouse(label, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5), grab);
    QVERIFY(!dragger.IsMovingManually());
    // Moves after the release do nothing.
    SendMouse(label, QEvent::MouseMove, Qt::NoButton, QPoint(5, 5), grab + QPoint(90, 90));
    QCOMPARE(window.frameGeometry().topLeft(), start + QPoint(-7, 3));
}

// Only the left button drags unless SetButtons says otherwise, which leaves the right one free for
// other uses. The same press is sent before and after the setting is changed.
void PlatformTest::dragIgnoresOtherButtons() {
    QWidget window;
    window.resize(100, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WindowDragger dragger;
    dragger.Attach(&window);
    const QPoint start = window.frameGeometry().topLeft();
    SendMouse(&window, QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, 5),
              window.mapToGlobal(QPoint(5, 5)));
    QVERIFY(!dragger.IsMovingManually());
    SendMouse(&window, QEvent::MouseMove, Qt::RightButton, QPoint(5, 5),
              window.mapToGlobal(QPoint(50, 50)));
    QCOMPARE(window.frameGeometry().topLeft(), start);
    dragger.SetButtons(Qt::LeftButton | Qt::RightButton);
    SendMouse(&window, QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, 5),
              window.mapToGlobal(QPoint(5, 5)));
    QVERIFY(dragger.IsMovingManually());
}

void PlatformTest::dragNeverStartsAfterTheClickIsOver() {
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(100, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WindowDragger dragger;
    dragger.Attach(&window);
    bool held = false;
    // Replaces the question to the system whether the button is still down, so the test can decide
    // the answer. The lambda refers to the local variable, so changing it later takes effect.
    dragger.SetButtonHeldSource([&held](Qt::MouseButton) { return held; });
    const QPoint start = window.frameGeometry().topLeft();
    // The button came up before the press was handled: a click, no move.
    SendMouse(&window, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5),
              window.mapToGlobal(QPoint(5, 5)));
    QVERIFY(!dragger.IsMovingManually());
    SendMouse(&window, QEvent::MouseMove, Qt::NoButton, QPoint(5, 5),
              window.mapToGlobal(QPoint(40, 30)));
    QCOMPARE(window.frameGeometry().topLeft(), start);
    // Ends the click, so the next press starts from a clean state.
    SendMouse(&window, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5),
              window.mapToGlobal(QPoint(5, 5)));
    // Still held: the drag starts.
    held = true;
    SendMouse(&window, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5),
              window.mapToGlobal(QPoint(5, 5)));
    // With the button held, the move may also be handed to the window system; then there is
    // nothing left to check here.
    if (!dragger.IsMovingManually()) {
        QSKIP("the window system took the move");
    }
}

void PlatformTest::raiseTopmostKeepsPlaceAndWindow() {
    QWidget window(nullptr, Qt::FramelessWindowHint);
    QVERIFY(!IsTopmost(&window));
    // Called before the window is shown, so the flags are in place when the native window is made;
    // changing them on a visible widget would hide it.
    PrepareTopmost(&window);
    QVERIFY(IsTopmost(&window));
    window.setGeometry(200, 150, 187, 62);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWindow* handle = window.windowHandle();
    // No window manager handles it, and it never takes the focus.
    QVERIFY(handle->flags().testFlag(Qt::BypassWindowManagerHint));
    QVERIFY(handle->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window.testAttribute(Qt::WA_ShowWithoutActivating));
    // Remembered to show that raising does not build a new native window: a new one would have
    // another id and could flicker or lose its place.
    const WId id = window.winId();
    const QRect geometry = window.geometry();

    EventCounter raises(QEvent::ZOrderChange, &window);
    window.installEventFilter(&raises);
    RaiseTopmost(&window);
    // Qt sends ZOrderChange to a widget that is raised, so the counter shows exactly one raise for
    // one call.
    QCOMPARE(raises.Count(), 1);
    // The same native window, still shown, in the same place.
    QCOMPARE(window.winId(), id);
    QCOMPARE(window.windowHandle(), handle);
    QVERIFY(window.isVisible());
    QCOMPARE(window.geometry(), geometry);

    window.hide();
    RaiseTopmost(&window);
    QCOMPARE(raises.Count(), 1);  // a hidden window stays where it is
}

void PlatformTest::startPosition_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    // The window is centred on the screen by whole-number division: for the first row (1024 - 187)
    // / 2 gives 418 and (768 - 62) / 2 gives 353. The result is then kept within the work area,
    // the left and top edges winning when the window is too large.
    const QRect vga(0, 0, 640, 480);
    const QRect xga(0, 0, 1024, 768);
    QTest::newRow("hourglow centred") << xga << xga << QSize(187, 62) << QPoint(418, 353);
    QTest::newRow("quizglow centred") << xga << xga << QSize(325, 50) << QPoint(349, 359);
    QTest::newRow("one long quiz line: left edge, not -534")
        << xga << xga << QSize(2092, 50) << QPoint(0, 359);
    QTest::newRow("990 characters on 640 x 480: left edge, not -5300")
        << vga << vga << QSize(11240, 50) << QPoint(0, 215);
    // Centring would give 1024 + (800 - 3000) / 2 = -76, which is on the other screen. The limit
    // is this screen's own left edge, not 0.
    QTest::newRow("second screen to the right")
        << QRect(1024, 0, 800, 600) << QRect(1024, 0, 800, 600) << QSize(3000, 50)
        << QPoint(1024, 275);
    // The centre of the screen would put it at y 25, above the work area, and 50 rows do not fit
    // into 40. The top edge at 30 wins and the bottom sticks out.
    QTest::newRow("taller than a short work area: top edge")
        << QRect(0, 0, 640, 100) << QRect(0, 30, 640, 40) << QSize(325, 50) << QPoint(157, 30);
    // (480 - 50) / 2 = 215, and the window ends at 265, well inside the 440 rows. Centring on the
    // work area would have given 195.
    QTest::newRow("centred on the whole screen, not on the work area")
        << vga << QRect(0, 0, 640, 440) << QSize(325, 50) << QPoint(157, 215);
    // From 215 the window would reach down to 265, past the work area's end at 240, so it moves up
    // to 240 - 50 = 190.
    QTest::newRow("centre inside a panel's band: moved up")
        << vga << QRect(0, 0, 640, 240) << QSize(325, 50) << QPoint(157, 190);
}

void PlatformTest::startPosition() {
    QFETCH(QRect, screen);
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QCOMPARE(StartPosition(screen, available, size), at);
}

// Raising the window while a menu is open would lift it over the menu, so RaiseTopmost has to do
// nothing until the last popup is gone.
void PlatformTest::raiseTopmostSparesAnOpenMenu() {
    QWidget window(nullptr, Qt::FramelessWindowHint);
    PrepareTopmost(&window);
    window.setGeometry(200, 150, 187, 62);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    EventCounter raises(QEvent::ZOrderChange, &window);
    window.installEventFilter(&raises);
    QMenu menu(&window);
    menu.addAction(QStringLiteral("item"));
    QMenu* submenu = menu.addMenu(QStringLiteral("submenu"));
    submenu->addAction(QStringLiteral("inner"));

    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu.isVisible());
    RaiseTopmost(&window);
    QCOMPARE(raises.Count(), 0);  // nothing done while the menu is open
    submenu->popup(menu.geometry().topRight());
    QTRY_VERIFY(submenu->isVisible());
    RaiseTopmost(&window);
    // The innermost popup is now the submenu, not the menu opened first; the window must hold back
    // for it too.
    QCOMPARE(raises.Count(), 0);
    // With the submenu closed, the menu itself is still open.
    submenu->close();
    RaiseTopmost(&window);
    QCOMPARE(raises.Count(), 0);
    menu.close();
    // Waits until Qt knows of no popup at all.
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    RaiseTopmost(&window);
    // One raise, not four: the calls made while the menu was open were dropped and not saved up.
    QCOMPARE(raises.Count(), 1);
}

// The first columns are the environment and whether an X display can be reached; then come the
// expected platform and whether finding that out required a connection attempt.
void PlatformTest::choosePlatform_data() {
    QTest::addColumn<QString>("qpa");  // "-": unset
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("chosen");  // "-": Qt's own choice
    QTest::addColumn<bool>("probed");
    QTest::newRow("Wayland session with Xwayland: X") << "-"
                                                      << "wayland"
                                                      << "wayland-0" << true << "xcb" << true;
    // The display is tried, because this is a Wayland session, but it does not answer, so the
    // choice is left to Qt.
    QTest::newRow("Wayland session, no X display: native") << "-"
                                                           << "wayland"
                                                           << "wayland-0" << false << "-" << true;
    // Either sign of Wayland is enough, the session type here or the socket name in the next row.
    QTest::newRow("session type alone") << "-"
                                        << "wayland"
                                        << "-" << true << "xcb" << true;
    QTest::newRow("Wayland socket alone") << "-"
                                          << "-"
                                          << "wayland-1" << true << "xcb" << true;
    QTest::newRow("empty variables count as unset") << ""
                                                    << "wayland"
                                                    << "" << true << "xcb" << true;
    // A platform named by the user is respected without trying the display, even where X could be
    // reached.
    QTest::newRow("user's wayland wins") << "wayland"
                                         << "wayland"
                                         << "wayland-0" << true << "-" << false;
    QTest::newRow("user's xcb wins") << "xcb"
                                     << "wayland"
                                     << "wayland-0" << true << "-" << false;
    QTest::newRow("user's offscreen wins") << "offscreen"
                                           << "wayland"
                                           << "wayland-0" << true << "-" << false;
    // X could be reached here as well, but without a sign of Wayland there is nothing to decide
    // and no attempt is made.
    QTest::newRow("X11 session: not asked") << "-"
                                            << "x11"
                                            << "-" << true << "-" << false;
    QTest::newRow("no session at all: not asked") << "-"
                                                  << "-"
                                                  << "-" << true << "-" << false;
    QTest::newRow("tty session: not asked") << "-"
                                            << "tty"
                                            << "" << false << "-" << false;
}

void PlatformTest::choosePlatform() {
    QFETCH(QString, qpa);
    QFETCH(QString, session);
    QFETCH(QString, wayland);
    QFETCH(bool, reachable);
    QFETCH(QString, chosen);
    QFETCH(bool, probed);
    auto value = [](const QString& text) {
        // Only "-" becomes an unset variable. An empty text stays a variable that is set but
        // empty, so that both cases can be passed on and tested.
        return text == "-" ? std::nullopt : std::optional<std::string>(text.toStdString());
    };
    const SessionEnvironment env{value(qpa), value(session), value(wayland)};
    int probes = 0;
    // The callback stands in for the connection attempt: it counts the calls and answers with the
    // row's value.
    const std::optional<std::string> result = ChoosePlatform(env, [&] {
        ++probes;
        return reachable;
    });
    // Turns "no choice" back into "-", the same mark the table uses.
    QCOMPARE(QString::fromStdString(result.value_or("-")), chosen);
    // Connecting may start an X server on demand: only when it matters.
    QCOMPARE(probes, probed ? 1 : 0);
}

void PlatformTest::nativeWaylandNotice_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("notice");
    QTest::newRow("wayland") << "wayland" << true;
    // Qt has more than one platform name for Wayland, so comparing with "wayland" alone would miss
    // this one.
    QTest::newRow("wayland-egl") << "wayland-egl" << true;
    QTest::newRow("xcb") << "xcb" << false;
    QTest::newRow("offscreen") << "offscreen" << false;
    QTest::newRow("windows") << "windows" << false;
}

void PlatformTest::nativeWaylandNotice() {
    QFETCH(QString, platform);
    QFETCH(bool, notice);
    // The first argument is the program's name, which must come back as the start of the line.
    const std::optional<std::string> line = NativeWaylandNotice("hourglow", platform.toStdString());
    QCOMPARE(line.has_value(), notice);
    if (line) {
        QVERIFY(line->starts_with("hourglow: "));
        QVERIFY(line->find('\n') == std::string::npos);  // one line
        // The line must speak of both place and above. The word looked for is also the failure
        // message, so a failed check tells which one is absent.
        for (const char* what : {"place", "above"}) {
            QVERIFY2(line->find(what) != std::string::npos, what);
        }
    }
}

// Supplies main(), with the application object made before the tests run. The moc file is included
// at the end because the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(PlatformTest)
#include "platform_test.moc"
