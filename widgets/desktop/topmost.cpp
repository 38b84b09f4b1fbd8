#include "widgets/desktop/topmost.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <vector>

#include "widgets/desktop/windowsystem.h"

namespace gameclock::desktop {

namespace {

constexpr Qt::WindowFlags kOverlayFlags =
    Qt::BypassWindowManagerHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;

// The windows PrepareTopmost made, put back over a managed window as soon as
// the window manager stacks one above them (xfwm4 raises a game that goes
// fullscreen above everything): the periodic raise may be seconds away.
std::vector<QPointer<QWidget>>& Overlays() {
    static std::vector<QPointer<QWidget>> overlays;
    return overlays;
}

void RestackOverlays() {
    for (const QPointer<QWidget>& overlay : Overlays()) {
        if (overlay != nullptr && overlay->isVisible()) {
            StackAboveManagedWindows(overlay->windowHandle());
        }
    }
}

void WatchOverlay(QWidget* window) {
    if (Overlays().empty()) {
        // Restacks come in bursts (a window dragged across the screen): one
        // look after each burst.
        static QTimer* settle = nullptr;
        settle = new QTimer(qApp);
        settle->setSingleShot(true);
        settle->setInterval(50);
        QObject::connect(settle, &QTimer::timeout, settle, RestackOverlays);
        WatchX11Restacking([] {
            if (!settle->isActive()) {
                settle->start();
            }
        });
    }
    Overlays().emplace_back(window);
}

}  // namespace

void PrepareTopmost(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    WatchOverlay(window);
    window->setWindowFlags(window->windowFlags() | kOverlayFlags);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    // Qt shows tooltips only over the active window unless told otherwise,
    // and an overlay is never the active window.
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
}

bool IsTopmost(const QWidget* window) {
    return window != nullptr && (window->windowFlags() & kOverlayFlags) == kOverlayFlags;
}

void RaiseTopmost(QWidget* window) {
    if (window == nullptr || !window->isVisible()) {
        return;
    }
    // A menu or a tooltip is a window of its own: raised above it, the window
    // would hide it and take the clicks meant for it.
    if (QApplication::activePopupWidget() != nullptr || QToolTip::isVisible()) {
        return;
    }
    // On X11 just above the highest window of another program, not above the
    // unmanaged windows over it (menus, notifications, a screen locker).
    if (!StackAboveManagedWindows(window->windowHandle())) {
        window->raise();
        FlushWindowSystem();
    }
}

}  // namespace gameclock::desktop
