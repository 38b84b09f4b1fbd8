// The desktop layer: the colour key, dragging, staying on top, the start
// position and the choice of the window system.
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <optional>
#include <string>

#include "tests/qtry.h"
#include "tests/widgets/eventcounter.h"
#include "tests/widgets/keyedwindow.h"
#include "widgets/desktop/colorkey.h"
#include "widgets/desktop/platformchoice.h"
#include "widgets/desktop/startposition.h"
#include "widgets/desktop/topmost.h"
#include "widgets/desktop/windowdragger.h"
#include "widgets/drawing/flatpanel.h"
#include "widgets/drawing/shadowlabel.h"
#include "widgets/drawing/wincolor.h"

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
using gameclock::drawing::ColorFromWin;
using gameclock::drawing::FlatPanel;
using gameclock::drawing::ShadowLabel;

namespace {

// 394758 is 6 * 65536 + 6 * 256 + 6: the three channels are equal, so the colour is the same
// whichever end of the number holds red.
const QColor kKey = ColorFromWin(394758);  // (6, 6, 6)

// Hands the event straight to the widget and returns once it is handled, so a caller can check the
// result on its next line. `local` and `global` are independent, which lets a drag keep one still
// and change the other. A move with Qt::NoButton stands for the mouse moving with nothing pressed.
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, const QPoint& local,
               const QPoint& global) {
    // Qt reports the buttons still down after the event, so a release no longer lists its own
    // button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(local), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for the slot of the same name. There are no members: each test builds its own windows,
// so none depends on what another left behind.
class DesktopTest : public QObject {
    Q_OBJECT

  private slots:
    void visibleRegionIsExactlyTheNonKeyPixels();
    void colorKeyFollowsRepaints();
    void colorKeyAllKeyHidesEverything();
    void colorKeyOffAndOpacity();
    void systemColorKeyLeavesMaskAndQtOpacityAlone();

    void dragMovesWindowByHand();
    void dragIgnoresOtherButtons();
    void dragNeverStartsAfterTheClickIsOver();

    void raiseTopmostKeepsPlaceAndWindow();
    void raiseTopmostSparesAnOpenMenu();

    void startPosition_data();
    void startPosition();

    void choosePlatform_data();
    void choosePlatform();
    void nativeWaylandNotice_data();
    void nativeWaylandNotice();
};

void DesktopTest::visibleRegionIsExactlyTheNonKeyPixels() {
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(kKey);
    image.setPixelColor(0, 0, QColor(6, 6, 7));  // one step off the key: visible
    image.setPixelColor(3, 1, Qt::black);
    image.setPixelColor(4, 1, Qt::black);
    image.setPixelColor(7, 3, Qt::white);
    QRegion expected;
    expected += QRect(0, 0, 1, 1);
    // The two black pixels at x 3 and 4 touch, so one rectangle two wide describes both. QRegion
    // compares the area, not the order in which it was built up.
    expected += QRect(3, 1, 2, 1);
    expected += QRect(7, 3, 1, 1);
    QCOMPARE(VisibleRegion(image, kKey), expected);
    // Filling again removes the four drawn pixels: an image of nothing but the key gives an empty
    // region, not the whole image.
    image.fill(kKey);
    QVERIFY(VisibleRegion(image, kKey).isEmpty());
    // Alpha plays no part.
    QImage argb(2, 1, QImage::Format_ARGB32);
    // Format_ARGB32 keeps the colour as given beside the alpha. A premultiplied format would scale
    // 6 by 10 / 255 down to 0, and the pixel would no longer hold the key's own numbers.
    argb.setPixel(0, 0, qRgba(6, 6, 6, 10));
    argb.setPixel(1, 0, qRgba(200, 0, 0, 255));
    QCOMPARE(VisibleRegion(argb, kKey), QRegion(1, 0, 1, 1));
}

void DesktopTest::colorKeyFollowsRepaints() {
    auto window = KeyedWindow(QSize(120, 60), kKey);
    FlatPanel* block = Block(window.get(), QRect(10, 10, 30, 20), QColor(200, 0, 0));
    auto* key = new ColorKey(window.get(), kKey);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Shown already masked.
    QCOMPARE(key->Visible(), QRegion(10, 10, 30, 20));
    // Compared once, without waiting: the mask must already be in place when the window is
    // exposed, or the key colour would show for a moment.
    QCOMPARE(window->windowHandle()->mask(), QRegion(10, 10, 30, 20));

    // A child changing colour or place changes the mask after its repaint.
    block->SetColor(kKey);
    // The repaint comes from the event loop, so the check is retried while events run. With the
    // only block painted in the key, nothing is left to show.
    QTRY_VERIFY(key->Visible().isEmpty());
    block->SetColor(Qt::white);
    // Colour and place both change before the event loop runs again. The comparison is exact, so
    // the old place at (10, 10) must be gone as well as the new one there.
    block->setGeometry(50, 20, 10, 10);
    QTRY_COMPARE(key->Visible(), QRegion(50, 20, 10, 10));
    // No retry here: once Visible() has changed, the window's mask must already agree with it.
    QCOMPARE(window->windowHandle()->mask(), QRegion(50, 20, 10, 10));

    // Text drawn on the key shows exactly where its pixels are not the key.
    auto* label = new ShadowLabel(QStringLiteral("X"), window.get());
    label->SetFontColor(Qt::yellow);
    label->SetShadowColor(Qt::black);
    label->setGeometry(70, 5, 40, 40);
    // A child added to a window that is already shown stays hidden until it is shown itself.
    label->show();
    // The block covers x 50 to 59 and the label starts at 70, so a right edge beyond 70 can only
    // come from the text. This waits for the label's first painting before the exact comparison
    // below.
    QTRY_VERIFY(key->Visible().boundingRect().left() >= 50 &&
                key->Visible().boundingRect().right() > 70);
    QImage shot(window->size(), QImage::Format_RGB32);
    // Draws the widgets once more into a separate image, so the expected region does not come from
    // the key's own result. The image has one pixel for each logical pixel, the unit Visible()
    // uses.
    window->render(&shot);
    QCOMPARE(key->Visible(), VisibleRegion(shot, kKey));
    // The key covers no part of the window where it is not exactly the key.
    QVERIFY(!key->Visible().contains(QPoint(0, 0)));
}

void DesktopTest::colorKeyAllKeyHidesEverything() {
    auto window = KeyedWindow(QSize(50, 20), kKey);
    auto* key = new ColorKey(window.get(), kKey);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(key->Visible().isEmpty());
    // An empty mask would mean "no mask"; the window's mask must cover nothing.
    const QRegion mask = window->windowHandle()->mask();
    QVERIFY(!mask.isEmpty());
    // Together with the check above, this asks for a mask that has some area, but all of it
    // outside the 50 x 20 window.
    QVERIFY(!mask.intersects(QRect(0, 0, 50, 20)));
}

void DesktopTest::colorKeyOffAndOpacity() {
    auto window = KeyedWindow(QSize(40, 40), kKey);
    Block(window.get(), QRect(0, 0, 10, 10), Qt::white);
    auto* key = new ColorKey(window.get(), kKey);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(key->Visible(), QRegion(0, 0, 10, 10));
    // The setters in this test act at once: each result is compared without running the event
    // loop.
    key->SetEnabled(false);
    // Switched off, the whole window counts as visible, while the mask is cleared instead of being
    // set to the full rectangle. Qt takes an empty mask as no mask.
    QCOMPARE(key->Visible(), QRegion(0, 0, 40, 40));
    QVERIFY(window->windowHandle()->mask().isEmpty());
    key->SetEnabled(true);
    QCOMPARE(window->windowHandle()->mask(), QRegion(0, 0, 10, 10));
    // The shape turns inside out: the white block becomes the hidden part and the (6, 6, 6)
    // background shows, 1600 - 100 = 1500 pixels.
    key->SetKeyColor(Qt::white);
    QCOMPARE(key->Visible(), QRegion(QRect(0, 0, 40, 40)) - QRegion(0, 0, 10, 10));

    // Opacity is counted from 0 to 255 here and from 0 to 1 by Qt, so 200 becomes about 0.784.
    key->SetOpacity(200);
    QCOMPARE(key->Opacity(), 200);
    QCOMPARE(window->windowOpacity(), 200 / 255.0);
    // Values out of range are held at the nearest end: 300 gives 255, and -5 below gives 0.
    key->SetOpacity(300);
    QCOMPARE(key->Opacity(), 255);
    key->SetOpacity(-5);
    QCOMPARE(key->Opacity(), 0);
}

void DesktopTest::systemColorKeyLeavesMaskAndQtOpacityAlone() {
    // Where the window system keys the colour itself (Windows' layered
    // windows), a mask would cut the window twice, and Qt's own opacity would
    // replace the system's key with an opacity alone.
    auto window = KeyedWindow(QSize(40, 40), kKey);
    Block(window.get(), QRect(0, 0, 10, 10), Qt::white);
    auto* key = new ColorKey(window.get(), kKey, ColorKey::SeeThrough::kSystem);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Goes through every setter that changes the mask or Qt's opacity in the mask mode, off and on
    // again included, so that the checks below cover each of them.
    key->SetOpacity(200);
    key->SetKeyColor(Qt::white);
    key->SetEnabled(false);
    key->SetEnabled(true);
    // The key still remembers the value it was given, although Qt's own opacity stays at 1.0.
    QCOMPARE(key->Opacity(), 200);
    QCOMPARE(window->windowOpacity(), 1.0);
    QVERIFY(window->windowHandle()->mask().isEmpty());
    // Looks through all the window's descendants by object name: in this mode no such helper
    // widget may be among them.
    QVERIFY(window->findChild<QWidget*>(QStringLiteral("ColorKeyShapeStep")) == nullptr);
    // What shows is still told on asking.
    key->Refresh();
    // The key was last set to white, so the white block is what is missing from the region.
    QCOMPARE(key->Visible(), QRegion(QRect(0, 0, 40, 40)) - QRegion(0, 0, 10, 10));
}

void DesktopTest::dragMovesWindowByHand() {
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(187, 62);
    window.move(100, 100);
    auto* panel = Block(&window, QRect(0, 0, 187, 62), Qt::black);
    auto* label = new ShadowLabel(QStringLiteral("12:00"), panel);
    label->setGeometry(10, 10, 50, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Read back after showing, since a window system need not put the window exactly where move()
    // asked.
    const QPoint start = window.frameGeometry().topLeft();

    WindowDragger dragger;
    // Panel and label are attached separately. The events below go to the label, yet it is the
    // top-level window that has to move, not the label inside it.
    dragger.Attach(panel);
    dragger.Attach(label);
    // No window manager to hand the move to here: the dragger moves by hand.
    const QPoint grab = label->mapToGlobal(QPoint(5, 5));
    SendMouse(label, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5), grab);
    // When the window system accepts the move, it places the window itself and these made-up
    // events no longer steer it, so there is nothing to compare.
    if (!dragger.IsMovingManually()) {
        QSKIP("the window system took the move");
    }
    // The local point stays at (5, 5) on purpose: the distance has to come from the global
    // position, because the widget travels along with the mouse.
    SendMouse(label, QEvent::MouseMove, Qt::LeftButton, QPoint(5, 5), grab + QPoint(30, 20));
    QCOMPARE(window.frameGeometry().topLeft(), start + QPoint(30, 20));
    // Measured from the point of the press, not from the last move: adding the two steps up would
    // give (23, 23) instead of (-7, 3).
    SendMouse(label, QEvent::MouseMove, Qt::LeftButton, QPoint(5, 5), grab + QPoint(-7, 3));
    QCOMPARE(window.frameGeometry().topLeft(), start + QPoint(-7, 3));
    // Released at the global point of the press. The window must stay at (-7, 3) and not follow
    // the release back to its start.
    SendMouse(label, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5), grab);
    QVERIFY(!dragger.IsMovingManually());
    // Moves after the release do nothing.
    SendMouse(label, QEvent::MouseMove, Qt::NoButton, QPoint(5, 5), grab + QPoint(90, 90));
    QCOMPARE(window.frameGeometry().topLeft(), start + QPoint(-7, 3));
}

