#include "widgets/colorkey.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "widgets/windowsystem.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

QRegion VisibleRegion(const QImage& image, const QColor& key) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb key_rgb = key.rgb() & RGB_MASK;
    // Runs of non-key pixels per row; rows with the same runs form one band,
    // which gives the region in the canonical form QRegion itself keeps.
    QList<QRect> rects;
    QList<std::pair<int, int>> band;  // [start, end) of each run
    int band_top = 0;
    auto flush = [&](int band_bottom) {
        for (const auto& [start, end] : band) {
            rects.append(QRect(start, band_top, end - start, band_bottom - band_top));
        }
    };
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        QList<std::pair<int, int>> runs;
        int x = 0;
        while (x < rgb.width()) {
            while (x < rgb.width() && (row[x] & RGB_MASK) == key_rgb) {
                ++x;
            }
            const int start = x;
            while (x < rgb.width() && (row[x] & RGB_MASK) != key_rgb) {
                ++x;
            }
            if (x > start) {
                runs.append({start, x});
            }
        }
        if (runs != band) {
            flush(y);
            band = runs;
            band_top = y;
        }
    }
    flush(rgb.height());
    QRegion region;
    region.setRects(rects.constData(), static_cast<int>(rects.size()));
    return region;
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
    QRegion visible(window_->rect());
    if (enabled_ && !window_->size().isEmpty()) {
        QImage image(window_->size(), QImage::Format_RGB32);
        image.fill(key_);
        window_->render(&image);
        visible = VisibleRegion(image, key_);
    }
    const bool changed = visible != visible_;
    visible_ = visible;
    QWindow* handle = window_->windowHandle();
    if (handle == nullptr || (!changed && handle->mask() == NativeMask())) {
        return;
    }
    // The mask goes on the native window only: a QWidget mask would also clip
    // render() above, and the next mask would be taken from a clipped picture.
    handle->setMask(NativeMask());
    FlushWindowSystem();
}

QRegion ColorKey::NativeMask() const {
    if (!enabled_) {
        return QRegion();
    }
    // An empty mask means "no mask" and shows everything; a region that lies
    // wholly outside the window hides it all instead.
    return visible_.isEmpty() ? QRegion(-1, -1, 1, 1) : visible_;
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
