#include "widgets/desktop/colorkey.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "widgets/desktop/windowsystem.h"

namespace gameclock::desktop {

namespace {

// The key as a pixel of `format` holds it, read back as RGB32.
QRgb HeldKey(QImage::Format format, const QColor& key) {
    QImage pixel(1, 1, format);
    pixel.fill(key);
    return pixel.convertToFormat(QImage::Format_RGB32).pixel(0, 0) & RGB_MASK;
}

using Run = std::pair<int, int>;  // [start, end) of a run of pixels in a row

// The runs of the `width` pixels of `row` that are neither `key_rgb` nor
// fully transparent, into `runs`.
void VisibleRuns(const QRgb* row, int width, QRgb key_rgb, std::vector<Run>& runs) {
    runs.clear();
    // A pixel without alpha reads 0xFF in the top byte: only a fully
    // transparent one is 0.
    const auto hidden = [key_rgb](QRgb pixel) {
        return (pixel & RGB_MASK) == key_rgb || pixel == 0;
    };
    int x = 0;
    while (x < width) {
        while (x < width && hidden(row[x])) {
            ++x;
        }
        const int start = x;
        while (x < width && !hidden(row[x])) {
            ++x;
        }
        if (x > start) {
            runs.emplace_back(start, x);
        }
    }
}

}  // namespace

QRegion VisibleRegion(const QImage& image, const QColor& key) {
    return VisibleRegion(image, key, image.rect());
}

QRegion VisibleRegion(const QImage& image, const QColor& key, const QRect& area) {
    const QRect scanned = area & image.rect();
    if (scanned.isEmpty()) {
        return {};
    }
    // 32-bit pixels are read where they are; only other formats are copied
    // and converted.
    const bool direct = image.format() == QImage::Format_RGB32 ||
                        image.format() == QImage::Format_ARGB32 ||
                        image.format() == QImage::Format_ARGB32_Premultiplied;
    QImage converted;
    QPoint from = scanned.topLeft();
    if (!direct) {
        converted = image.copy(scanned).convertToFormat(QImage::Format_RGB32);
        from = QPoint();
    }
    const QImage& rgb = direct ? image : converted;
    const QRgb key_rgb = direct ? key.rgb() & RGB_MASK : HeldKey(image.format(), key);
    const int width = scanned.width();
    // Runs of non-key pixels per row; rows with the same runs form one band,
    // which gives the region in the canonical form QRegion itself keeps.
    std::vector<QRect> rects;
    std::vector<Run> band;
    std::vector<Run> runs;
    // A row has at most one run for each two pixels.
    const auto most_runs = static_cast<std::size_t>(width) / 2 + 1;
    band.reserve(most_runs);
    runs.reserve(most_runs);
    int band_top = 0;
    auto flush = [&](int band_bottom) {
        for (const auto& [start, end] : band) {
            rects.emplace_back(scanned.x() + start, scanned.y() + band_top, end - start,
                               band_bottom - band_top);
        }
    };
    for (int y = 0; y < scanned.height(); ++y) {
        VisibleRuns(reinterpret_cast<const QRgb*>(rgb.constScanLine(from.y() + y)) + from.x(),
                    width, key_rgb, runs);
        if (runs != band) {
            flush(y);
            std::swap(band, runs);
            band_top = y;
        }
    }
    flush(scanned.height());
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

void ClearKeyPixels(QImage& image, const QColor& key, const QRect& area) {
    const QRect cleared = area & image.rect();
    if (cleared.isEmpty() || image.format() != QImage::Format_ARGB32_Premultiplied) {
        return;
    }
    const QRgb key_rgb = key.rgb() & RGB_MASK;
    for (int y = cleared.top(); y <= cleared.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = cleared.left(); x <= cleared.right(); ++x) {
            if ((row[x] & RGB_MASK) == key_rgb) {
                row[x] = 0;
            }
        }
    }
}

void ClearPixels(QImage& image, const QRegion& region) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        return;
    }
    for (const QRect& r : region& image.rect()) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(row + r.left(), row + r.right() + 1, QRgb{0});
        }
    }
}

QSize DeviceSize(const QSize& logical, qreal ratio) {
    return QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio));
}

QRegion DeviceRegionCovering(const QRegion& logical, qreal ratio) {
    if (ratio == 1.0) {
        return logical;
    }
    QRegion device;
    for (const QRect& r : logical) {
        const int left = static_cast<int>(std::floor(r.x() * ratio));
        const int top = static_cast<int>(std::floor(r.y() * ratio));
        const int right = static_cast<int>(std::ceil((r.x() + r.width()) * ratio));
        const int bottom = static_cast<int>(std::ceil((r.y() + r.height()) * ratio));
        device += QRect(left, top, right - left, bottom - top);
    }
    return device;
}

