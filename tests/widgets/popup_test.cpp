// Alarm popups: the slide, the time-out, clicks, following a changed screen
// and the picture. Where they stand is the core's cascade, tested there.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <vector>

#include "tests/qtry.h"
#include "widgets/drawing/fonts.h"
#include "widgets/drawing/wincolor.h"
#include "widgets/popups/notificationpopup.h"
#include "widgets/popups/popuplook.h"
#include "widgets/popups/popupslide.h"
#include "widgets/popups/popupstack.h"

using gameclock::ScreenAreas;
using gameclock::SlidesHorizontally;
using gameclock::TaskbarEdge;
using gameclock::drawing::ColorFromWin;
using gameclock::drawing::kGulim;
using gameclock::drawing::PixelFont;
using gameclock::drawing::RegisterFontSubstitutes;
using gameclock::popups::GradientRowColor;
using gameclock::popups::LayoutPopupText;
using gameclock::popups::NotificationPopup;
using gameclock::popups::PopupLook;
using gameclock::popups::PopupStack;
using gameclock::popups::PopupStyle;
using gameclock::popups::PopupTextLine;
using gameclock::popups::RenderPopupImage;
using gameclock::popups::SlideContentOffset;
using gameclock::popups::SlideRect;
using gameclock::popups::ToPixelRect;
using gameclock::popups::WrapPopupText;
namespace wincolor = gameclock::drawing::wincolor;

// The data tables below keep their cells as meta types, so addColumn<TaskbarEdge> and QFETCH rely
// on this line. The macro specialises a Qt template and has to stand outside any namespace.
Q_DECLARE_METATYPE(TaskbarEdge)

namespace {

const QRect kScreen(0, 0, 1920, 1080);

// Screens with the taskbar on each edge, 40 px thick.
ScreenAreas TaskbarAt(TaskbarEdge edge) {
    // kNone leaves this as it is, so the work area is then the whole screen.
    QRect available = kScreen;
    switch (edge) {
        case TaskbarEdge::kBottom:
            available = QRect(0, 0, 1920, 1040);
            break;
        case TaskbarEdge::kTop:
            available = QRect(0, 40, 1920, 1040);
            break;
        case TaskbarEdge::kLeft:
            available = QRect(40, 0, 1880, 1080);
            break;
        case TaskbarEdge::kRight:
            available = QRect(0, 0, 1880, 1080);
            break;
        case TaskbarEdge::kNone:
            break;
    }
    return {ToPixelRect(kScreen), ToPixelRect(available)};
}

// A screen with no taskbar: work area and screen are the same rectangle, so popups are measured
// from the screen's own edges.
ScreenAreas Bare(int width, int height) {
    const QRect screen(0, 0, width, height);
    return {ToPixelRect(screen), ToPixelRect(screen)};
}

// The clocks' popup, in the tests' own copy: 195 x 110 px, 16 px from the
// side and 2 px from the taskbar, 2 px apart; 9 px every 25 ms, 15 s fully
// shown; light blue fading to white, black Gulim text centred.
PopupStyle TestStyle() {
    PopupStyle style;
    style.layout = {{195, 110}, 16, 2, 2};
    // From a depth of 1, a slide of 110 px takes 13 steps (1 + 12 * 9 = 109 is still short) and a
    // sideways one of 195 px takes 22. At 25 ms a step that is about a third and about half a
    // second, which the waits in the tests have to allow for.
    style.timing = {9, std::chrono::milliseconds(25), std::chrono::milliseconds(15000)};
    style.look.size = QSize(195, 110);
    style.look.gradient_top = QColor(153, 204, 255);
    style.look.gradient_bottom = QColor(255, 255, 255);
    style.look.font = PixelFont(kGulim, 12);
    style.look.font_color = QColor(0, 0, 0);
    style.look.title_font = PixelFont(kGulim, 13, true);
    style.look.title_font_color = QColor(0, 0, 0);
    style.look.text_alignment = Qt::AlignHCenter;
    return style;
}

// The same style with its top colour changed.
PopupStyle TestStyle(const QColor& top) {
    // Changes a fresh copy, so tests with different colours share nothing.
    PopupStyle style = TestStyle();
    style.look.gradient_top = top;
    return style;
}

QColor PixelAt(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

}  // namespace

// QtTest runs each private slot as a test. A slot whose name ends in _data fills the table for its
// namesake, which then runs once per row with QFETCH reading the columns by name, so names and
// types must match on both sides.
class PopupTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest calls this once before the other slots, so the substitutes are in place before a
    // style is built or text is measured.
    void initTestCase() { RegisterFontSubstitutes(); }

    void slideRect_data();
    void slideRect();