void DesktopTest::dragIgnoresOtherButtons() {
    QWidget window;
    window.resize(100, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WindowDragger dragger;
    dragger.Attach(&window);
    const QPoint start = window.frameGeometry().topLeft();
    // The dragger has its default buttons here, and the right one is not among them. Had the press
    // counted, the move below would shift the window by (45, 45).
    SendMouse(&window, QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, 5),
              window.mapToGlobal(QPoint(5, 5)));
    QVERIFY(!dragger.IsMovingManually());
    SendMouse(&window, QEvent::MouseMove, Qt::RightButton, QPoint(5, 5),
              window.mapToGlobal(QPoint(50, 50)));
    QCOMPARE(window.frameGeometry().topLeft(), start);
    // The same right press now starts a move, which shows that the set of buttons decides, not the
    // kind of event.
    dragger.SetButtons(Qt::LeftButton | Qt::RightButton);
    SendMouse(&window, QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, 5),
              window.mapToGlobal(QPoint(5, 5)));
    QVERIFY(dragger.IsMovingManually());
}

void DesktopTest::dragNeverStartsAfterTheClickIsOver() {
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(100, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WindowDragger dragger;
    dragger.Attach(&window);
    bool held = false;
    // Replaces the dragger's way of asking whether a button is down. `held` is captured by
    // reference, so setting it later changes the answer without installing the source again.
    dragger.SetButtonHeldSource([&held](Qt::MouseButton) { return held; });
    const QPoint start = window.frameGeometry().topLeft();
    // The button came up before the press was handled: a click, no move.
    SendMouse(&window, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5),
              window.mapToGlobal(QPoint(5, 5)));
    QVERIFY(!dragger.IsMovingManually());
    // A drag started by the press would take the window (35, 25) away from its start.
    SendMouse(&window, QEvent::MouseMove, Qt::NoButton, QPoint(5, 5),
              window.mapToGlobal(QPoint(40, 30)));
    QCOMPARE(window.frameGeometry().topLeft(), start);
    // Ends the first click, so the next press is a new one and not a second press without a
    // release.
    SendMouse(&window, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5),
              window.mapToGlobal(QPoint(5, 5)));
    // Still held: the drag starts.
    held = true;
    SendMouse(&window, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5),
              window.mapToGlobal(QPoint(5, 5)));
    if (!dragger.IsMovingManually()) {
        QSKIP("the window system took the move");
    }
}

