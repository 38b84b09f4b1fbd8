#include "widgets/windowsystem.h"

#include <QWindow>

#ifdef GAMECLOCK_HAVE_XCB
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <unordered_map>
#include <vector>
#endif

namespace {

#ifdef GAMECLOCK_HAVE_XCB
// The application's X connection; null on other platforms, offscreen included.
xcb_connection_t* XConnection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Drops the Expose events that a window's own shape change caused where the
// picture sent after it draws the same pixels anyway. The server gives each
// event the sequence number of the last request it had handled, so events
// carrying the shape request's number were made by it (or at the same moment)
// and come before the picture is drawn.
class ShapeExposureFilter : public QAbstractNativeEventFilter {
  public:
    static ShapeExposureFilter& Instance() {
        static ShapeExposureFilter filter;
        return filter;
    }

    void ShapeSet(xcb_window_t window, unsigned int sequence) { last_shape_[window] = sequence; }

    void Skip(xcb_window_t window, const QRegion& region) {
        const auto shape = last_shape_.find(window);
        if (shape == last_shape_.end()) {
            return;
        }
        if (!installed_ && QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->installNativeEventFilter(this);
            installed_ = true;
        }
        pending_[window] = {shape->second, region, false};
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (pending_.empty() || type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_EXPOSE) {
            return false;
        }
        const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
        const auto it = pending_.find(expose->window);
        if (it == pending_.end()) {
            return false;
        }
        Pending& pending = it->second;
        if (event->full_sequence != pending.sequence) {
            pending_.erase(it);  // past that shape change: a real exposure
            return false;
        }
        const QRect rect(expose->x, expose->y, expose->width, expose->height);
        // Qt gathers the rectangles of one exposure until the last (count 0):
        // once one of them has gone through, the rest must follow it.
        const bool skip = !pending.passed && (QRegion(rect) - pending.region).isEmpty();
        pending.passed = pending.passed || !skip;
        if (expose->count == 0) {
            pending_.erase(it);
        }
        return skip;
    }

  private:
    struct Pending {
        unsigned int sequence;
        QRegion region;
        bool passed;
    };
    std::unordered_map<xcb_window_t, unsigned int> last_shape_;
    std::unordered_map<xcb_window_t, Pending> pending_;
    bool installed_ = false;
};
#endif

}  // namespace

void FlushWindowSystem() {
#ifdef GAMECLOCK_HAVE_XCB
    // The offscreen platform offers the interface too, without a connection.
    if (xcb_connection_t* connection = XConnection()) {
        xcb_flush(connection);
    }
#endif
}

bool MouseButtonHeldNow(Qt::MouseButton button) {
#ifdef GAMECLOCK_HAVE_XCB
    xcb_connection_t* connection = XConnection();
    int number = 0;
    switch (button) {
        case Qt::LeftButton:
            number = 1;
            break;
        case Qt::MiddleButton:
            number = 2;
            break;
        case Qt::RightButton:
            number = 3;
            break;
        default:
            break;
    }
    if (connection == nullptr || number == 0) {
        return true;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
    if (reply == nullptr) {
        return true;
    }
    const bool held = (reply->mask & (XCB_BUTTON_MASK_1 << (number - 1))) != 0;
    std::free(reply);
    return held;
#else
    (void)button;
    return true;
#endif
}

bool SetX11WindowShape(QWindow* window, const std::optional<QRegion>& device_region) {
#ifdef GAMECLOCK_HAVE_XCB
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr ||
        QGuiApplication::platformName() != QLatin1String("xcb")) {
        return false;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (!device_region) {
        const xcb_void_cookie_t request =
            xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_NONE);
        ShapeExposureFilter::Instance().ShapeSet(id, request.sequence);
        return true;
    }
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(static_cast<std::size_t>(device_region->rectCount()));
    for (const QRect& r : *device_region) {
        rects.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                         static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
    }
    // No rectangles at all is a valid shape that shows nothing.
    const xcb_void_cookie_t request = xcb_shape_rectangles(
        connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
        static_cast<uint32_t>(rects.size()), rects.data());
    ShapeExposureFilter::Instance().ShapeSet(id, request.sequence);
    return true;
#else
    (void)window;
    (void)device_region;
    return false;
#endif
}

void SkipShapeExposures(QWindow* window, const QRegion& device_region) {
#ifdef GAMECLOCK_HAVE_XCB
    if (window == nullptr || window->handle() == nullptr || device_region.isEmpty() ||
        XConnection() == nullptr) {
        return;
    }
    ShapeExposureFilter::Instance().Skip(static_cast<xcb_window_t>(window->winId()), device_region);
#else
    (void)window;
    (void)device_region;
#endif
}