QRegion LogicalRegionCovering(const QRegion& device, qreal ratio) {
    if (ratio == 1.0 || ratio <= 0) {
        return device;
    }
    QRegion logical;
    for (const QRect& r : device) {
        const int left = static_cast<int>(std::floor(r.x() / ratio));
        const int top = static_cast<int>(std::floor(r.y() / ratio));
        const int right = static_cast<int>(std::ceil((r.x() + r.width()) / ratio));
        const int bottom = static_cast<int>(std::ceil((r.y() + r.height()) / ratio));
        logical += QRect(left, top, right - left, bottom - top);
    }
    return logical;
}

ColorKey::SeeThrough ColorKey::DefaultSeeThrough() {
    return CurrentWindowSystem().DefaultSeeThrough();
}

ColorKey::ColorKey(QWidget* window, const QColor& key, SeeThrough how)
    : QObject(window), window_(window), key_(key), how_(how) {
    if (how_ == SeeThrough::kSystem) {
        // The window system reads no pixels of ours: nothing to watch.
        ApplySystemKey();
        return;
    }
    if (how_ == SeeThrough::kAlpha) {
        // A picture with an alpha channel; the key colour still fills the
        // background, and goes transparent as each repaint is read below.
        window_->setAttribute(Qt::WA_TranslucentBackground);
    }
    refresh_timer_.setSingleShot(true);
    refresh_timer_.setInterval(0);
    connect(&refresh_timer_, &QTimer::timeout, this, &ColorKey::RefreshDirty);
    // An empty child above all others, covering the window: Qt paints it
    // after everything else in each repaint and before it sends the picture
    // to the display, which is when the new shape has to go out. Sent after
    // the picture, the old shape would show the key colour for a moment
    // where strokes have just gone.
    last_painted_ = new QWidget(window_);
    last_painted_->setObjectName(QStringLiteral("ColorKeyShapeStep"));
    last_painted_->setAttribute(Qt::WA_TransparentForMouseEvents);
    last_painted_->setAttribute(Qt::WA_NoSystemBackground);
    last_painted_->setGeometry(window_->rect());
    last_painted_->raise();
    window_->installEventFilter(this);
    last_painted_->installEventFilter(this);
    if (window_->isVisible()) {
        Refresh();
    }
}

void ColorKey::ApplySystemKey() {
    CurrentWindowSystem().SetSystemColorKey(window_, enabled_ ? std::optional(key_) : std::nullopt,
                                            opacity_);
}

void ColorKey::SetKeyColor(const QColor& key) {
    key_ = key;
    ApplyKeyChange();
}

void ColorKey::SetEnabled(bool on) {
    enabled_ = on;
    ApplyKeyChange();
}

void ColorKey::ApplyKeyChange() {
    if (how_ == SeeThrough::kSystem) {
        ApplySystemKey();
        return;
    }
    Refresh();
    if (how_ == SeeThrough::kAlpha) {
        // The pixels made transparent are those of the old key, or of none.
        window_->update();
    }
}

void ColorKey::SetOpacity(int alpha) {
    opacity_ = std::clamp(alpha, 0, 255);
    if (how_ == SeeThrough::kSystem) {
        ApplySystemKey();
    } else {
        CurrentWindowSystem().SetOpacity(window_, opacity_);
    }
}

void ColorKey::SetCovered(const QRegion& covered) {
    if (covered == covered_) {
        return;
    }
    if (how_ == SeeThrough::kAlpha) {
        // Drawn anew where it was or is covered, and cleared there as it is,
        // child by child: Qt keeps the pixels of an opaque child when its
        // parent alone is repainted, and repaints such a child on its own,
        // without the step above all others.
        const QRegion changed = covered_.xored(covered);
        window_->update(changed);
        for (QWidget* child : window_->findChildren<QWidget*>()) {
            if (child == last_painted_ || child->isWindow()) {
                continue;
            }
            if (covered.isEmpty()) {
                child->removeEventFilter(this);
            } else if (covered_.isEmpty()) {
                child->installEventFilter(this);
            }
            const QRegion own =
                changed.translated(-child->mapTo(window_, QPoint())) & child->rect();
            if (!own.isEmpty()) {
                child->update(own);
            }
        }
    }
    covered_ = covered;
    ApplyShape(true);
}