    void popupStartsOneDeepAndGrowsToFull_data();
    void popupStartsOneDeepAndGrowsToFull();
    void popupClosesAfterTimeOut();
    void popupStaysItsWholeTimeOut();
    void clickCloses_data();
    void clickCloses();
    void stackKeepsEachPopupsStyle();
    void stackFreesCascadeWhenPopupsClose();
    void stackStandsBeyondTheOtherProgramsPopups();
    void stackPopupsFollowTheScreen();
    void movedPopupKeepsItsSlide_data();
    void movedPopupKeepsItsSlide();
    void popupManner();

    void gradientRows_data();
    void gradientRows();
    void pictureGradientAndBevel();
    void pictureAtDeviceRatio_data();
    void pictureAtDeviceRatio();
    void textWrapAndCarriageReturns();
    void textBlockCentred();
    void titleCutAtTheRight();
};

// Expected values at a depth of 1 for the full rectangle (100, 200, 195, 110), whose last row is y
// = 309 and whose last column is x = 294.
void PopupTest::slideRect_data() {
    QTest::addColumn<TaskbarEdge>("edge");
    QTest::addColumn<QRect>("first");
    QTest::addColumn<QPoint>("content_offset");
    QTest::newRow("bottom: bottom edge stays")
        << TaskbarEdge::kBottom << QRect(100, 309, 195, 1) << QPoint(0, 0);
    QTest::newRow("none: as bottom")
        << TaskbarEdge::kNone << QRect(100, 309, 195, 1) << QPoint(0, 0);
    // The window stays at the top edge and the picture is pushed up by 1 - 110 = -109, so its
    // lowest row shows first. The left edge does the same sideways with 1 - 195 = -194.
    QTest::newRow("top: top edge stays")
        << TaskbarEdge::kTop << QRect(100, 200, 195, 1) << QPoint(0, -109);
    QTest::newRow("left: left edge stays")
        << TaskbarEdge::kLeft << QRect(100, 200, 1, 110) << QPoint(-194, 0);
    QTest::newRow("right: right edge stays")
        << TaskbarEdge::kRight << QRect(294, 200, 1, 110) << QPoint(0, 0);
}

void PopupTest::slideRect() {
    QFETCH(TaskbarEdge, edge);
    QFETCH(QRect, first);
    QFETCH(QPoint, content_offset);
    const QRect full(100, 200, 195, 110);
    QCOMPARE(SlideRect(full, edge, 1), first);
    QCOMPARE(SlideContentOffset(full.size(), edge, 1), content_offset);
    // Depth is counted along the slide: 195 for the left and right edges, 110 for the others. At
    // that depth the window must be the full rectangle and the picture unshifted.
    const int depth = SlidesHorizontally(edge) ? full.width() : full.height();
    QCOMPARE(SlideRect(full, edge, depth), full);
    QCOMPARE(SlideContentOffset(full.size(), edge, depth), QPoint(0, 0));
}

void PopupTest::popupStartsOneDeepAndGrowsToFull_data() {
    QTest::addColumn<TaskbarEdge>("edge");
    QTest::newRow("bottom") << TaskbarEdge::kBottom;
    QTest::newRow("top") << TaskbarEdge::kTop;
    QTest::newRow("left") << TaskbarEdge::kLeft;
    QTest::newRow("right") << TaskbarEdge::kRight;
}

void PopupTest::popupStartsOneDeepAndGrowsToFull() {
    QFETCH(TaskbarEdge, edge);
    const QRect full(300, 200, 195, 110);
    gameclock::PopupTiming timing = TestStyle().timing;
    // Long enough that the popup cannot begin to shrink while the test is looking at it.
    timing.time_out = std::chrono::minutes(1);
    // Held by a plain pointer and deleted at the end: a popup deletes itself after closing, and
    // this one is not given the time to close.
    auto* popup = new NotificationPopup(TestStyle().look, timing, full, edge);
    popup->Start();
    // Nothing has run the event loop since Start(), so no timer can have moved the slide on and
    // the depth is exactly 1.
    QCOMPARE(popup->CurrentPhase(), NotificationPopup::Phase::kGrowing);
    QCOMPARE(popup->Depth(), 1);
    QCOMPARE(popup->geometry(), SlideRect(full, edge, 1));
    QVERIFY(popup->isVisible());
    // QTRY_COMPARE runs the event loop while it waits; that is what lets the popup's timers fire.
    QTRY_COMPARE(popup->CurrentPhase(), NotificationPopup::Phase::kShown);
    QCOMPARE(popup->geometry(), full);
    // Fully shown it stays, well short of its time-out.
    QTest::qWait(100);
    QCOMPARE(popup->CurrentPhase(), NotificationPopup::Phase::kShown);
    QCOMPARE(popup->geometry(), full);
    delete popup;
}

