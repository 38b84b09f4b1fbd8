#include "widgets/topmost.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

#include "widgets/windowsystem.h"

namespace {

constexpr Qt::WindowFlags kOverlayFlags =
    Qt::BypassWindowManagerHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;

}  // namespace

void PrepareTopmost(QWidget* window) {
    if (window == nullptr) {
        return;
    }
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
    window->raise();
    FlushWindowSystem();
}