bool ColorKey::ClearAfterPainting(QWidget* child, QPaintEvent* event) {
    if (redispatching_ || rendering_ || covered_.isEmpty()) {
        return false;
    }
    // Painted here, then cleared where covered, before Qt sends the picture.
    redispatching_ = true;
    QCoreApplication::sendEvent(child, event);
    redispatching_ = false;
    if (QImage* store = StoreImage()) {
        const QRegion painted = event->region().translated(child->mapTo(window_, QPoint()));
        ClearPixels(*store, DeviceRegionCovering(painted & covered_, ratio_));
    }
    return true;
}

void ColorKey::Refresh() {
    if (how_ == SeeThrough::kSystem) {
        ratio_ = window_->devicePixelRatio();
        device_size_ = DeviceSize(window_->size(), ratio_);
        device_visible_ = enabled_ ? VisibleRegion(RenderedPixels(), key_)
                                   : QRegion(QRect(QPoint(), device_size_));
        return;
    }
    device_visible_ = QRegion();
    dirty_ = QRegion(window_->rect());
    RefreshDirty();
}

QRegion ColorKey::Visible() const {
    return LogicalRegionCovering(device_visible_, ratio_) & window_->rect();
}

QImage* ColorKey::StoreImage() const {
    // Before the first paint, after a resize and after a change of screen the
    // store may hold no picture, or none of this size; it is not read then.
    QBackingStore* store = window_->backingStore();
    if (!store_painted_ || store == nullptr) {
        return nullptr;
    }
    QPaintDevice* device = store->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    const QSize device_size = DeviceSize(window_->size(), window_->devicePixelRatio());
    return image->devicePixelRatio() == window_->devicePixelRatio() && image->size() == device_size
               ? image
               : nullptr;
}

QImage ColorKey::RenderedPixels() {
    // render() first hands every child its pending move and resize, hidden
    // popup menus included, which lays them out and loads their fonts for
    // nothing: a menu lays itself out when it opens.
    for (QMenu* menu : window_->findChildren<QMenu*>()) {
        if (!menu->isVisible()) {
            menu->setAttribute(Qt::WA_PendingMoveEvent, false);
            menu->setAttribute(Qt::WA_PendingResizeEvent, false);
        }
    }
    // Drawn whole at the window's ratio: a part drawn on its own could fall
    // differently on the device pixels at a fractional ratio.
    QImage whole(device_size_, QImage::Format_RGB32);
    whole.setDevicePixelRatio(ratio_);
    whole.fill(key_);
    rendering_ = true;
    window_->render(&whole);
    rendering_ = false;
    return whole;
}

void ColorKey::RefreshDirty() {
    refresh_timer_.stop();
    const qreal ratio = window_->devicePixelRatio();
    const QSize device_size = DeviceSize(window_->size(), ratio);
    if (ratio != ratio_ || device_size != device_size_) {
        ratio_ = ratio;
        device_size_ = device_size;
        device_visible_ = QRegion();
        dirty_ = QRegion(window_->rect());
    }
    const QRect device_rect(QPoint(), device_size_);
    QRegion visible(device_rect);
    if (enabled_ && !device_size_.isEmpty()) {
        // Drawing the whole window again after every repaint would cost more
        // than the repaint itself; only the repainted parts can have changed.
        visible = device_visible_ & device_rect;
        const QRegion dirty = DeviceRegionCovering(dirty_, ratio_) & device_rect;
        if (!dirty.isEmpty()) {
            // Rectangle by rectangle: the texts changing each second lie far
            // apart, and their bounding box would be most of the window.
            // The pixels the window has just been drawn with are in its backing
            // store (an image on the raster platforms); reading them back is
            // much cheaper than drawing the window a second time.
            QImage* store = StoreImage();
            QImage rendered;
            const QImage* drawn = store;
            if (drawn == nullptr) {
                rendered = RenderedPixels();
                drawn = &rendered;
            }
            // Inside a repaint, before the picture goes out.
            const bool clear = how_ == SeeThrough::kAlpha && in_repaint_ && store != nullptr;
            QRegion fresh;
            for (const QRect& r : dirty) {
                fresh += VisibleRegion(*drawn, key_, r);
                if (clear) {
                    ClearKeyPixels(*store, key_, r);
                }
            }
            visible = (visible - dirty) + fresh;
        }
    }
    // The compositors that take the alpha key ignore the shape: the part a
    // window of ours stands over is drawn transparent, the key on or off.
    if (how_ == SeeThrough::kAlpha && in_repaint_ && !covered_.isEmpty()) {
        if (QImage* store = StoreImage()) {
            ClearPixels(*store, DeviceRegionCovering(dirty_ & covered_, ratio_) & device_rect);
        }
    }
    dirty_ = QRegion();
    const bool changed = visible != device_visible_;
    device_visible_ = visible;
    ApplyShape(changed);
}