void PopupTest::popupClosesAfterTimeOut() {
    const QRect full(300, 200, 195, 110);
    gameclock::PopupTiming timing = TestStyle().timing;
    timing.time_out = std::chrono::milliseconds(60);
    // QPointer becomes null when the popup deletes itself. The probe tests it before each use, and
    // the last check waits for it.
    QPointer<NotificationPopup> popup =
        new NotificationPopup(TestStyle().look, timing, full, TaskbarEdge::kBottom);
    QSignalSpy closed(popup.data(), &NotificationPopup::Closed);
    QList<NotificationPopup::Phase> phases;
    QList<int> shrinking_depths;
    QTimer probe;
    // Samples the popup from outside while it lives. A phase is noted when it differs from the
    // last one noted, so the list holds the phases in order without repeats.
    connect(&probe, &QTimer::timeout, [&] {
        if (popup && (phases.isEmpty() || phases.last() != popup->CurrentPhase())) {
            phases.append(popup->CurrentPhase());
        }
        if (popup && popup->CurrentPhase() == NotificationPopup::Phase::kShrinking) {
            // With the taskbar at the bottom the slide is vertical, so the window's height is its
            // depth.
            shrinking_depths.append(popup->geometry().height());
            // Shrinking keeps the bottom edge where it was.
            QCOMPARE(popup->geometry().bottom(), full.bottom());
        }
    });
    // Every 5 ms gives several samples per 25 ms step and about a dozen in the 60 ms stay. It
    // starts before the popup so that the growing is sampled too.
    probe.start(5);
    popup->Start();
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 5000);
    QVERIFY(phases.contains(NotificationPopup::Phase::kShown));
    QVERIFY(phases.contains(NotificationPopup::Phase::kShrinking));
    QVERIFY(!shrinking_depths.isEmpty());
    // Shows that the window really lost height in the shrinking phase and did not just vanish at
    // full size.
    QVERIFY(shrinking_depths.last() < 110);
    // Sorted when read backwards means the depth never rose while shrinking. Equal neighbours are
    // allowed, as several samples fall within one step.
    QVERIFY(std::is_sorted(shrinking_depths.rbegin(), shrinking_depths.rend()));
    // It deletes itself once closed.
    QTRY_VERIFY(popup.isNull());
}

void PopupTest::popupStaysItsWholeTimeOut() {
    // The real 15 s. Qt's coarse timers move a wake-up by up to 5 % to a round
    // moment of the monotonic clock: a 15 s stay started 400 ms into a second
    // ends 400 ms early. A popup 1 px deep is fully shown at once, so its stay
    // starts at that moment. A probe every millisecond brackets each change of
    // phase between its last reading before and its first after: a busy
    // machine that holds back the event loop widens the brackets instead of
    // failing the test.
    const gameclock::PopupTiming timing = TestStyle().timing;
    QCOMPARE(timing.time_out, std::chrono::milliseconds(15000));
    // Height 1 makes the starting depth the full depth, so Start() goes straight to kShown and no
    // growing time blurs the measurement.
    QPointer<NotificationPopup> popup = new NotificationPopup(
        TestStyle().look, timing, QRect(300, 200, 195, 1), TaskbarEdge::kBottom);
    using std::chrono::steady_clock;
    // Milliseconds into the current second of the monotonic clock, the clock whose round moments
    // the coarse timers aim at.
    auto millisecond = [] {
        const auto since = steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000;
    };
    // The window from 400 to 450 ms comes round once a second, so 3 s gives it several chances.
    // Starting there puts the nearest whole second about 400 ms before the due time, where a
    // coarse timer would show its error.
    QTRY_VERIFY_WITH_TIMEOUT(millisecond() >= 400 && millisecond() < 450, 3000);

    QElapsedTimer clock;
    clock.start();
    popup->Start();
    // The stay began somewhere between 0 and this reading, as Start() ran in between.
    const qint64 shown = clock.elapsed();
    QCOMPARE(popup->CurrentPhase(), NotificationPopup::Phase::kShown);
    qint64 last_shown = shown;
    qint64 first_after = -1;
    QTimer probe;
    // The probe has to be precise itself, or its own rounding would widen the brackets.
    probe.setTimerType(Qt::PreciseTimer);
    connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        // A popup that has already deleted itself counts as no longer shown, so the change is
        // caught even if the shrinking fell between two readings.
        if (popup && popup->CurrentPhase() == NotificationPopup::Phase::kShown) {
            last_shown = now;
        } else if (first_after < 0) {
            first_after = now;
            probe.stop();
        }
    });
    probe.start(1);
    QTRY_VERIFY_WITH_TIMEOUT(first_after >= 0, 25000);
    qInfo("fully shown for %lld to %lld ms", static_cast<long long>(last_shown - shown),
          static_cast<long long>(first_after));
    // first_after counts from before Start() to after the change, so it is the longest the stay
    // can have been. If even that is below 15000, the popup left early.
    QVERIFY2(first_after >= 15000, "gone before its time-out");
    // This difference is the shortest the stay can have been. With readings at 14990 and 15300 ms
    // around the change, both checks pass, because the true end may lie anywhere between them.
    QVERIFY2(last_shown - shown <= 15050, "still shown 50 ms after its time-out");
    delete popup.data();  // gone already unless the test failed
}