void DesktopTest::raiseTopmostKeepsPlaceAndWindow() {
    QWidget window(nullptr, Qt::FramelessWindowHint);
    QVERIFY(!IsTopmost(&window));
    // Done before the first show: changing the flags of a widget that is already shown hides it.
    PrepareTopmost(&window);
    QVERIFY(IsTopmost(&window));
    window.setGeometry(200, 150, 187, 62);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWindow* handle = window.windowHandle();
    // No window manager handles it, and it never takes the focus.
    QVERIFY(handle->flags().testFlag(Qt::BypassWindowManagerHint));
    QVERIFY(handle->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // The frameless flag was given at construction and must survive: the topmost flags are added
    // to the window's own, not put in their place.
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window.testAttribute(Qt::WA_ShowWithoutActivating));
    const WId id = window.winId();
    const QRect geometry = window.geometry();

    // QWidget::raise() sends the widget a ZOrderChange event, so counting these counts the raises.
    // The filter goes in after the window is shown, which keeps anything sent while showing out of
    // the count.
    EventCounter raises(QEvent::ZOrderChange, &window);
    window.installEventFilter(&raises);
    RaiseTopmost(&window);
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

// A raise puts a window above the others, so a clock raised while its menu is open would cover the
// menu. The count must stay at 0 for as long as any level of the menu is open.
void DesktopTest::raiseTopmostSparesAnOpenMenu() {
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
    QCOMPARE(raises.Count(), 0);
    // With the submenu closed, the menu itself is still open.
    submenu->close();
    RaiseTopmost(&window);
    QCOMPARE(raises.Count(), 0);
    menu.close();
    // Waits until Qt itself reports no open popup, since the next raise is expected to go through.
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    RaiseTopmost(&window);
    // Exactly one: the three calls made while a menu was open were dropped, not saved up for
    // later.
    QCOMPARE(raises.Count(), 1);
}

// The rows follow two steps: centre the window on the whole screen, halves rounded down, then push
// it into the available area. Where it does not fit, the left or top edge wins, so the beginning
// stays in sight.
void DesktopTest::startPosition_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    const QRect vga(0, 0, 640, 480);
    const QRect xga(0, 0, 1024, 768);
    // (1024 - 187) / 2 is 418.5, taken as 418, and (768 - 62) / 2 is 353.
    QTest::newRow("hourglow centred") << xga << xga << QSize(187, 62) << QPoint(418, 353);
    QTest::newRow("quizglow centred") << xga << xga << QSize(325, 50) << QPoint(349, 359);
    QTest::newRow("one long quiz line: left edge, not -534")
        << xga << xga << QSize(2092, 50) << QPoint(0, 359);
    QTest::newRow("990 characters on 640 x 480: left edge, not -5300")
        << vga << vga << QSize(11240, 50) << QPoint(0, 215);
    // Centring gives 1024 + (800 - 3000) / 2 = -76, which lies on the first screen. The limit is
    // this screen's own left edge, 1024, not 0.
    QTest::newRow("second screen to the right")
        << QRect(1024, 0, 800, 600) << QRect(1024, 0, 800, 600) << QSize(3000, 50)
        << QPoint(1024, 275);
    // The centre would be at y 25, above the work area that starts at 30. A height of 50 does not
    // fit into 40, so the top edge is kept and the bottom runs over.
    QTest::newRow("taller than a short work area: top edge")
        << QRect(0, 0, 640, 100) << QRect(0, 30, 640, 40) << QSize(325, 50) << QPoint(157, 30);
    // y is (480 - 50) / 2 = 215. Centring on the work area would give 195.
    QTest::newRow("centred on the whole screen, not on the work area")
        << vga << QRect(0, 0, 640, 440) << QSize(325, 50) << QPoint(157, 215);
    // Centred at y 215 the window would end at 265, past the work area's 240, so it moves up to
    // 240 - 50 = 190.
    QTest::newRow("centre inside a panel's band: moved up")
        << vga << QRect(0, 0, 640, 240) << QSize(325, 50) << QPoint(157, 190);
}

