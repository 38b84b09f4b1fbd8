#include "widgets/desktop/x11/x11windowsystem.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "widgets/desktop/platformchoice.h"

namespace gameclock::desktop {

namespace {

// The application's X connection; null on other platforms, offscreen included.
xcb_connection_t* XConnection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The application's X connection where `window` has a native X11 window.
xcb_connection_t* XConnectionOf(const QWindow* window) {
    if (window == nullptr || window->handle() == nullptr ||
        QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    return XConnection();
}

// The events a window has asked for, read once per native window: Qt picks
// them when it creates the window.
std::uint32_t EventMask(xcb_connection_t* connection, xcb_window_t window) {
    static std::unordered_map<xcb_window_t, std::uint32_t> masks;
    const auto known = masks.find(window);
    if (known != masks.end()) {
        return known->second;
    }
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    if (reply == nullptr) {
        return 0;
    }
    const std::uint32_t mask = reply->your_event_mask;
    std::free(reply);
    masks.emplace(window, mask);
    return mask;
}

// The child of the root that holds `window`: a window manager's frame around
// it, or the window itself.
xcb_window_t TopLevelAncestor(xcb_connection_t* connection, xcb_window_t window) {
    for (;;) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (tree == nullptr) {
            return window;
        }
        const bool top = tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (top) {
            return window;
        }
        window = parent;
    }
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    xcb_atom_t value = XCB_ATOM_NONE;
    if (reply != nullptr) {
        value = reply->atom;
    }
    std::free(reply);
    return value;
}

// Connects to $DISPLAY (with $XAUTHORITY) and disconnects at once.
bool XDisplayAnswers() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        return false;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

QString WindowManagerNameOf(xcb_connection_t* connection) {
    if (connection == nullptr) {
        return {};
    }
    const auto atom = [connection](const char* name) { return Atom(connection, name); };
    // The window manager's check window carries its name (the EWMH way).
    const auto property = [connection](xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, name, type, 0, 256), nullptr);
        QByteArray value;
        if (reply != nullptr && reply->type == type) {
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        }
        std::free(reply);
        return value;
    };
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const QByteArray check = property(root, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() != sizeof(xcb_window_t)) {
        return {};
    }
    xcb_window_t wm = XCB_WINDOW_NONE;
    std::memcpy(&wm, check.constData(), sizeof wm);
    return QString::fromUtf8(property(wm, atom("_NET_WM_NAME"), atom("UTF8_STRING")));
}

void SetWindowType(QWindow* window, const char* type) {
    xcb_connection_t* connection = XConnectionOf(window);
    if (connection == nullptr) {
        return;
    }
    const xcb_atom_t value = Atom(connection, type);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()),
                        Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &value);
}

bool ButtonHeld(xcb_connection_t* connection, Qt::MouseButton button) {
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
}

bool IsXwayland(xcb_connection_t* connection) {
    if (connection == nullptr) {
        return false;
    }
    static constexpr char kName[] = "XWAYLAND";
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr);
    const bool present = reply != nullptr && reply->present != 0;
    std::free(reply);
    if (present) {
        return true;
    }
    // Xwayland before 23.1 has no extension of its own, but names its outputs
    // XWAYLAND0, XWAYLAND1...
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
        return screen->name().startsWith(QLatin1String(kName));
    });
}