void PopupTest::clickCloses_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("closes");
    QTest::newRow("left") << Qt::LeftButton << true;
    QTest::newRow("right") << Qt::RightButton << true;
    QTest::newRow("middle does nothing") << Qt::MiddleButton << false;
}

void PopupTest::clickCloses() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, closes);
    PopupStack stack;
    // The stack asks this function for the screen instead of reading the real desktop, so
    // positions do not depend on the machine.
    stack.SetScreenAreas([] { return TaskbarAt(TaskbarEdge::kBottom); });
    PopupStyle style = TestStyle();
    style.timing.time_out = std::chrono::minutes(1);
    QVERIFY(stack.Show(QString(), QString(), style));
    // value(0) gives a null pointer for an empty list, which the next line turns into a plain test
    // failure.
    NotificationPopup* popup = stack.OpenPopups().value(0);
    QVERIFY(popup != nullptr);
    QTRY_COMPARE(popup->CurrentPhase(), NotificationPopup::Phase::kShown);
    QSignalSpy closed(popup, &NotificationPopup::Closed);
    // The middle of the 195 x 110 popup, in its own coordinates.
    QTest::mouseClick(popup, button, {}, QPoint(97, 55));
    // Checked with no wait after the click: a left or right click closes the popup at once,
    // without sliding back, and the stack has dropped it by the time mouseClick returns.
    QCOMPARE(closed.count(), closes ? 1 : 0);
    QCOMPARE(stack.OpenCount(), closes ? 0 : 1);
    QCOMPARE(stack.OpenPopups().size(), closes ? 0 : 1);
}

void PopupTest::stackKeepsEachPopupsStyle() {
    PopupStack stack;
    stack.SetScreenAreas([] { return TaskbarAt(TaskbarEdge::kBottom); });
    PopupStyle style = TestStyle(ColorFromWin(10092441));
    style.timing.time_out = std::chrono::minutes(1);
    QVERIFY(stack.Show(QStringLiteral("first "), QString(), style));
    // Changes the caller's style after the first popup was made from it. The first must keep its
    // green, so a popup may not refer back to this object. 7326463 is 0x6FCAFF with red in the
    // lowest byte, hence 255, 202, 111 below.
    style.look.gradient_top = ColorFromWin(7326463);
    QVERIFY(stack.Show(QStringLiteral("first "), QString(), style));
    const QList<NotificationPopup*> open = stack.OpenPopups();
    QCOMPARE(open.size(), 2);
    // (2, 2) is the first pixel inside the 2 px bevel, in the gradient's top row, so it has the
    // pure top colour.
    QCOMPARE(PixelAt(open[0]->Picture(), 2, 2), QColor(153, 255, 153));
    QCOMPARE(PixelAt(open[1]->Picture(), 2, 2), QColor(255, 202, 111));
    // Left is 1920 - 16 - 195 = 1709 and top is 1040 - 2 - 110 = 928.
    QCOMPARE(open[0]->FullRect(), QRect(1709, 928, 195, 110));
    // One place up the cascade: 928 - 110 - 2 = 816.
    QCOMPARE(open[1]->FullRect(), QRect(1709, 816, 195, 110));
}

