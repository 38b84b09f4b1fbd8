#include "widgets/windowsystem.h"

#ifdef GAMECLOCK_HAVE_XCB
#include <xcb/xcb.h>
#include <QGuiApplication>

#include <cstdlib>
#endif

namespace {

#ifdef GAMECLOCK_HAVE_XCB
// The application's X connection; null on other platforms, offscreen included.
xcb_connection_t* XConnection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}
#endif

}  // namespace

void FlushWindowSystem() {
#ifdef GAMECLOCK_HAVE_XCB
    // The offscreen platform offers the interface too, without a connection.
    if (xcb_connection_t* connection = XConnection()) {
        xcb_flush(connection);
    }
#endif
}

bool MouseButtonHeldNow(Qt::MouseButton button) {
#ifdef GAMECLOCK_HAVE_XCB
    xcb_connection_t* connection = XConnection();
    int number = 0;
    switch (button) {
        case Qt::LeftButton:
            number = 1;
            break;
        case Qt::MiddleButton:
            number = 2;
            break;
        case Qt::RightButton:
            number = 3;
            break;
        default:
            break;
    }
    if (connection == nullptr || number == 0) {
        return true;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
    if (reply == nullptr) {
        return true;
    }
    const bool held = (reply->mask & (XCB_BUTTON_MASK_1 << (number - 1))) != 0;
    std::free(reply);
    return held;
#else
    (void)button;
    return true;
#endif
}
