#include "widgets/windowsystem.h"

#ifdef GAMECLOCK_HAVE_XCB
#include <xcb/xcb.h>
#include <QGuiApplication>
#endif

void FlushWindowSystem() {
#ifdef GAMECLOCK_HAVE_XCB
    // The offscreen platform offers the interface too, without a connection.
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 != nullptr && x11->connection() != nullptr) {
        xcb_flush(x11->connection());
    }
#endif
}