void PopupTest::stackFreesCascadeWhenPopupsClose() {
    PopupStack stack;
    stack.SetScreenAreas([] { return TaskbarAt(TaskbarEdge::kRight); });
    PopupStyle style = TestStyle();
    style.timing.time_out = std::chrono::milliseconds(10);
    // Steps of 60 px cover the 195 px sideways slide in four, so both popups come and go quickly.
    style.timing.scroll_speed = 60;
    QVERIFY(stack.Show(QString(), QString(), style));
    QVERIFY(stack.Show(QString(), QString(), style));
    QCOMPARE(stack.OpenCount(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(stack.OpenCount(), 0, 5000);
    QVERIFY(stack.Show(QString(), QString(), style));
    // The corner again: 1880 - 16 - 195 = 1669 and 1080 - 2 - 110 = 968. Were a closed popup still
    // holding its place, this one would stand at least 112 px higher.
    QCOMPARE(stack.OpenPopups().value(0)->FullRect().topLeft(), QPoint(1669, 968));

    // No screen at all: nothing shows and nothing is counted.
    PopupStack headless;
    // The return type is spelled out because an empty optional is how the function reports that
    // there is no screen.
    headless.SetScreenAreas([] { return std::optional<ScreenAreas>(); });
    QVERIFY(!headless.Show(QString(), QString(), style));
    QCOMPARE(headless.OpenCount(), 0);
}

void PopupTest::stackStandsBeyondTheOtherProgramsPopups() {
    // The other clock program has one popup open at the corner, then a
    // column up to the top of the work area.
    std::vector<gameclock::PixelRect> theirs = {{1709, 928, 195, 110}};
    PopupStack stack;
    stack.SetScreenAreas([] { return TaskbarAt(TaskbarEdge::kBottom); });
    // Captures by reference, so the rectangles added further down are visible to later calls.
    stack.SetForeignPopups([&theirs] { return theirs; });
    PopupStyle style = TestStyle();
    style.timing.time_out = std::chrono::minutes(1);
    QVERIFY(stack.Show(QString(), QString(), style));
    // The corner at 928 is taken by the other program, so the stack's first popup goes to the next
    // place, 816.
    QCOMPARE(stack.OpenPopups().value(0)->FullRect(), QRect(1709, 816, 195, 110));

    PopupStack second;
    second.SetScreenAreas([] { return TaskbarAt(TaskbarEdge::kBottom); });
    // Fills the places 928, 816 and so on down to 32. The next would be at -80, above the work
    // area, so nothing is left for Show. The corner is now in the list twice, which must make no
    // difference.
    for (int y = 928; y >= 0; y -= 112) {
        theirs.push_back({1709, y, 195, 110});
    }
    second.SetForeignPopups([&theirs] { return theirs; });
    QVERIFY(!second.Show(QString(), QString(), style));
    QCOMPARE(second.OpenCount(), 0);
}

void PopupTest::stackPopupsFollowTheScreen() {
    // The screen of the issue: 1024 x 768 shrunk to 640 x 480 with popups
    // open, then grown to 1600 x 1200.
    ScreenAreas screen = Bare(1024, 768);
    PopupStack stack;
    // By reference: assigning to screen below is how the test changes the resolution.
    stack.SetScreenAreas([&screen] { return screen; });
    PopupStyle style = TestStyle();
    style.timing.time_out = std::chrono::minutes(1);
    for (int i = 0; i < 5; ++i) {
        QVERIFY(stack.Show(QString(), QString(), style));
    }
    QList<NotificationPopup*> open = stack.OpenPopups();
    QCOMPARE(open.size(), 5);
    // Waits for the slides to end, so that each window's geometry can be compared with its full
    // place from here on.
    QTRY_VERIFY(std::all_of(open.begin(), open.end(), [](NotificationPopup* p) {
        return p->CurrentPhase() == NotificationPopup::Phase::kShown;
    }));
    // 1024 - 16 - 195 = 813 and 768 - 2 - 110 = 656.
    QCOMPARE(open[0]->geometry(), QRect(813, 656, 195, 110));

    screen = Bare(640, 480);
    stack.FollowScreen();
    // Four fit at their places in the cascade; the fifth (offset 448) closes.
    QTRY_COMPARE(stack.OpenPopups().size(), 4);
    QCOMPARE(stack.OpenCount(), 4);
    // Read again because the fifth popup has closed and its old pointer must not be used.
    open = stack.OpenPopups();
    // The lowest is 480 - 2 - 110 = 368 and each further one is 112 px higher. A fifth would stand
    // at 368 - 448 = -80, off the screen. The left side is 640 - 16 - 195 = 429.
    const int tops[] = {368, 256, 144, 32};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(open[i]->FullRect(), QRect(429, tops[i], 195, 110));
        QCOMPARE(open[i]->geometry(), open[i]->FullRect());  // fully shown, moved whole
    }
    // No room is left above them.
    QVERIFY(!stack.Show(QString(), QString(), style));

    // Grown: back at the corner, and the next one stacks right above them
    // instead of standing mid-screen.
    screen = Bare(1600, 1200);
    QVERIFY(stack.Show(QString(), QString(), style));  // follows by itself before placing
    open = stack.OpenPopups();
    QCOMPARE(open.size(), 5);
    // 1600 - 16 - 195 = 1389 and 1200 - 2 - 110 = 1088. The new popup comes last in the list, four
    // places up.
    QCOMPARE(open[0]->FullRect(), QRect(1389, 1088, 195, 110));
    QCOMPARE(open[4]->FullRect(), QRect(1389, 1088 - 4 * 112, 195, 110));
}

// The rows cover a turn from one vertical edge of travel to the other, and turns between vertical
// and sideways in both directions, where the full depth changes between 110 and 195.
void PopupTest::movedPopupKeepsItsSlide_data() {
    QTest::addColumn<TaskbarEdge>("from");
    QTest::addColumn<TaskbarEdge>("to");
    QTest::newRow("bottom to top") << TaskbarEdge::kBottom << TaskbarEdge::kTop;
    QTest::newRow("bottom to left: slides sideways now")
        << TaskbarEdge::kBottom << TaskbarEdge::kLeft;
    QTest::newRow("right to bottom") << TaskbarEdge::kRight << TaskbarEdge::kBottom;
}

void PopupTest::movedPopupKeepsItsSlide() {
    QFETCH(TaskbarEdge, from);
    QFETCH(TaskbarEdge, to);
    // Moved while growing: it goes on growing from its new edge and ends at
    // its new full place.
    gameclock::PopupTiming timing = TestStyle().timing;
    timing.time_out = std::chrono::minutes(1);
    // Slower than the usual 25 ms, so the popup is still growing when the test gets to move it.
    timing.scroll_interval = std::chrono::milliseconds(40);
    auto* popup = new NotificationPopup(TestStyle().look, timing, QRect(300, 200, 195, 110), from);
    popup->Start();
    // 19 is 1 + 2 * 9: two steps have been made, so the slide is truly under way.
    QTRY_VERIFY(popup->Depth() >= 19);
    QCOMPARE(popup->CurrentPhase(), NotificationPopup::Phase::kGrowing);
    const QRect full(600, 400, 195, 110);
    popup->MoveTo(full, to);
    QCOMPARE(popup->FullRect(), full);
    // No events run between MoveTo and this line, so the depth read here is the one the window was
    // placed with.
    QCOMPARE(popup->geometry(), SlideRect(full, to, popup->Depth()));
    // The popup must still be short of full depth in the new direction, otherwise the wait below
    // would not show that it goes on growing.
    QVERIFY(popup->Depth() < (SlidesHorizontally(to) ? 195 : 110));
    QTRY_COMPARE(popup->CurrentPhase(), NotificationPopup::Phase::kShown);
    QCOMPARE(popup->geometry(), full);
    delete popup;
}

void PopupTest::popupManner() {
    // A local object, although popups delete themselves after closing: this test never runs the
    // event loop, so the 15 s time-out cannot fire before the popup goes out of scope.
    NotificationPopup popup(TestStyle().look, TestStyle().timing, QRect(0, 0, 195, 110),
                            TaskbarEdge::kBottom);
    const Qt::WindowFlags flags = popup.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QCOMPARE(popup.windowType(), Qt::Tool);  // no taskbar button
    // Left where it is put, stacked and never focused by an X11 window manager.
    QVERIFY(flags.testFlag(Qt::X11BypassWindowManagerHint));
    QVERIFY(popup.testAttribute(Qt::WA_X11NetWmWindowTypeNotification));
    QVERIFY(popup.testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(popup.focusPolicy(), Qt::NoFocus);
    popup.Start();
    QVERIFY(!popup.isActiveWindow());
}

// Each channel runs from the top colour at row 0 to white at row rows - 1, in proportion to row /
// (rows - 1).
void PopupTest::gradientRows_data() {
    QTest::addColumn<QColor>("top");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QColor>("expected");
    const QColor blue(153, 204, 255);
    QTest::newRow("first row") << blue << 0 << 106 << blue;
    QTest::newRow("last row") << blue << 105 << 106 << QColor(255, 255, 255);
    // 153 + 102 * 53 / 105 = 204.49; 204 + 51 * 53 / 105 = 229.74.
    QTest::newRow("middle row rounds each channel") << blue << 53 << 106 << QColor(204, 230, 255);
    // 255 * 1 / 2 = 127.5 has to become 128; cutting off the fraction would give 127.
    QTest::newRow("half rounds up") << QColor(0, 0, 0) << 1 << 3 << QColor(128, 128, 128);
    // With a single row, rows - 1 is zero. The answer has to be the top colour, without a division
    // by zero.
    QTest::newRow("one row") << blue << 0 << 1 << blue;
}

void PopupTest::gradientRows() {
    QFETCH(QColor, top);
    QFETCH(int, row);
    QFETCH(int, rows);
    QFETCH(QColor, expected);
    QCOMPARE(GradientRowColor(top, QColor(255, 255, 255), row, rows), expected);
}

void PopupTest::pictureGradientAndBevel() {
    // The style sets no title or text, so no ink covers the pixels compared below.
    PopupLook look = TestStyle(ColorFromWin(7326463)).look;
    const QImage image = RenderPopupImage(look);
    QCOMPARE(image.size(), QSize(195, 110));
    // The gradient fills the inside of the bevel, rows 2 to 107.
    for (int x : {2, 97, 192}) {
        QCOMPARE(PixelAt(image, x, 2), QColor(255, 202, 111));
        QCOMPARE(PixelAt(image, x, 107), QColor(255, 255, 255));
    }
    // 106 rows are left of the 110 once 2 px of bevel are taken off above and below; gradient row
    // 0 is picture row 2.
    for (int row = 0; row < 106; ++row) {
        QCOMPARE(PixelAt(image, 190, 2 + row),
                 GradientRowColor(QColor(255, 202, 111), Qt::white, row, 106));
    }
    // Sunken: dark above and left, light below and right.
    QCOMPARE(PixelAt(image, 50, 0), ColorFromWin(wincolor::kBtnShadow));
    QCOMPARE(PixelAt(image, 0, 50), ColorFromWin(wincolor::kBtnShadow));
    // The bevel is two rings of 1 px, each with its own pair of colours: row 1 belongs to the
    // inner ring, as does row 108 at the bottom.
    QCOMPARE(PixelAt(image, 50, 1), ColorFromWin(wincolor::kDarkShadow3D));
    QCOMPARE(PixelAt(image, 50, 109), ColorFromWin(wincolor::kBtnHighlight));
    QCOMPARE(PixelAt(image, 194, 50), ColorFromWin(wincolor::kBtnHighlight));
    QCOMPARE(PixelAt(image, 50, 108), ColorFromWin(wincolor::kLight3D));
}

void PopupTest::pictureAtDeviceRatio_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");
    // 195 * 1.25 = 243.75 becomes 244 and 110 * 1.25 = 137.5 becomes 138. Cutting off the
    // fractions would leave the picture a device pixel short on each side.
    QTest::newRow("1.25: sides rounded as Qt sizes the window") << 1.25 << QSize(244, 138);
    QTest::newRow("1.5") << 1.5 << QSize(293, 165);
    QTest::newRow("2") << 2.0 << QSize(390, 220);
}

void PopupTest::pictureAtDeviceRatio() {
    QFETCH(qreal, ratio);
    QFETCH(QSize, pixels);
    PopupLook look = TestStyle(ColorFromWin(10092441)).look;
    look.title = QStringLiteral("천하표행 ");
    look.text = QStringLiteral("천하표행 가즈아~\r서두르세요");
    const QImage image = RenderPopupImage(look, ratio);
    QCOMPARE(image.size(), pixels);
    QCOMPARE(image.devicePixelRatio(), ratio);
    // Rounding is needed here: 244 / 1.25 is 195.2 and 138 / 1.25 is 110.4.
    QCOMPARE(image.deviceIndependentSize().toSize(), QSize(195, 110));
    // The bevel and the gradient in the same colours as at ratio 1, at the
    // same places in px (the device pixel under the middle of each).
    const auto at = [&](int x, int y) {
        // Adding half a pixel aims at the middle, away from the rounded borders. At 1.25, column
        // 194 gives 194.5 * 1.25 = 243.125, so 243, the last of the 244 columns.
        return PixelAt(image, static_cast<int>((x + 0.5) * ratio),
                       static_cast<int>((y + 0.5) * ratio));
    };
    QCOMPARE(at(50, 0), ColorFromWin(wincolor::kBtnShadow));
    QCOMPARE(at(2, 2), QColor(153, 255, 153));
    QCOMPARE(at(97, 107), QColor(255, 255, 255));
    QCOMPARE(at(194, 50), ColorFromWin(wincolor::kBtnHighlight));
    // The text is drawn at the device's resolution, not drawn at ratio 1 and
    // enlarged: at ratio 2 an enlarged picture has every 2 x 2 block of one
    // colour, a crisp one has edges inside the blocks.
    if (ratio == 2.0) {
        int mixed = 0;
        // Steps from block to block; the + 1 in the conditions keeps the reads of the right and
        // lower neighbours inside the picture.
        for (int y = 0; y + 1 < image.height(); y += 2) {
            for (int x = 0; x + 1 < image.width(); x += 2) {
                const QRgb p = image.pixel(x, y);
                if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
                    image.pixel(x + 1, y + 1) != p) {
                    ++mixed;
                }
            }
        }
        QVERIFY2(mixed > 100, qPrintable(QString::number(mixed)));
    }
}

