// Alarm popups: placement and cascade for every taskbar edge, the slide, the
// time-out, clicks and the picture.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <chrono>

#include "widgets/fonts.h"
#include "widgets/msnpopup.h"
#include "widgets/notificationpopup.h"
#include "widgets/popupcascade.h"
#include "widgets/popuplook.h"
#include "widgets/wincolor.h"

Q_DECLARE_METATYPE(TaskbarEdge)

namespace {

constexpr QSize kPopupSize(195, 110);
const QRect kScreen(0, 0, 1920, 1080);

// Screens with the taskbar on each edge, 40 px thick.
ScreenAreas TaskbarAt(TaskbarEdge edge) {
    switch (edge) {
        case TaskbarEdge::kBottom:
            return {kScreen, QRect(0, 0, 1920, 1040)};
        case TaskbarEdge::kTop:
            return {kScreen, QRect(0, 40, 1920, 1040)};
        case TaskbarEdge::kLeft:
            return {kScreen, QRect(40, 0, 1880, 1080)};
        case TaskbarEdge::kRight:
            return {kScreen, QRect(0, 0, 1880, 1080)};
        case TaskbarEdge::kNone:
            break;
    }
    return {kScreen, kScreen};
}

std::optional<PopupCascade::Placement> PlaceDefault(PopupCascade& cascade,
                                                    const ScreenAreas& screen) {
    return cascade.Place(screen, kPopupSize, 16, 2, 2);
}

QColor PixelAt(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

}  // namespace

class PopupTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { RegisterFontSubstitutes(); }

    void taskbarEdge_data();
    void taskbarEdge();
    void cascadeOfThree_data();
    void cascadeOfThree();
    void offsetResetsOnlyWhenNoneOpen();
    void taskbarMovedRestartsCount();
    void noRoomIsNotShown_data();
    void noRoomIsNotShown();
    void slideSteps();
    void slideRect_data();
    void slideRect();

    void popupStartsOneDeepAndGrowsToFull_data();
    void popupStartsOneDeepAndGrowsToFull();
    void popupClosesAfterTimeOut();
    void popupStaysItsWholeTimeOut();
    void clickCloses_data();
    void clickCloses();
    void componentTakesSettingsAtShowTime();
    void componentFreesCascadeWhenPopupsClose();
    void popupManner();

    void gradientRows_data();
    void gradientRows();
    void pictureGradientAndBevel();
    void textWrapAndCarriageReturns();
    void textBlockCentred();
    void titleCutAtTheRight();
};

void PopupTest::taskbarEdge_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<TaskbarEdge>("edge");
    QTest::newRow("bottom") << kScreen << QRect(0, 0, 1920, 1040) << TaskbarEdge::kBottom;
    QTest::newRow("top") << kScreen << QRect(0, 40, 1920, 1040) << TaskbarEdge::kTop;
    QTest::newRow("left") << kScreen << QRect(40, 0, 1880, 1080) << TaskbarEdge::kLeft;
    QTest::newRow("right") << kScreen << QRect(0, 0, 1880, 1080) << TaskbarEdge::kRight;
    QTest::newRow("no taskbar") << kScreen << kScreen << TaskbarEdge::kNone;
    QTest::newRow("empty work area") << kScreen << QRect() << TaskbarEdge::kNone;
    QTest::newRow("work area outside the screen")
        << kScreen << QRect(-10, 0, 1920, 1040) << TaskbarEdge::kNone;
    QTest::newRow("dock wider than the menu bar")
        << kScreen << QRect(64, 27, 1856, 1053) << TaskbarEdge::kLeft;
    QTest::newRow("second screen to the right, taskbar at the top")
        << QRect(1920, 0, 1280, 1024) << QRect(1920, 30, 1280, 994) << TaskbarEdge::kTop;
}

void PopupTest::taskbarEdge() {
    QFETCH(QRect, screen);
    QFETCH(QRect, available);
    QFETCH(TaskbarEdge, edge);
    QCOMPARE(FindTaskbarEdge(screen, available), edge);
}

