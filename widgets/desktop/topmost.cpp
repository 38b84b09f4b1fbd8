#include "widgets/desktop/topmost.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

#include "widgets/desktop/windowsystem.h"

namespace gameclock::desktop {

void PrepareTopmost(QWidget* window) {
    if (window != nullptr) {
        CurrentWindowSystem().PrepareOverlay(window);
    }
}

bool IsTopmost(const QWidget* window) {
    return window != nullptr && CurrentWindowSystem().IsOverlay(window);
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
    CurrentWindowSystem().RaiseOverlay(window);
}

}  // namespace gameclock::desktop
