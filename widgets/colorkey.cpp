#include "widgets/colorkey.h"

#include <QBitmap>
#include <QEvent>
#include <QWidget>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

QRegion VisibleRegion(const QImage& image, const QColor& key) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QImage mask = rgb.createMaskFromColor(key.rgb(), Qt::MaskOutColor);
    return QRegion(QBitmap::fromImage(mask));
}

ColorKey::ColorKey(QWidget* window, const QColor& key)
    : QObject(window), window_(window), key_(key) {
    refresh_timer_.setSingleShot(true);
    refresh_timer_.setInterval(0);
    connect(&refresh_timer_, &QTimer::timeout, this, &ColorKey::Refresh);
    window_->installEventFilter(this);
    if (window_->isVisible()) {
        Refresh();
    }
}

bool ColorKey::UsesNativeKey() {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

void ColorKey::SetKeyColor(const QColor& key) {
    key_ = key;
    Refresh();
}

void ColorKey::SetEnabled(bool on) {
    enabled_ = on;
    Refresh();
}

void ColorKey::SetOpacity(int alpha) {
    opacity_ = std::clamp(alpha, 0, 255);
    if (UsesNativeKey()) {
        ApplyNative();
    } else {
        window_->setWindowOpacity(opacity_ / 255.0);
    }
}

void ColorKey::Refresh() {
    refresh_timer_.stop();
    if (UsesNativeKey()) {
        visible_ = QRegion(window_->rect());
        ApplyNative();
        return;
    }
    if (!enabled_ || window_->size().isEmpty()) {
        visible_ = QRegion(window_->rect());
        window_->clearMask();
        return;
    }
    QImage image(window_->size(), QImage::Format_RGB32);
    image.fill(key_);
    window_->render(&image);
    visible_ = VisibleRegion(image, key_);
    // An empty mask would mean "no mask" and show everything; a region that
    // lies wholly outside the window hides it all instead.
    window_->setMask(visible_.isEmpty() ? QRegion(-1, -1, 1, 1) : visible_);
}

void ColorKey::ApplyNative() {
#ifdef Q_OS_WIN
    if (!window_->testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    const HWND hwnd = reinterpret_cast<HWND>(window_->winId());
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
    const COLORREF key = RGB(key_.red(), key_.green(), key_.blue());
    SetLayeredWindowAttributes(hwnd, key, static_cast<BYTE>(opacity_),
                               static_cast<DWORD>(LWA_ALPHA | (enabled_ ? LWA_COLORKEY : 0)));
#endif
}

bool ColorKey::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::WinIdChange:
                // Before the window maps, so that it never shows unmasked.
                Refresh();
                break;
            case QEvent::UpdateRequest:
            case QEvent::Resize:
                // The repaint runs after this filter; look at its pixels then.
                refresh_timer_.start();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}