bool StackAboveManagedWindows(QWindow* window) {
    xcb_connection_t* connection = XConnectionOf(window);
    if (connection == nullptr) {
        return false;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (tree == nullptr) {
        return true;
    }
    // The root's children, from the bottom up; ours among them.
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    const int ours = static_cast<int>(std::find(children, children + count, id) - children);
    std::vector<xcb_window_t> above(children + std::min(ours + 1, count), children + count);
    std::free(tree);
    if (ours >= count || above.empty()) {
        return true;
    }
    // Our own windows count as ours in the frames window managers put them in.
    std::vector<xcb_window_t> own;
    for (const QWindow* mine : QGuiApplication::allWindows()) {
        if (mine->handle() != nullptr && mine->isVisible()) {
            own.push_back(TopLevelAncestor(connection, static_cast<xcb_window_t>(mine->winId())));
        }
    }
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    std::vector<xcb_get_geometry_cookie_t> geometries;
    for (const xcb_window_t other : above) {
        attributes.push_back(xcb_get_window_attributes(connection, other));
        geometries.push_back(xcb_get_geometry(connection, other));
    }
    QRect ours_rect;
    if (xcb_get_geometry_reply_t* g =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr)) {
        ours_rect = QRect(g->x, g->y, g->width, g->height);
        std::free(g);
    }
    xcb_window_t highest_cover = XCB_WINDOW_NONE;
    for (std::size_t i = 0; i < above.size(); ++i) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(connection, attributes[i], nullptr);
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(connection, geometries[i], nullptr);
        const bool covers = a != nullptr && g != nullptr &&
                            a->map_state == XCB_MAP_STATE_VIEWABLE && a->override_redirect == 0 &&
                            a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT &&
                            std::find(own.begin(), own.end(), above[i]) == own.end() &&
                            QRect(g->x, g->y, g->width, g->height).intersects(ours_rect);
        std::free(a);
        std::free(g);
        if (covers) {
            highest_cover = above[i];
        }
    }
    if (highest_cover != XCB_WINDOW_NONE) {
        const std::uint32_t values[] = {highest_cover, XCB_STACK_MODE_ABOVE};
        xcb_configure_window(connection, id,
                             XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
        xcb_flush(connection);
    }
    return true;
}

void StackBelowOf(QWindow* window, QWindow* other) {
    xcb_connection_t* connection = XConnectionOf(window);
    if (connection == nullptr || XConnectionOf(other) == nullptr) {
        return;
    }
    const std::uint32_t values[] = {
        TopLevelAncestor(connection, static_cast<xcb_window_t>(other->winId())),
        XCB_STACK_MODE_BELOW};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    xcb_flush(connection);
}

void WatchRootRestacking(std::function<void()> restacked) {
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    // The root's children report their maps and restacks to the root; the
    // events the application already asks of the root stay asked for.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = EventMask(connection, root) | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    class Filter final : public QAbstractNativeEventFilter {
      public:
        Filter(xcb_window_t root, std::function<void()> restacked)
            : root_(root), restacked_(std::move(restacked)) {}
        bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
            if (type != QByteArrayLiteral("xcb_generic_event_t")) {
                return false;
            }
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            const auto kind = static_cast<std::uint8_t>(event->response_type & 0x7f);
            if ((kind == XCB_CONFIGURE_NOTIFY &&
                 reinterpret_cast<const xcb_configure_notify_event_t*>(event)->event == root_) ||
                (kind == XCB_MAP_NOTIFY &&
                 reinterpret_cast<const xcb_map_notify_event_t*>(event)->event == root_)) {
                restacked_();
            }
            return false;
        }

      private:
        xcb_window_t root_;
        std::function<void()> restacked_;
    };
    static std::unique_ptr<Filter> filter;
    if (filter != nullptr) {
        qGuiApp->removeNativeEventFilter(filter.get());
    }
    filter = std::make_unique<Filter>(root, std::move(restacked));
    qGuiApp->installNativeEventFilter(filter.get());
}

bool SetShape(QWindow* window, const std::optional<QRegion>& device_region, bool shown_parts_drawn,
              ShapeKind kind) {
    xcb_connection_t* connection = XConnectionOf(window);
    if (connection == nullptr) {
        return false;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_shape_kind_t shape_kind =
        kind == ShapeKind::kInput ? XCB_SHAPE_SK_INPUT : XCB_SHAPE_SK_BOUNDING;
    // The server reports the parts a shape newly shows (Expose) while it
    // handles the request; unasked for, none are reported.
    const std::uint32_t mask =
        shown_parts_drawn && kind == ShapeKind::kBounding ? EventMask(connection, id) : 0;
    const bool hush = (mask & XCB_EVENT_MASK_EXPOSURE) != 0;
    if (hush) {
        const std::uint32_t without_exposures = mask & ~std::uint32_t{XCB_EVENT_MASK_EXPOSURE};
        xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &without_exposures);
    }
    if (!device_region) {
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, shape_kind, id, 0, 0, XCB_NONE);
    } else {
        std::vector<xcb_rectangle_t> rects;
        rects.reserve(static_cast<std::size_t>(device_region->rectCount()));
        for (const QRect& r : *device_region) {
            rects.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                             static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
        }
        // No rectangles at all is a valid shape that shows nothing.
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, shape_kind, XCB_CLIP_ORDERING_UNSORTED,
                             id, 0, 0, static_cast<uint32_t>(rects.size()), rects.data());
    }
    if (hush) {
        xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
    }
    return true;
}

}  // namespace

