#include "widgets/topmost.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "widgets/windowsystem.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

void AddStaysOnTop(QWidget* window) {
    const Qt::WindowFlags flags = window->windowFlags() | Qt::WindowStaysOnTopHint;
    // QWidget::setWindowFlags would re-create and hide the window; telling the
    // widget and its native window separately keeps both in step without that.
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle()) {
        handle->setFlags(flags);
    }
}

}  // namespace

void PrepareTopmost(QWidget* window) {
    if (window != nullptr && !IsTopmost(window)) {
        AddStaysOnTop(window);
    }
}

bool IsTopmost(const QWidget* window) {
    return window != nullptr && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void RaiseTopmost(QWidget* window, TopmostActivation activation) {
    if (window == nullptr) {
        return;
    }
    // An open menu is a window of its own: raised above it, the window would
    // hide the menu's top and take the clicks meant for its items. The next
    // raise after the menu has closed catches up.
    if (activation == TopmostActivation::kKeep && QApplication::activePopupWidget() != nullptr) {
        return;
    }
    if (!IsTopmost(window)) {
        AddStaysOnTop(window);
    }
    if (!window->isVisible()) {
        return;
    }
#ifdef Q_OS_WIN
    UINT flags = SWP_NOMOVE | SWP_NOSIZE;
    if (activation == TopmostActivation::kKeep) {
        flags |= SWP_NOACTIVATE;
    }
    SetWindowPos(reinterpret_cast<HWND>(window->winId()), HWND_TOPMOST, 0, 0, 0, 0, flags);
#else
    window->raise();
    FlushWindowSystem();
#endif
    if (activation == TopmostActivation::kActivate) {
        window->activateWindow();
    }
}