void PopupTest::cascadeOfThree_data() {
    QTest::addColumn<TaskbarEdge>("edge");
    QTest::addColumn<QPoint>("first");
    QTest::addColumn<QPoint>("second");
    QTest::addColumn<QPoint>("third");
    // 1920 - 16 - 195 = 1709; each popup 110 + 2 px beyond the one before.
    QTest::newRow("bottom") << TaskbarEdge::kBottom << QPoint(1709, 928) << QPoint(1709, 816)
                            << QPoint(1709, 704);
    QTest::newRow("top") << TaskbarEdge::kTop << QPoint(1709, 42) << QPoint(1709, 154)
                         << QPoint(1709, 266);
    QTest::newRow("left") << TaskbarEdge::kLeft << QPoint(56, 968) << QPoint(56, 856)
                          << QPoint(56, 744);
    QTest::newRow("right") << TaskbarEdge::kRight << QPoint(1669, 968) << QPoint(1669, 856)
                           << QPoint(1669, 744);
    QTest::newRow("none: bottom-right of the screen")
        << TaskbarEdge::kNone << QPoint(1709, 968) << QPoint(1709, 856) << QPoint(1709, 744);
}

void PopupTest::cascadeOfThree() {
    QFETCH(TaskbarEdge, edge);
    PopupCascade cascade;
    const ScreenAreas screen = TaskbarAt(edge);
    QList<QPoint> corners;
    for (int i = 0; i < 3; ++i) {
        const auto place = PlaceDefault(cascade, screen);
        QVERIFY(place);
        QCOMPARE(place->edge, edge);
        QCOMPARE(place->rect.size(), kPopupSize);
        corners.append(place->rect.topLeft());
    }
    QFETCH(QPoint, first);
    QFETCH(QPoint, second);
    QFETCH(QPoint, third);
    QCOMPARE(corners, (QList<QPoint>{first, second, third}));
    QCOMPARE(cascade.OpenCount(), 3);
    QCOMPARE(cascade.Offset(), 3 * 112);
}

void PopupTest::offsetResetsOnlyWhenNoneOpen() {
    PopupCascade cascade;
    const ScreenAreas screen = TaskbarAt(TaskbarEdge::kBottom);
    const auto a = PlaceDefault(cascade, screen);
    const auto b = PlaceDefault(cascade, screen);
    QVERIFY(a && b);
    // The lower popup closes while the upper stays: the next one still
    // stacks beyond both, it does not fill the gap.
    cascade.Closed(a->generation);
    QCOMPARE(cascade.OpenCount(), 1);
    const auto c = PlaceDefault(cascade, screen);
    QVERIFY(c);
    QCOMPARE(c->rect.top(), 704);
    // All closed: the next one starts at the corner again.
    cascade.Closed(b->generation);
    cascade.Closed(c->generation);
    QCOMPARE(cascade.OpenCount(), 0);
    const auto d = PlaceDefault(cascade, screen);
    QVERIFY(d);
    QCOMPARE(d->rect.top(), 928);
    // More closings than popups never make the count negative.
    cascade.Closed(d->generation);
    cascade.Closed(d->generation);
    QCOMPARE(cascade.OpenCount(), 0);
}

void PopupTest::taskbarMovedRestartsCount() {
    PopupCascade cascade;
    const auto a = PlaceDefault(cascade, TaskbarAt(TaskbarEdge::kBottom));
    QVERIFY(PlaceDefault(cascade, TaskbarAt(TaskbarEdge::kBottom)));
    const auto moved = PlaceDefault(cascade, TaskbarAt(TaskbarEdge::kTop));
    QVERIFY(moved);
    QCOMPARE(moved->rect.topLeft(), QPoint(1709, 42));
    QCOMPARE(cascade.OpenCount(), 1);
    // A popup from before the move closing does not free a place in the new
    // stack.
    cascade.Closed(a->generation);
    QCOMPARE(cascade.OpenCount(), 1);
    const auto next = PlaceDefault(cascade, TaskbarAt(TaskbarEdge::kTop));
    QVERIFY(next);
    QCOMPARE(next->rect.top(), 154);
}

void PopupTest::noRoomIsNotShown_data() {
    QTest::addColumn<TaskbarEdge>("edge");
    QTest::newRow("bottom") << TaskbarEdge::kBottom;
    QTest::newRow("top") << TaskbarEdge::kTop;
    QTest::newRow("left") << TaskbarEdge::kLeft;
    QTest::newRow("right") << TaskbarEdge::kRight;
}

