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
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/desk.h"
#include "widgets/desktop/platformchoice.h"

namespace gameclock::desktop {

namespace {

// The application's X connection; null on other platforms, offscreen included.
xcb_connection_t* XConnection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The screen of the display the application opened ($DISPLAY's ":N.S").
const xcb_screen_t* DefaultScreen(xcb_connection_t* connection) {
    int number = 0;
    char* host = nullptr;
    int display_number = 0;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || xcb_parse_display(display, &host, &display_number, &number) == 0) {
        number = 0;
    }
    std::free(host);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    const xcb_screen_t* first = it.data;
    for (int i = 0; it.rem > 0; ++i, xcb_screen_next(&it)) {
        if (i == number) {
            return it.data;
        }
    }
    return first;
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
std::unordered_map<xcb_window_t, std::uint32_t>& KnownEventMasks() {
    static std::unordered_map<xcb_window_t, std::uint32_t> masks;
    return masks;
}

std::uint32_t EventMask(xcb_connection_t* connection, xcb_window_t window) {
    auto& masks = KnownEventMasks();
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

// Asks for the events `bits` of `window` too, keeping those the application
// asks for already.
void AddEvents(xcb_connection_t* connection, xcb_window_t window, std::uint32_t bits) {
    const std::uint32_t mask = EventMask(connection, window) | bits;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    KnownEventMasks()[window] = mask;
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
    const xcb_window_t root = DefaultScreen(connection)->root;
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
    const xcb_window_t root = DefaultScreen(connection)->root;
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

// The root of the screen that `window` stands on: on ":N.1" not the first
// screen's. None when the window is gone.
xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    xcb_window_t root = XCB_WINDOW_NONE;
    if (tree != nullptr) {
        root = tree->root;
    }
    std::free(tree);
    return root;
}

// The application's shown top-level windows, each as the frame a window
// manager put it in, where there is one.
std::vector<xcb_window_t> OwnTopLevels(xcb_connection_t* connection) {
    std::vector<xcb_window_t> own;
    for (const QWindow* mine : QGuiApplication::allWindows()) {
        if (mine->handle() != nullptr && mine->isVisible()) {
            own.push_back(TopLevelAncestor(connection, static_cast<xcb_window_t>(mine->winId())));
        }
    }
    return own;
}

// The root's children, from the bottom of the stack up.
std::vector<xcb_window_t> RootChildren(xcb_connection_t* connection, xcb_window_t root) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (tree == nullptr) {
        return {};
    }
    const xcb_window_t* children = xcb_query_tree_children(tree);
    std::vector<xcb_window_t> list(children, children + xcb_query_tree_children_length(tree));
    std::free(tree);
    return list;
}

// The root's children above `window`, from the bottom up; empty when it is
// not one of them (a managed window inside its frame) or the server fails.
std::vector<xcb_window_t> ChildrenAbove(xcb_connection_t* connection, xcb_window_t root,
                                        xcb_window_t window) {
    const std::vector<xcb_window_t> children = RootChildren(connection, root);
    const auto ours = std::find(children.begin(), children.end(), window);
    if (ours == children.end()) {
        return {};
    }
    return {ours + 1, children.end()};
}

// The highest of `above` that covers part of `window` and is another
// program's managed window: mapped, not override-redirect, not input-only.
xcb_window_t HighestCover(xcb_connection_t* connection, xcb_window_t window,
                          const std::vector<xcb_window_t>& above) {
    const std::vector<xcb_window_t> own = OwnTopLevels(connection);
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    std::vector<xcb_get_geometry_cookie_t> geometries;
    attributes.reserve(above.size());
    geometries.reserve(above.size());
    for (const xcb_window_t other : above) {
        attributes.push_back(xcb_get_window_attributes(connection, other));
        geometries.push_back(xcb_get_geometry(connection, other));
    }
    QRect ours;
    if (xcb_get_geometry_reply_t* g =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr)) {
        ours = QRect(g->x, g->y, g->width, g->height);
        std::free(g);
    }
    xcb_window_t highest = XCB_WINDOW_NONE;
    for (std::size_t i = 0; i < above.size(); ++i) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(connection, attributes[i], nullptr);
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(connection, geometries[i], nullptr);
        const bool covers = a != nullptr && g != nullptr &&
                            a->map_state == XCB_MAP_STATE_VIEWABLE && a->override_redirect == 0 &&
                            a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT &&
                            std::find(own.begin(), own.end(), above[i]) == own.end() &&
                            QRect(g->x, g->y, g->width, g->height).intersects(ours);
        std::free(a);
        std::free(g);
        if (covers) {
            highest = above[i];
        }
    }
    return highest;
}

// Puts `window`, one of the root's children, just above the highest managed
// window of another program that covers part of it. False without an X
// connection.
bool StackAboveManagedWindows(QWindow* window) {
    xcb_connection_t* connection = XConnectionOf(window);
    if (connection == nullptr) {
        return false;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::vector<xcb_window_t> above = ChildrenAbove(connection, RootOf(connection, id), id);
    if (above.empty()) {
        return true;
    }
    const xcb_window_t cover = HighestCover(connection, id, above);
    if (cover != XCB_WINDOW_NONE) {
        const std::uint32_t values[] = {cover, XCB_STACK_MODE_ABOVE};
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

// Our own top-level windows, to be told apart from the other programs'.
std::vector<xcb_window_t> OwnWindows() {
    std::vector<xcb_window_t> own;
    for (const QWindow* window : QGuiApplication::allWindows()) {
        if (window->handle() != nullptr) {
            own.push_back(static_cast<xcb_window_t>(window->winId()));
        }
    }
    return own;
}

// What a change among the root's children may do to the overlays.
enum class ChildChange {
    kMayCover,  // mapped, moved or restacked: it may now stand over one
    kUncovers,  // unmapped, destroyed, reparented; or created, unmapped
    kNone,      // another program's override-redirect window, never counted as a cover
};

// Another program's override-redirect window: only managed windows cover the
// overlays, and restacking or moving one window moves no other.
bool OthersUnmanaged(xcb_window_t window, std::uint8_t override_redirect) {
    if (override_redirect == 0) {
        return false;
    }
    const std::vector<xcb_window_t> own = OwnWindows();
    return std::find(own.begin(), own.end(), window) == own.end();
}

// The change that a SubstructureNotify event of the root tells; none for any
// other event, the root's own ConfigureNotify (a new screen size) included.
std::optional<ChildChange> RootChildChange(const xcb_generic_event_t* event, xcb_window_t root) {
    // These events all carry the window asked about and the window that
    // changed in their first two fields.
    const auto* notify = reinterpret_cast<const xcb_map_notify_event_t*>(event);
    if (notify->event != root || notify->window == root) {
        return std::nullopt;
    }
    switch (event->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            return OthersUnmanaged(configure->window, configure->override_redirect)
                       ? ChildChange::kNone
                       : ChildChange::kMayCover;
        }
        case XCB_MAP_NOTIFY:
            return OthersUnmanaged(notify->window, notify->override_redirect)
                       ? ChildChange::kNone
                       : ChildChange::kMayCover;
        case XCB_CIRCULATE_NOTIFY:
            return ChildChange::kMayCover;
        case XCB_UNMAP_NOTIFY:
        case XCB_DESTROY_NOTIFY:
        case XCB_REPARENT_NOTIFY:
        case XCB_CREATE_NOTIFY:
        case XCB_GRAVITY_NOTIFY:
            return ChildChange::kUncovers;
        default:
            return std::nullopt;
    }
}

// Hands `changed` every change among the root's children. Qt never asks for
// these events, and they stop here: Qt 6 takes any ConfigureNotify that names
// the root for a resized screen and asks the server for every monitor again,
// at each move of another program's window.
void WatchRootChildren(std::function<void(ChildChange)> changed) {
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    // The root's children report their maps and restacks to the root; the
    // events the application already asks of the root stay asked for.
    const xcb_window_t root = DefaultScreen(connection)->root;
    AddEvents(connection, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    xcb_flush(connection);

    class Filter final : public QAbstractNativeEventFilter {
      public:
        Filter(xcb_window_t root, std::function<void(ChildChange)> changed)
            : root_(root), changed_(std::move(changed)) {}
        bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
            if (type != QByteArrayLiteral("xcb_generic_event_t")) {
                return false;
            }
            const std::optional<ChildChange> change =
                RootChildChange(static_cast<const xcb_generic_event_t*>(message), root_);
            if (!change) {
                return false;
            }
            if (*change != ChildChange::kNone) {
                changed_(*change);
            }
            return true;
        }

      private:
        xcb_window_t root_;
        std::function<void(ChildChange)> changed_;
    };
    static std::unique_ptr<Filter> filter;
    if (filter != nullptr) {
        qGuiApp->removeNativeEventFilter(filter.get());
    }
    filter = std::make_unique<Filter>(root, std::move(changed));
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
        // No rectangles at all is a valid shape that shows nothing, but mutter
        // keeps the shape before it then: one pixel outside the window hides
        // it all everywhere.
        if (rects.empty()) {
            rects.push_back({-1, -1, 1, 1});
        }
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, shape_kind, XCB_CLIP_ORDERING_UNSORTED,
                             id, 0, 0, static_cast<uint32_t>(rects.size()), rects.data());
    }
    if (hush) {
        xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
    }
    return true;
}

// The 32-bit values of a property, of any length up to `most`; empty when it
// is missing or of another type (`found` says which).
std::vector<std::uint32_t> Values(xcb_connection_t* connection, xcb_get_property_cookie_t cookie,
                                  xcb_atom_t type, bool* found = nullptr) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<std::uint32_t> values;
    const bool ok = reply != nullptr && reply->type == type && reply->format == 32;
    if (ok) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    if (found != nullptr) {
        *found = ok;
    }
    std::free(reply);
    return values;
}