void PopupTest::textWrapAndCarriageReturns() {
    PopupLook look = TestStyle().look;
    // A carriage return ends a line, two in a row leave an empty line between, and empty text
    // still gives one empty line instead of an empty list.
    QCOMPARE(WrapPopupText(QStringLiteral("one\rtwo"), look.font, 176),
             (QStringList{"one", "two"}));
    QCOMPARE(WrapPopupText(QStringLiteral("one\r\rtwo"), look.font, 176),
             (QStringList{"one", "", "two"}));
    QCOMPARE(WrapPopupText(QString(), look.font, 176), QStringList{QString()});
    const QString long_text =
        QStringLiteral("필드 보스 출현 시간이 다가옵니다 모두 모여 주세요 지금");
    const QStringList lines = WrapPopupText(long_text, look.font, 176);
    QVERIFY(lines.size() > 1);
    const QFontMetrics metrics(look.font);
    for (const QString& line : lines) {
        // Measured with the same font as the wrapping, so no line may be wider than the 176 px
        // asked for.
        QVERIFY2(metrics.horizontalAdvance(line) <= 176, qPrintable(line));
        QVERIFY(!line.endsWith(QLatin1Char(' ')));
    }
    // Joining with single spaces must give the text back: each break replaces exactly one space
    // and no word is split or lost. A break inside a word would show up here as an extra space.
    QCOMPARE(lines.join(QLatin1Char(' ')), long_text);
}