void PopupTest::noRoomIsNotShown() {
    QFETCH(TaskbarEdge, edge);
    // A 400 px high screen with a 40 px taskbar: 360 px of work area hold
    // three popups (3 * 112 - 2 + 2 = 336 px) but not four.
    ScreenAreas screen = TaskbarAt(edge);
    screen.geometry.setHeight(400);
    if (edge == TaskbarEdge::kBottom) {
        screen.available.setHeight(360);
    } else {
        screen.available.setBottom(screen.geometry.bottom());
    }
    PopupCascade cascade;
    for (int i = 0; i < 3; ++i) {
        const auto place = PlaceDefault(cascade, screen);
        QVERIFY(place);
        QVERIFY(screen.available.contains(place->rect));
    }
    QVERIFY(!PlaceDefault(cascade, screen));
    QCOMPARE(cascade.OpenCount(), 3);
    QCOMPARE(cascade.Offset(), 3 * 112);

    // The first popup shows even where it does not fit.
    PopupCascade tiny;
    const ScreenAreas small{QRect(0, 0, 100, 50), QRect(0, 0, 100, 50)};
    QVERIFY(PlaceDefault(tiny, small));
    QVERIFY(!PlaceDefault(tiny, small));
}

void PopupTest::slideSteps() {
    QList<int> grow{1};
    while (grow.last() < 110) {
        grow.append(GrowDepth(grow.last(), 110, 9));
    }
    QCOMPARE(grow, (QList<int>{1, 10, 19, 28, 37, 46, 55, 64, 73, 82, 91, 100, 109, 110}));
    QList<int> shrink{110};
    for (int next = ShrinkDepth(110, 9); next > 0; next = ShrinkDepth(next, 9)) {
        shrink.append(next);
    }
    QCOMPARE(shrink, (QList<int>{110, 101, 92, 83, 74, 65, 56, 47, 38, 29, 20, 11, 2}));
    // A step of 0 would never end the slide.
    QCOMPARE(GrowDepth(5, 110, 0), 6);
    QCOMPARE(ShrinkDepth(5, 0), 4);
}

void PopupTest::slideRect_data() {
    QTest::addColumn<TaskbarEdge>("edge");
    QTest::addColumn<QRect>("first");
    QTest::addColumn<QPoint>("contentOffset");
    const QRect full(100, 200, 195, 110);
    QTest::newRow("bottom: bottom edge stays")
        << TaskbarEdge::kBottom << QRect(100, 309, 195, 1) << QPoint(0, 0);
    QTest::newRow("none: as bottom")
        << TaskbarEdge::kNone << QRect(100, 309, 195, 1) << QPoint(0, 0);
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
    QFETCH(QPoint, contentOffset);
    const QRect full(100, 200, 195, 110);
    QCOMPARE(SlideRect(full, edge, 1), first);
    QCOMPARE(SlideContentOffset(full.size(), edge, 1), contentOffset);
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
    PopupMotion motion;
    motion.timeOut = std::chrono::minutes(1);
    auto* popup = new NotificationPopup(PopupLook{}, motion, full, edge);
    popup->Start();
    QCOMPARE(popup->CurrentPhase(), NotificationPopup::Phase::kGrowing);
    QCOMPARE(popup->Depth(), 1);
    QCOMPARE(popup->geometry(), SlideRect(full, edge, 1));
    QVERIFY(popup->isVisible());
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
    PopupMotion motion;
    motion.timeOut = std::chrono::milliseconds(60);
    QPointer<NotificationPopup> popup =
        new NotificationPopup(PopupLook{}, motion, full, TaskbarEdge::kBottom);
    QSignalSpy closed(popup.data(), &NotificationPopup::Closed);
    QList<NotificationPopup::Phase> phases;
    QList<int> shrinking_depths;
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&] {
        if (popup && (phases.isEmpty() || phases.last() != popup->CurrentPhase())) {
            phases.append(popup->CurrentPhase());
        }
        if (popup && popup->CurrentPhase() == NotificationPopup::Phase::kShrinking) {
            shrinking_depths.append(popup->geometry().height());
            // Shrinking keeps the bottom edge where it was.
            QCOMPARE(popup->geometry().bottom(), full.bottom());
        }
    });
    probe.start(5);
    popup->Start();
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 5000);
    QVERIFY(phases.contains(NotificationPopup::Phase::kShown));
    QVERIFY(phases.contains(NotificationPopup::Phase::kShrinking));
    QVERIFY(!shrinking_depths.isEmpty());
    QVERIFY(shrinking_depths.last() < 110);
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
    PopupMotion motion;
    QCOMPARE(motion.timeOut, std::chrono::milliseconds(15000));
    QPointer<NotificationPopup> popup =
        new NotificationPopup(PopupLook{}, motion, QRect(300, 200, 195, 1), TaskbarEdge::kBottom);
    using std::chrono::steady_clock;
    auto millisecond = [] {
        const auto since = steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000;
    };
    QTRY_VERIFY_WITH_TIMEOUT(millisecond() >= 400 && millisecond() < 450, 3000);

    QElapsedTimer clock;
    clock.start();
    popup->Start();
    const qint64 shown = clock.elapsed();
    QCOMPARE(popup->CurrentPhase(), NotificationPopup::Phase::kShown);
    qint64 last_shown = shown;
    qint64 first_after = -1;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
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
    QVERIFY2(first_after >= 15000, "gone before its time-out");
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
    MsnPopup component;
    component.SetScreenAreas([] { return TaskbarAt(TaskbarEdge::kBottom); });
    component.Settings().TimeOut = std::chrono::minutes(1);
    QVERIFY(component.ShowPopup());
    NotificationPopup* popup = component.OpenPopups().value(0);
    QVERIFY(popup != nullptr);
    QTRY_COMPARE(popup->CurrentPhase(), NotificationPopup::Phase::kShown);
    QSignalSpy closed(popup, &NotificationPopup::Closed);
    QTest::mouseClick(popup, button, {}, QPoint(97, 55));
    QCOMPARE(closed.count(), closes ? 1 : 0);
    QCOMPARE(component.OpenCount(), closes ? 0 : 1);
    QCOMPARE(component.OpenPopups().size(), closes ? 0 : 1);
}

