#include "widgets/desktop/generic/genericwindowsystem.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace gameclock::desktop {

void GenericWindowSystem::PrepareOverlay(QWidget* window) {
    window->setWindowFlags(window->windowFlags() | kOverlayFlags);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    // Qt shows tooltips only over the active window unless told otherwise,
    // and an overlay is never the active window.
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
}

bool GenericWindowSystem::IsOverlay(const QWidget* window) const {
    return (window->windowFlags() & kOverlayFlags) == kOverlayFlags;
}

void GenericWindowSystem::RaiseOverlay(QWidget* window) {
    window->raise();
    Flush();
}

void GenericWindowSystem::PrepareNotification(QWidget* popup) {
    // Not managed by a window manager: none moves it off the corner,
    // restacks it, decorates it or hands it the focus.
    popup->setWindowFlags(popup->windowFlags() | kNotificationFlags);
    popup->setAttribute(Qt::WA_ShowWithoutActivating);
    popup->winId();  // makes the native window
    // Qt's notification type, which reaches only a native window that exists
    // already; Qt's X11 plugin hands it to the window manager.
    popup->setAttribute(Qt::WA_X11NetWmWindowTypeNotification);
}

void GenericWindowSystem::SetOpacity(QWidget* window, int opacity) {
    window->setWindowOpacity(opacity / 255.0);
}

bool GenericWindowSystem::StartSystemMove(QWidget* window) {
    QWindow* handle = window->windowHandle();
    return !window->windowFlags().testFlag(Qt::BypassWindowManagerHint) && handle != nullptr &&
           handle->startSystemMove();
}

gameclock::ScreenAreas GenericWindowSystem::Areas(const QScreen& screen) {
    const auto pixels = [](const QRect& r) {
        return gameclock::PixelRect{r.x(), r.y(), r.width(), r.height()};
    };
    return {pixels(screen.geometry()), pixels(screen.availableGeometry())};
}

}  // namespace gameclock::desktop