void PopupTest::textBlockCentred() {
    PopupLook look = TestStyle().look;
    // The double carriage return makes the middle one of three lines empty.
    look.text = QStringLiteral("짧은 줄\r\r조금 더 긴 두 번째 줄");
    const QList<PopupTextLine> lines = LayoutPopupText(look);
    QCOMPARE(lines.size(), 3);
    const int line_height = QFontMetrics(look.font).height();
    const int block = 3 * line_height;
    // With a line height of 12, for example, the block is 36 px high, its top is (110 - 36) / 2 =
    // 37 and it ends at 73. QRect's bottom() is the last row inside, hence the + 1 on the next
    // line.
    QCOMPARE(lines.first().rect.top(), (110 - block) / 2);
    QCOMPARE(lines.last().rect.bottom() + 1, (110 - block) / 2 + block);
    for (const PopupTextLine& line : lines) {
        // Compares the space left of the line with the space right of it. An odd remainder cannot
        // be halved, so they may differ by 1 px.
        QVERIFY(qAbs(line.rect.left() - (195 - 1 - line.rect.right())) <= 1);
        // Holds for the empty line too: it keeps a full line's height, or the lines after it would
        // move up.
        QCOMPARE(line.rect.height(), line_height);
    }
    QVERIFY(lines[1].text.isEmpty());

    // Too tall for the popup: still centred, cut at both ends.
    look.text = QStringLiteral("1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\r12");
    const QList<PopupTextLine> tall = LayoutPopupText(look);
    QVERIFY(tall.first().rect.top() < 0);
    // Centred means that as much sticks out above as below. Twelve lines of 12 px make 144, from
    // -17 to 126, and -17 + 126 + 1 is 110 again.
    QVERIFY(qAbs(tall.first().rect.top() + tall.last().rect.bottom() + 1 - 110) <= 1);

    // The picture shows ink only inside the bevel.
    const QImage image = RenderPopupImage(look);
    QCOMPARE(PixelAt(image, 100, 0), ColorFromWin(wincolor::kBtnShadow));
    QCOMPARE(PixelAt(image, 100, 109), ColorFromWin(wincolor::kBtnHighlight));
}