void PopupTest::componentTakesSettingsAtShowTime() {
    MsnPopup component;
    component.SetScreenAreas([] { return TaskbarAt(TaskbarEdge::kBottom); });
    component.Settings().TimeOut = std::chrono::minutes(1);
    component.Settings().Title = QStringLiteral("first ");
    component.Settings().GradientColor1 = ColorFromWin(10092441);
    QVERIFY(component.ShowPopup());
    component.Settings().GradientColor1 = ColorFromWin(7326463);
    QVERIFY(component.ShowPopup());
    const QList<NotificationPopup*> open = component.OpenPopups();
    QCOMPARE(open.size(), 2);
    QCOMPARE(PixelAt(open[0]->Picture(), 2, 2), QColor(153, 255, 153));
    QCOMPARE(PixelAt(open[1]->Picture(), 2, 2), QColor(255, 202, 111));
    QCOMPARE(open[0]->FullRect(), QRect(1709, 928, 195, 110));
    QCOMPARE(open[1]->FullRect(), QRect(1709, 816, 195, 110));
}

void PopupTest::componentFreesCascadeWhenPopupsClose() {
    MsnPopup component;
    component.SetScreenAreas([] { return TaskbarAt(TaskbarEdge::kRight); });
    component.Settings().TimeOut = std::chrono::milliseconds(10);
    component.Settings().ScrollSpeed = 60;
    QVERIFY(component.ShowPopup());
    QVERIFY(component.ShowPopup());
    QCOMPARE(component.OpenCount(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(component.OpenCount(), 0, 5000);
    QVERIFY(component.ShowPopup());
    QCOMPARE(component.OpenPopups().value(0)->FullRect().topLeft(), QPoint(1669, 968));

    // No screen at all: nothing shows and nothing is counted.
    MsnPopup headless;
    headless.SetScreenAreas([] { return std::optional<ScreenAreas>(); });
    QVERIFY(!headless.ShowPopup());
    QCOMPARE(headless.OpenCount(), 0);
}

void PopupTest::popupManner() {
    NotificationPopup popup(PopupLook{}, PopupMotion{}, QRect(0, 0, 195, 110),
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
    QTest::newRow("half rounds up") << QColor(0, 0, 0) << 1 << 3 << QColor(128, 128, 128);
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
    PopupLook look;
    look.gradientColor1 = ColorFromWin(7326463);
    const QImage image = RenderPopupImage(look);
    QCOMPARE(image.size(), QSize(195, 110));
    // The gradient fills the inside of the bevel, rows 2 to 107.
    for (int x : {2, 97, 192}) {
        QCOMPARE(PixelAt(image, x, 2), QColor(255, 202, 111));
        QCOMPARE(PixelAt(image, x, 107), QColor(255, 255, 255));
    }
    for (int row = 0; row < 106; ++row) {
        QCOMPARE(PixelAt(image, 190, 2 + row),
                 GradientRowColor(QColor(255, 202, 111), Qt::white, row, 106));
    }
    // Sunken: dark above and left, light below and right.
    QCOMPARE(PixelAt(image, 50, 0), ColorFromWin(wincolor::clBtnShadow));
    QCOMPARE(PixelAt(image, 0, 50), ColorFromWin(wincolor::clBtnShadow));
    QCOMPARE(PixelAt(image, 50, 1), ColorFromWin(wincolor::cl3DDkShadow));
    QCOMPARE(PixelAt(image, 50, 109), ColorFromWin(wincolor::clBtnHighlight));
    QCOMPARE(PixelAt(image, 194, 50), ColorFromWin(wincolor::clBtnHighlight));
    QCOMPARE(PixelAt(image, 50, 108), ColorFromWin(wincolor::cl3DLight));
}

void PopupTest::textWrapAndCarriageReturns() {
    PopupLook look;
    look.font = MsnPopupSettings().Font;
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
        QVERIFY2(metrics.horizontalAdvance(line) <= 176, qPrintable(line));
        QVERIFY(!line.endsWith(QLatin1Char(' ')));
    }
    QCOMPARE(lines.join(QLatin1Char(' ')), long_text);
}

void PopupTest::textBlockCentred() {
    PopupLook look;
    look.font = MsnPopupSettings().Font;
    look.text = QStringLiteral("짧은 줄\r\r조금 더 긴 두 번째 줄");
    const QList<PopupTextLine> lines = LayoutPopupText(look);
    QCOMPARE(lines.size(), 3);
    const int line_height = QFontMetrics(look.font).height();
    const int block = 3 * line_height;
    QCOMPARE(lines.first().rect.top(), (110 - block) / 2);
    QCOMPARE(lines.last().rect.bottom() + 1, (110 - block) / 2 + block);
    for (const PopupTextLine& line : lines) {
        QVERIFY(qAbs(line.rect.left() - (195 - 1 - line.rect.right())) <= 1);
        QCOMPARE(line.rect.height(), line_height);
    }
    QVERIFY(lines[1].text.isEmpty());

    // Too tall for the popup: still centred, cut at both ends.
    look.text = QStringLiteral("1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\r12");
    const QList<PopupTextLine> tall = LayoutPopupText(look);
    QVERIFY(tall.first().rect.top() < 0);
    QVERIFY(qAbs(tall.first().rect.top() + tall.last().rect.bottom() + 1 - 110) <= 1);

    // The picture shows ink only inside the bevel.
    const QImage image = RenderPopupImage(look);
    QCOMPARE(PixelAt(image, 100, 0), ColorFromWin(wincolor::clBtnShadow));
    QCOMPARE(PixelAt(image, 100, 109), ColorFromWin(wincolor::clBtnHighlight));
}

void PopupTest::titleCutAtTheRight() {
    PopupLook look;
    look.gradientColor1 = Qt::white;
    look.titleFont = MsnPopupSettings().TitleFont;
    look.titleFontColor = QColor(255, 0, 0);
    look.title = QString(60, QChar(0x2588));  // full blocks, far wider than the popup
    const QImage image = RenderPopupImage(look);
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
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.left() >= 8 && ink.top() >= 8, qPrintable(QString::number(ink.left())));
    QCOMPARE(ink.right(), 192);
    QVERIFY(ink.bottom() < 8 + QFontMetrics(look.titleFont).height());
    QCOMPARE(PixelAt(image, 193, 12), ColorFromWin(wincolor::cl3DLight));
    QCOMPARE(PixelAt(image, 194, 12), ColorFromWin(wincolor::clBtnHighlight));
}

QTEST_MAIN(PopupTest)
#include "popup_test.moc"