void ColorKey::ApplyShape(bool changed) {
    QWindow* handle = window_->windowHandle();
    if (handle == nullptr || handle->handle() == nullptr) {
        return;
    }
    // In device pixels where the window system takes them, so that a
    // fractional ratio loses nothing.
    std::optional<QRegion> shape =
        enabled_ ? std::optional<QRegion>(device_visible_) : std::nullopt;
    if (!covered_.isEmpty()) {
        shape = shape.value_or(QRegion(QRect(QPoint(), device_size_))) -
                DeviceRegionCovering(covered_, ratio_);
    }
    if (native_window_ == handle->winId() && native_shape_ == shape) {
        return;
    }
    // Inside a repaint the picture goes out right after the shape; when it
    // draws every pixel the new shape shows, the server need not ask for them.
    // At a fractional ratio the flushed device pixels may fall short of the
    // repaint's.
    const bool same_window = native_window_ == handle->winId() && native_shape_.has_value();
    bool shown_parts_drawn = false;
    if (in_repaint_ && same_window && shape && ratio_ == std::floor(ratio_)) {
        const QRegion newly_shown = *shape - *native_shape_;
        shown_parts_drawn = (newly_shown - DeviceRegionCovering(repaint_, ratio_)).isEmpty();
    }
    const ShapeKind kind = how_ == SeeThrough::kAlpha ? ShapeKind::kInput : ShapeKind::kBounding;
    if (CurrentWindowSystem().SetWindowShape(window_, shape, shown_parts_drawn, kind)) {
        native_window_ = handle->winId();
        native_shape_ = shape;
        // The picture's flush sends the shape with it; outside a repaint
        // nothing else may send it for a while.
        if (!in_repaint_) {
            FlushWindowSystem();
        }
        return;
    }
    if (!changed && handle->mask() == QtMask()) {
        return;
    }
    // The mask goes on the native window only: a QWidget mask would also clip
    // render() above, and the next mask would be taken from a clipped picture.
    handle->setMask(QtMask());
    FlushWindowSystem();
}

QRegion ColorKey::QtMask() const {
    if (!enabled_ && covered_.isEmpty()) {
        return QRegion();
    }
    // An empty mask means "no mask" and shows everything; a region that lies
    // wholly outside the window hides it all instead.
    const QRegion visible = (enabled_ ? Visible() : QRegion(window_->rect())) - covered_;
    return visible.isEmpty() ? QRegion(-1, -1, 1, 1) : visible;
}

bool ColorKey::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Paint:
            // The empty child above all others gets, in each repaint, all of
            // what is repainted, after the rest of the window is drawn; the
            // window and its other children get parts of the same. render()
            // below repaints them too, which must not count.
            if (watched == last_painted_ && !rendering_) {
                const QRegion painted =
                    static_cast<QPaintEvent*>(event)->region().translated(last_painted_->pos());
                dirty_ += painted;
                store_painted_ = true;
                if (StoreImage() != nullptr) {
                    in_repaint_ = true;
                    repaint_ = painted;
                    RefreshDirty();
                    repaint_ = QRegion();
                    in_repaint_ = false;
                } else {
                    refresh_timer_.start();
                }
            } else if (watched != window_ && watched != last_painted_) {
                return ClearAfterPainting(static_cast<QWidget*>(watched),
                                          static_cast<QPaintEvent*>(event));
            }
            break;
        case QEvent::ChildAdded:
            if (watched == window_ && last_painted_ != nullptr) {
                last_painted_->raise();
            }
            break;
        case QEvent::Show:
        case QEvent::WinIdChange:
            // Before the window maps, so that it never shows unmasked.
            if (watched == window_) {
                Refresh();
            }
            break;
        case QEvent::ScreenChangeInternal:
        case QEvent::Resize:
            if (watched == window_) {
                if (last_painted_ != nullptr) {
                    last_painted_->setGeometry(window_->rect());
                }
                // A new, empty backing store comes with the size or the screen.
                store_painted_ = false;
                dirty_ = QRegion(window_->rect());
                refresh_timer_.start();
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace gameclock::desktop