X11WindowSystem::X11WindowSystem() {
    // Restacks come in bursts (a window dragged across the screen): one look
    // after each burst.
    settle_ = new QTimer(qApp);
    settle_->setSingleShot(true);
    settle_->setInterval(50);
    QObject::connect(settle_, &QTimer::timeout, settle_, [this] { RestackOverlays(); });
}

void X11WindowSystem::Flush() {
    // The offscreen platform offers the interface too, without a connection.
    if (xcb_connection_t* connection = XConnection()) {
        xcb_flush(connection);
    }
}

void X11WindowSystem::PrepareOverlay(QWidget* window) {
    if (overlays_.empty()) {
        WatchRootRestacking([this] {
            if (!settle_->isActive()) {
                settle_->start();
            }
        });
    }
    overlays_.emplace_back(window);
    GenericWindowSystem::PrepareOverlay(window);
}

void X11WindowSystem::RestackOverlays() {
    for (const QPointer<QWidget>& overlay : overlays_) {
        if (overlay != nullptr && overlay->isVisible()) {
            StackAboveManagedWindows(overlay->windowHandle());
        }
    }
}

void X11WindowSystem::RaiseOverlay(QWidget* window) {
    if (!StackAboveManagedWindows(window->windowHandle())) {
        GenericWindowSystem::RaiseOverlay(window);
    }
}

void X11WindowSystem::StackBelow(QWidget* window, QWidget* other) {
    StackBelowOf(window->windowHandle(), other->windowHandle());
}

void X11WindowSystem::PrepareCloseOnlyFrame(QWidget* window) {
    // Told before the window is mapped.
    if (WindowManagerName() == QLatin1String("Openbox")) {
        window->winId();  // makes the native window
        SetWindowType(window->windowHandle(), "_NET_WM_WINDOW_TYPE_TOOLBAR");
    }
}

SeeThrough X11WindowSystem::DefaultSeeThrough() const {
    // KWin's Wayland session ignores the shape of Xwayland's windows; the
    // other compositors honour it, where the shape has been tried longest.
    return ServerIsXwayland() && WindowManagerName() == QLatin1String("KWin") ? SeeThrough::kAlpha
                                                                              : SeeThrough::kShape;
}

bool X11WindowSystem::SetWindowShape(QWidget* window, const std::optional<QRegion>& device_region,
                                     bool shown_parts_drawn, ShapeKind kind) {
    return SetShape(window->windowHandle(), device_region, shown_parts_drawn, kind);
}

bool X11WindowSystem::MouseButtonHeldNow(Qt::MouseButton button) {
    return ButtonHeld(XConnection(), button);
}

QString X11WindowSystem::WindowManagerName() const {
    return WindowManagerNameOf(XConnection());
}

bool X11WindowSystem::ServerIsXwayland() const {
    return IsXwayland(XConnection());
}

std::unique_ptr<WindowSystem> MakeWindowSystem(const QString& platform_name) {
    if (platform_name == QLatin1String("xcb")) {
        return std::make_unique<X11WindowSystem>();
    }
    return std::make_unique<GenericWindowSystem>();
}

std::optional<std::string> PlatformBeforeApplication() {
    return ChoosePlatform(SessionEnvironmentNow(), XDisplayAnswers);
}

}  // namespace gameclock::desktop