// StartPosition works on plain rectangles, so screens of any size and place can be tested whatever
// display the test runs on.
void DesktopTest::startPosition() {
    QFETCH(QRect, screen);
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QCOMPARE(StartPosition(screen, available, size), at);
}

// The rule behind the rows: a platform named by the user stands. Otherwise a session type of
// wayland or a Wayland socket, either one being enough, makes it ask whether an X display can be
// reached. If so, xcb is chosen, and if not, Qt decides. `probed` tells whether that question may
// be asked at all.
void DesktopTest::choosePlatform_data() {
    QTest::addColumn<QString>("qpa");  // "-": unset
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("chosen");  // "-": Qt's own choice
    QTest::addColumn<bool>("probed");
    QTest::newRow("Wayland session with Xwayland: X") << "-"
                                                      << "wayland"
                                                      << "wayland-0" << true << "xcb" << true;
    // The question is asked but the answer is no: forcing xcb without an X display would keep the
    // program from starting.
    QTest::newRow("Wayland session, no X display: native") << "-"
                                                           << "wayland"
                                                           << "wayland-0" << false << "-" << true;
    QTest::newRow("session type alone") << "-"
                                        << "wayland"
                                        << "-" << true << "xcb" << true;
    QTest::newRow("Wayland socket alone") << "-"
                                          << "-"
                                          << "wayland-1" << true << "xcb" << true;
    QTest::newRow("empty variables count as unset") << ""
                                                    << "wayland"
                                                    << "" << true << "xcb" << true;
    // The result is "-", not "wayland": the user's setting already holds, so there is nothing to
    // choose and no reason to ask for X.
    QTest::newRow("user's wayland wins") << "wayland"
                                         << "wayland"
                                         << "wayland-0" << true << "-" << false;
    QTest::newRow("user's xcb wins") << "xcb"
                                     << "wayland"
                                     << "wayland-0" << true << "-" << false;
    QTest::newRow("user's offscreen wins") << "offscreen"
                                           << "wayland"
                                           << "wayland-0" << true << "-" << false;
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

void DesktopTest::choosePlatform() {
    QFETCH(QString, qpa);
    QFETCH(QString, session);
    QFETCH(QString, wayland);
    QFETCH(bool, reachable);
    QFETCH(QString, chosen);
    QFETCH(bool, probed);
    // Turns the table's "-" into a variable that is not set. Other text is passed on as a value
    // that is set.
    auto value = [](const QString& text) {
        return text == "-" ? std::nullopt : std::optional<std::string>(text.toStdString());
    };
    // The members are filled by position and all take the same type, so the compiler would not
    // notice two of them swapped.
    const SessionEnvironment env{value(qpa), value(session), value(wayland)};
    int probes = 0;
    // The callback counts its calls as well as answering, because the number of questions is part
    // of what is tested.
    const std::optional<std::string> result = ChoosePlatform(env, [&] {
        ++probes;
        return reachable;
    });
    // No choice is turned back into "-", so one comparison covers both a named platform and none.
    QCOMPARE(QString::fromStdString(result.value_or("-")), chosen);
    // Connecting may start an X server on demand: only when it matters.
    QCOMPARE(probes, probed ? 1 : 0);
}

void DesktopTest::nativeWaylandNotice_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("notice");
    QTest::newRow("wayland") << "wayland" << true;
    // The platform name can carry a suffix, so comparing with "wayland" alone would miss this one.
    QTest::newRow("wayland-egl") << "wayland-egl" << true;
    QTest::newRow("xcb") << "xcb" << false;
    QTest::newRow("offscreen") << "offscreen" << false;
    QTest::newRow("windows") << "windows" << false;
}

void DesktopTest::nativeWaylandNotice() {
    QFETCH(QString, platform);
    QFETCH(bool, notice);
    // The program's name is passed in and has to come back as the prefix of the line checked
    // below.
    const std::optional<std::string> line = NativeWaylandNotice("hourglow", platform.toStdString());
    QCOMPARE(line.has_value(), notice);
    if (line) {
        QVERIFY(line->starts_with("hourglow: "));
        QVERIFY(line->find('\n') == std::string::npos);  // one line
        // Only these two words are required, so the rest of the sentence can be reworded freely.
        // QVERIFY2 prints the word that is missing.
        for (const char* what : {"place", "above"}) {
            QVERIFY2(line->find(what) != std::string::npos, what);
        }
    }
}

// Creates the QApplication that widgets need before any test runs. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
