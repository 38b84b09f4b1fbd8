#include "widgets/colorkey.h"

#include <QBackingStore>
#include <QChildEvent>
#include <QEvent>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "widgets/windowsystem.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

QRegion VisibleRegion(const QImage& image, const QColor& key) {
    // 32-bit pixels are read as they are; only other formats are converted.
    const bool direct = image.format() == QImage::Format_RGB32 ||
                        image.format() == QImage::Format_ARGB32 ||
                        image.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage rgb = direct ? image : image.convertToFormat(QImage::Format_RGB32);
    const QRgb key_rgb = key.rgb() & RGB_MASK;
    const int width = rgb.width();
    const int height = rgb.height();
    // Runs of non-key pixels per row; rows with the same runs form one band,
    // which gives the region in the canonical form QRegion itself keeps.
    QList<QRect> rects;
    QList<std::pair<int, int>> band;  // [start, end) of each run
    QList<std::pair<int, int>> runs;
    int band_top = 0;
    auto flush = [&](int band_bottom) {
        for (const auto& [start, end] : band) {
            rects.append(QRect(start, band_top, end - start, band_bottom - band_top));
        }
    };
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        runs.clear();
        int x = 0;
        while (x < width) {
            while (x < width && (row[x] & RGB_MASK) == key_rgb) {
                ++x;
            }
            const int start = x;
            while (x < width && (row[x] & RGB_MASK) != key_rgb) {
                ++x;
            }
            if (x > start) {
                runs.append({start, x});
            }
        }
        if (runs != band) {
            flush(y);
            std::swap(band, runs);
            band_top = y;
        }
    }
    flush(height);
    QRegion region;
    region.setRects(rects.constData(), static_cast<int>(rects.size()));
    return region;
}

ColorKey::ColorKey(QWidget* window, const QColor& key)
    : QObject(window), window_(window), key_(key) {
    refresh_timer_.setSingleShot(true);
    refresh_timer_.setInterval(0);
    connect(&refresh_timer_, &QTimer::timeout, this, &ColorKey::RefreshDirty);
    Watch(window_);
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

void ColorKey::Watch(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        Watch(child);
    }
}

void ColorKey::Refresh() {
    visible_ = QRegion();
    dirty_ = QRegion(window_->rect());
    RefreshDirty();
}

QImage ColorKey::DrawnPixels(const QRect& bounds, const QRegion& region) {
    // The pixels the window has just been drawn with are in its backing store
    // (an image on the raster platforms); reading them back is much cheaper
    // than drawing the window a second time.
    QBackingStore* store = window_->backingStore();
    QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
    if (store_painted_ && device != nullptr && device->devType() == QInternal::Image) {
        const auto* image = static_cast<const QImage*>(device);
        if (image->devicePixelRatio() == 1.0 && image->rect().contains(bounds)) {
            return image->copy(bounds);
        }
    }
    // render() puts the top-left of the region's bounds at the offset.
    QImage part(bounds.size(), QImage::Format_RGB32);
    part.fill(key_);
    rendering_ = true;
    window_->render(&part, QPoint(), region);
    rendering_ = false;
    return part;
}

void ColorKey::RefreshDirty() {
    refresh_timer_.stop();
    if (UsesNativeKey()) {
        dirty_ = QRegion();
        visible_ = QRegion(window_->rect());
        ApplyNative();
        return;
    }
    QRegion visible(window_->rect());
    if (enabled_ && !window_->size().isEmpty()) {
        // Drawing the whole window again after every repaint would cost more
        // than the repaint itself; only the repainted parts can have changed.
        visible = visible_ & QRegion(window_->rect());
        const QRegion dirty = dirty_ & QRegion(window_->rect());
        if (!dirty.isEmpty()) {
            const QRect bounds = dirty.boundingRect();
            const QImage part = DrawnPixels(bounds, dirty);
            visible = (visible - dirty) +
                      (VisibleRegion(part, key_).translated(bounds.topLeft()) & dirty);
        }
    }
    dirty_ = QRegion();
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
    switch (event->type()) {
        case QEvent::Paint:
            // The window or one of its children has been repainted; render()
            // below repaints them too, which must not count.
            if (!rendering_) {
                auto* widget = static_cast<QWidget*>(watched);
                const QPoint offset =
                    widget == window_ ? QPoint() : widget->mapTo(window_, QPoint());
                dirty_ += static_cast<QPaintEvent*>(event)->region().translated(offset);
                store_painted_ = true;
                refresh_timer_.start();
            }
            break;
        case QEvent::ChildPolished:
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
                Watch(child);
            }
            break;
        case QEvent::Show:
        case QEvent::WinIdChange:
            // Before the window maps, so that it never shows unmasked.
            if (watched == window_) {
                Refresh();
            }
            break;
        case QEvent::Resize:
            if (watched == window_) {
                store_painted_ = false;  // a new, empty backing store comes with the size
                dirty_ = QRegion(window_->rect());
                refresh_timer_.start();
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