xcb_get_property_cookie_t AskProperty(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t name, xcb_atom_t type, std::uint32_t most) {
    return xcb_get_property(connection, 0, window, name, type, 0, most);
}

// The windows whose struts count: the window manager's clients, or without
// one the mapped children of the root (a panel nobody manages).
std::vector<xcb_window_t> StrutWindows(xcb_connection_t* connection, xcb_window_t root) {
    bool managed = false;
    const std::vector<std::uint32_t> clients = Values(
        connection,
        AskProperty(connection, root, Atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 4096),
        XCB_ATOM_WINDOW, &managed);
    if (managed) {
        return {clients.begin(), clients.end()};
    }
    const std::vector<xcb_window_t> children = RootChildren(connection, root);
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    cookies.reserve(children.size());
    for (const xcb_window_t child : children) {
        cookies.push_back(xcb_get_window_attributes(connection, child));
    }
    std::vector<xcb_window_t> mapped;
    for (std::size_t i = 0; i < children.size(); ++i) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(connection, cookies[i], nullptr);
        if (a != nullptr && a->map_state == XCB_MAP_STATE_VIEWABLE) {
            mapped.push_back(children[i]);
        }
        std::free(a);
    }
    return mapped;
}

std::vector<gameclock::Strut> ReadStruts(xcb_connection_t* connection, xcb_window_t root,
                                         gameclock::PixelSize screen) {
    const std::vector<xcb_window_t> windows = StrutWindows(connection, root);
    const xcb_atom_t partial = Atom(connection, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t full = Atom(connection, "_NET_WM_STRUT");
    std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> cookies;
    cookies.reserve(windows.size());
    for (const xcb_window_t window : windows) {
        cookies.emplace_back(AskProperty(connection, window, partial, XCB_ATOM_CARDINAL, 12),
                             AskProperty(connection, window, full, XCB_ATOM_CARDINAL, 4));
    }
    std::vector<gameclock::Strut> struts;
    for (const auto& [partial_cookie, full_cookie] : cookies) {
        const std::vector<std::uint32_t> p = Values(connection, partial_cookie, XCB_ATOM_CARDINAL);
        const std::vector<std::uint32_t> f = Values(connection, full_cookie, XCB_ATOM_CARDINAL);
        const auto at = [](const std::vector<std::uint32_t>& v, std::size_t i) {
            return static_cast<int>(std::min<std::uint32_t>(v[i], 1U << 20));
        };
        if (p.size() == 12) {
            struts.push_back({at(p, 0), at(p, 1), at(p, 2), at(p, 3), at(p, 4), at(p, 5), at(p, 6),
                              at(p, 7), at(p, 8), at(p, 9), at(p, 10), at(p, 11)});
        } else if (f.size() == 4) {
            struts.push_back(
                gameclock::Strut::Full(at(f, 0), at(f, 1), at(f, 2), at(f, 3), screen));
        }
    }
    return struts;
}

// Device pixels of the desk from Qt's logical ones, and back: the clocks'
// places are told between programs that may scale differently.
qreal DeskRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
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
        WatchRootChildren([this](ChildChange change) {
            // Counted even when it uncovers: a restack of ours above a window
            // that has just gone fails, and the next raise must look again.
            ++child_changes_;
            if (change == ChildChange::kMayCover && !settle_->isActive()) {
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
            LookAbove(overlay);
        }
    }
}

void X11WindowSystem::RaiseOverlay(QWidget* window) {
    // Whatever stacks a window over the overlay reaches the watch, which puts
    // the overlay back within the settle time: with no change among the
    // root's children since the overlay was last put back, nothing stands
    // over it, and the periodic raise asks the server nothing.
    const auto looked = std::find_if(looks_.begin(), looks_.end(),
                                     [window](const Look& look) { return look.window == window; });
    if (looked != looks_.end() && looked->child_changes == child_changes_) {
        return;
    }
    if (!LookAbove(window)) {
        GenericWindowSystem::RaiseOverlay(window);
    }
}

bool X11WindowSystem::LookAbove(QWidget* window) {
    if (!StackAboveManagedWindows(window->windowHandle())) {
        return false;
    }
    // Only the watch tells of the changes that make another look worth it.
    if (!overlays_.empty()) {
        std::erase_if(looks_, [window](const Look& look) {
            return look.window == nullptr || look.window == window;
        });
        looks_.push_back({window, child_changes_});
    }
    return true;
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
    // KWin's Wayland session and Weston ignore the shape of Xwayland's
    // windows; mutter's shows a window whole whose shape leaves out all of
    // it, as under a table. The other compositors honour it, where the shape
    // has been tried longest.
    if (!ServerIsXwayland()) {
        return SeeThrough::kShape;
    }
    const QString wm = WindowManagerName();
    return wm == QLatin1String("KWin") || wm == QLatin1String("Weston WM") ||
                   wm == QLatin1String("Mutter") || wm == QLatin1String("GNOME Shell")
               ? SeeThrough::kAlpha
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

gameclock::ScreenAreas X11WindowSystem::Areas(const QScreen& screen) {
    gameclock::ScreenAreas areas = GenericWindowSystem::Areas(screen);
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return areas;
    }
    const xcb_screen_t* x_screen = DefaultScreen(connection);
    // Qt keeps a monitor's top-left corner in device pixels and scales its
    // size.
    const qreal ratio = screen.devicePixelRatio();
    const QRect geometry = screen.geometry();
    const gameclock::PixelRect monitor{geometry.x(), geometry.y(), qRound(geometry.width() * ratio),
                                       qRound(geometry.height() * ratio)};
    const gameclock::PixelSize size{x_screen->width_in_pixels, x_screen->height_in_pixels};
    const gameclock::PixelRect work =
        gameclock::MonitorWorkArea(monitor, size, ReadStruts(connection, x_screen->root, size));
    // Back to logical pixels, rounded inwards.
    const auto logical = [ratio](int device, int origin, bool up) {
        const qreal value = origin + (device - origin) / ratio;
        return static_cast<int>(up ? std::ceil(value) : std::floor(value));
    };
    QRect available(
        QPoint(logical(work.x, geometry.x(), true), logical(work.y, geometry.y(), true)),
        QPoint(logical(work.Right(), geometry.x(), false) - 1,
               logical(work.Bottom(), geometry.y(), false) - 1));
    if (QGuiApplication::screens().size() == 1) {
        available &= screen.availableGeometry();
    }
    if (!available.isEmpty()) {
        areas.available = {available.x(), available.y(), available.width(), available.height()};
    }
    return areas;
}

bool X11WindowSystem::IsActiveWindow(const QWidget* window) {
    xcb_connection_t* connection = XConnectionOf(window->windowHandle());
    if (connection == nullptr) {
        return GenericWindowSystem::IsActiveWindow(window);
    }
    bool found = false;
    const std::vector<std::uint32_t> active =
        Values(connection,
               AskProperty(connection, DefaultScreen(connection)->root,
                           Atom(connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1),
               XCB_ATOM_WINDOW, &found);
    if (!found || active.empty()) {
        return GenericWindowSystem::IsActiveWindow(window);
    }
    return active.front() == static_cast<std::uint32_t>(window->windowHandle()->winId());
}

void X11WindowSystem::WatchAreas(QObject* context, std::function<void()> changed) {
    area_watchers_.push_back({context, std::move(changed)});
    if (areas_settle_ == nullptr) {
        StartWatchingAreas();
    }
}

void X11WindowSystem::AreasChanged() {
    std::erase_if(area_watchers_, [](const AreaWatcher& w) { return w.context.isNull(); });
    // A copy: a watcher may add another.
    const std::vector<AreaWatcher> watchers = area_watchers_;
    for (const AreaWatcher& watcher : watchers) {
        if (!watcher.context.isNull()) {
            watcher.changed();
        }
    }
}

namespace {

// Starts `settle` when a panel appears, moves or goes on the screen of
// `root`, or the desktop's work area changes there.
class AreasFilter final : public QAbstractNativeEventFilter {
  public:
    AreasFilter(xcb_connection_t* connection, xcb_window_t root, QTimer* settle)
        : connection_(connection), root_(root), settle_(settle) {
        client_list_ = Atom(connection, "_NET_CLIENT_LIST");
        work_area_ = Atom(connection, "_NET_WORKAREA");
        strut_ = Atom(connection, "_NET_WM_STRUT");
        strut_partial_ = Atom(connection, "_NET_WM_STRUT_PARTIAL");
        AddEvents(connection, root, XCB_EVENT_MASK_PROPERTY_CHANGE);
        WatchClients();
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != QByteArrayLiteral("xcb_generic_event_t")) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->window == root_ && property->atom == client_list_) {
            WatchClients();
            settle_->start();
        } else if ((property->window == root_ && property->atom == work_area_) ||
                   property->atom == strut_ || property->atom == strut_partial_) {
            settle_->start();
        }
        return false;
    }

  private:
    // A panel that moves changes its own struts only.
    void WatchClients() {
        for (const xcb_window_t window : StrutWindows(connection_, root_)) {
            if (watched_.insert(window).second) {
                // Only for this connection: the panel's own events stay its own.
                const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
            }
        }
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    QTimer* settle_;
    xcb_atom_t client_list_ = XCB_ATOM_NONE;
    xcb_atom_t work_area_ = XCB_ATOM_NONE;
    xcb_atom_t strut_ = XCB_ATOM_NONE;
    xcb_atom_t strut_partial_ = XCB_ATOM_NONE;
    std::unordered_set<xcb_window_t> watched_;
};

}  // namespace

void X11WindowSystem::StartWatchingAreas() {
    // A panel comes with several property changes at once: one look after them.
    areas_settle_ = new QTimer(qApp);
    areas_settle_->setSingleShot(true);
    areas_settle_->setInterval(50);
    QObject::connect(areas_settle_, &QTimer::timeout, areas_settle_, [this] { AreasChanged(); });
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    const xcb_window_t root = DefaultScreen(connection)->root;
    static std::unique_ptr<AreasFilter> filter;
    filter = std::make_unique<AreasFilter>(connection, root, areas_settle_);
    qGuiApp->installNativeEventFilter(filter.get());
}

void X11WindowSystem::MarkClock(QWidget* window) {
    PublishPopups(window, {});
}

void X11WindowSystem::PublishPopups(QWidget* window,
                                    const std::vector<gameclock::PixelRect>& popups) {
    window->winId();  // makes the native window
    xcb_connection_t* connection = XConnectionOf(window->windowHandle());
    if (connection == nullptr) {
        return;
    }
    const qreal ratio = DeskRatio();
    std::vector<std::uint32_t> values;
    for (const gameclock::PixelRect& popup : popups) {
        for (const int v : {popup.x, popup.y, popup.width, popup.height}) {
            values.push_back(static_cast<std::uint32_t>(qRound(v * ratio)));
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()),
                        Atom(connection, "_GAMECLOCK_DESK"), XCB_ATOM_CARDINAL, 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
    xcb_flush(connection);
}

OtherClocks X11WindowSystem::OtherClockWindows() {
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return {};
    }
    const xcb_window_t root = DefaultScreen(connection)->root;
    const xcb_atom_t desk = Atom(connection, "_GAMECLOCK_DESK");
    const std::vector<xcb_window_t> own = OwnWindows();
    std::vector<xcb_window_t> windows;
    for (const xcb_window_t child : RootChildren(connection, root)) {
        if (std::find(own.begin(), own.end(), child) == own.end()) {
            windows.push_back(child);
        }
    }
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (const xcb_window_t window : windows) {
        cookies.push_back(AskProperty(connection, window, desk, XCB_ATOM_CARDINAL, 4 * 256));
    }
    const qreal ratio = DeskRatio();
    const auto logical = [ratio](std::uint32_t v) {
        return static_cast<int>(std::lround(static_cast<std::int32_t>(v) / ratio));
    };
    OtherClocks others;
    std::vector<xcb_get_geometry_cookie_t> geometries;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        bool marked = false;
        const std::vector<std::uint32_t> values =
            Values(connection, cookies[i], XCB_ATOM_CARDINAL, &marked);
        if (!marked) {
            continue;
        }
        for (std::size_t v = 0; v + 3 < values.size(); v += 4) {
            others.popups.push_back({logical(values[v]), logical(values[v + 1]),
                                     logical(values[v + 2]), logical(values[v + 3])});
        }
        geometries.push_back(xcb_get_geometry(connection, windows[i]));
    }
    for (const xcb_get_geometry_cookie_t cookie : geometries) {
        if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(connection, cookie, nullptr)) {
            others.clocks.push_back({logical(static_cast<std::uint32_t>(g->x)),
                                     logical(static_cast<std::uint32_t>(g->y)), logical(g->width),
                                     logical(g->height)});
            std::free(g);
        }
    }
    return others;
}

void X11WindowSystem::Exclusively(const std::function<void()>& work) {
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr || QGuiApplication::platformName() != QLatin1String("xcb") ||
        exclusive_depth_ > 0) {
        work();
        return;
    }
    ++exclusive_depth_;
    xcb_grab_server(connection);
    work();
    xcb_ungrab_server(connection);
    xcb_flush(connection);
    --exclusive_depth_;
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
