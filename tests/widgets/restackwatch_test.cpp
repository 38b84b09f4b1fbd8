// An overlay on a real X server (run by xcb_run.sh under Xvfb, without a
// window manager): it goes back above another program's window stacked over
// it, other windows moving cost it no reading of the screens, and a
// raise with nothing changed since asks the server nothing.
#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/qtry.h"
#include "widgets/desktop/topmost.h"

using gameclock::desktop::PrepareTopmost;
using gameclock::desktop::RaiseTopmost;

namespace {

xcb_connection_t* AppConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Waits until the server has handled every request sent on `connection`.
void Sync(xcb_connection_t* connection) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// The number the server gives the application's next request (it numbers
// each connection's requests in turn), once the requests before are handled.
unsigned NextRequest() {
    xcb_connection_t* connection = AppConnection();
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(connection);
    std::free(xcb_get_input_focus_reply(connection, cookie, nullptr));
    return cookie.sequence + 1U;
}

// Whether the application sent no request for 100 ms, twice the watch's
// settle time.
bool Quiet() {
    const unsigned before = NextRequest();
    QTest::qWait(100);
    return NextRequest() - before == 1U;
}

// Another program's plain window, on a connection of its own.
class OtherProgram {
  public:
    OtherProgram() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~OtherProgram() { xcb_disconnect(connection_); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Maps a window of `w` x `h` at (x, y), which the server stacks on top;
    // an override-redirect one as menus and notifications are.
    void Map(int x, int y, int w, int h, bool override_redirect = false) {
        window_ = xcb_generate_id(connection_);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const std::uint32_t values[] = {screen->black_pixel, override_redirect ? 1U : 0U};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_,
                          static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                          static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, window_);
        Sync(connection_);
    }
    void MoveTo(int x, int y) {
        const std::uint32_t values[] = {static_cast<std::uint32_t>(x),
                                        static_cast<std::uint32_t>(y)};
        xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                             values);
    }
    void Raise() {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }
    void Flush() { Sync(connection_); }

    // Whether `window` stands above this program's window.
    bool Below(const QWidget& window) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        if (tree == nullptr) {
            return false;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const std::vector<xcb_window_t> order(children,
                                              children + xcb_query_tree_children_length(tree));
        std::free(tree);
        const auto ours =
            std::find(order.begin(), order.end(), static_cast<xcb_window_t>(window.winId()));
        const auto theirs = std::find(order.begin(), order.end(), window_);
        return ours != order.end() && theirs != order.end() && ours > theirs;
    }

  private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_window_t window_ = XCB_WINDOW_NONE;
};

}  // namespace

class RestackWatchTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void goesBackAboveWindowsStackedOverIt();
    void raiseWithNothingChangedAsksNothing();
    void otherWindowsMovingCostNoReadingOfScreens();
    void unmanagedWindowsStayAboveAndCostNothing();

  private:
    QWidget* overlay_ = nullptr;
};

void RestackWatchTest::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || AppConnection() == nullptr) {
        QSKIP("needs an X server (xcb_run.sh)");
    }
}

void RestackWatchTest::init() {
    overlay_ = new QWidget;
    PrepareTopmost(overlay_);
    overlay_->setGeometry(100, 100, 120, 60);
    overlay_->show();
    QVERIFY(QTest::qWaitForWindowExposed(overlay_));
    // What showing it set off is over.
    QTRY_VERIFY(Quiet());
}

void RestackWatchTest::cleanup() {
    delete overlay_;
    overlay_ = nullptr;
}

void RestackWatchTest::goesBackAboveWindowsStackedOverIt() {
    OtherProgram other;
    other.Map(80, 80, 200, 200);  // mapped over the overlay
    QTRY_VERIFY(other.Below(*overlay_));
    other.Raise();
    other.Flush();
    QTRY_VERIFY(other.Below(*overlay_));
    // Moved over it from elsewhere, with no restack of its own.
    other.MoveTo(600, 400);
    other.Flush();
    RaiseTopmost(overlay_);
    other.Raise();
    other.MoveTo(90, 90);
    other.Flush();
    QTRY_VERIFY(other.Below(*overlay_));
}

void RestackWatchTest::raiseWithNothingChangedAsksNothing() {
    OtherProgram other;
    other.Map(80, 80, 200, 200);
    QTRY_VERIFY(other.Below(*overlay_));
    RaiseTopmost(overlay_);  // the look after the overlay's own restack, if still to come
    const unsigned before = NextRequest();
    for (int tick = 0; tick < 6; ++tick) {
        RaiseTopmost(overlay_);
    }
    // Only the count's own request.
    QCOMPARE(NextRequest() - before, 1U);

    other.Raise();
    other.Flush();
    QTRY_VERIFY(other.Below(*overlay_));
}

void RestackWatchTest::otherWindowsMovingCostNoReadingOfScreens() {
    OtherProgram other;
    other.Map(80, 80, 200, 200);
    QTRY_VERIFY(other.Below(*overlay_));
    constexpr int kMoves = 60;
    const unsigned before = NextRequest();
    for (int step = 1; step <= kMoves; ++step) {
        other.MoveTo(80 + step, 80);
    }
    // Last, raised over the overlay: once it is back above, every move before
    // has reached the application.
    other.Raise();
    other.Flush();
    QTRY_VERIFY(other.Below(*overlay_));
    const unsigned sent = NextRequest() - before;
    // A look above costs a few requests, whatever the number of moves; Qt
    // asked for the monitors again at each move that reached it.
    QVERIFY2(sent < kMoves / 2,
             qPrintable(QStringLiteral("%1 requests for %2 moves").arg(sent).arg(kMoves)));
}

void RestackWatchTest::unmanagedWindowsStayAboveAndCostNothing() {
    OtherProgram menu;
    const unsigned before = NextRequest();
    menu.Map(80, 80, 200, 200, true);
    for (int step = 1; step <= 10; ++step) {
        menu.MoveTo(80 + step, 80);
    }
    menu.Raise();
    menu.Flush();
    // Past the settle time of a look, had one started.
    QTest::qWait(300);
    QVERIFY(!menu.Below(*overlay_));
    QCOMPARE(NextRequest() - before, 1U);
}

QTEST_MAIN(RestackWatchTest)
#include "restackwatch_test.moc"