void PopupTest::titleCutAtTheRight() {
    // White at the top as well as the bottom makes the whole background white, so the red title
    // stands out from it.
    PopupLook look = TestStyle(Qt::white).look;
    look.title_font_color = QColor(255, 0, 0);
    look.title = QString(60, QChar(0x2588));  // full blocks, far wider than the popup
    const QImage image = RenderPopupImage(look);
    // White fails the green test and full red passes both. Softened edge pixels that are still
    // mostly white are left out, so the ink is measured by its strong pixels.
    auto is_title = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 200 && c.green() < 100;
    };
    // Ink starts 8 px from the left and the top, on one line, and stops at the
    // bevel: the bevel keeps its colours.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (is_title(x, y)) {
                // Uniting with an empty QRect gives the other one, so the first title pixel starts
                // the box and the later ones widen it.
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.left() >= 8 && ink.top() >= 8, qPrintable(QString::number(ink.left())));
    // 192 is the last column inside the bevel. Equality shows both that the title reaches the
    // bevel and that it is cut there.
    QCOMPARE(ink.right(), 192);
    // A title wrapped onto a second line would reach below this limit.
    QVERIFY(ink.bottom() < 8 + QFontMetrics(look.title_font).height());
    // Row 12 lies in the title's line, where ink running over the bevel would change these two
    // columns.
    QCOMPARE(PixelAt(image, 193, 12), ColorFromWin(wincolor::kLight3D));
    QCOMPARE(PixelAt(image, 194, 12), ColorFromWin(wincolor::kBtnHighlight));
}

// The class with Q_OBJECT is declared in this .cpp, so the moc output is included here, after the
// class it refers to.
QTEST_MAIN(PopupTest)
#include "popup_test.moc"
