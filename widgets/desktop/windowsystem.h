#pragma once

#include <QColor>
#include <QRegion>
#include <QString>
#include <Qt>

#include <memory>
#include <optional>
#include <string>

#include "core/popupcascade.h"

class QScreen;
class QWidget;
class QWindow;

namespace gameclock::desktop {

/// How the key colour of a window is made see-through.
enum class SeeThrough {
    kShape,   // the window's shape leaves the key's pixels out
    kAlpha,   // drawn transparent; the shape leaves them out of the input only
    kSystem,  // the window system keys the colour itself (Windows' layered windows)
};

/// Which of a window's shapes SetWindowShape sets: the bounding one cuts the
/// window to the region, the input one lets the pointer through outside it.
enum class ShapeKind { kBounding, kInput };

/// What differs between window systems, and nothing else: the rest of the
/// program speaks to the desktop through this interface alone. Each
/// implementation lives in a folder of its own, the only place that includes
/// its window system's headers: x11/ (X11 and Xwayland), windows/ (Win32)
/// and generic/ (what Qt alone offers: the offscreen platform of the tests
/// and native Wayland, where the compositor keeps the placing and stacking
/// to itself). The build picks the folder for the target system; where one
/// build serves several, the platform Qt runs on picks at start-up.
///
/// Every call takes a top-level widget of the application.
class WindowSystem {
  public:
    virtual ~WindowSystem() = default;

    /// Sends requests still waiting in the application's buffer to the
    /// display server now. Qt's X11 connection sends its buffer when the event
    /// loop next handles X events, which may be much later when a request (a
    /// window shape, a raise) comes from a timer and nothing else talks to the
    /// server in between.
    virtual void Flush() = 0;

    /// Makes `window`, a top-level widget that has not been shown yet, an
    /// overlay that stands above every other program's windows (a game's
    /// included) and never takes the keyboard: not when shown, not when
    /// clicked or dragged, not when raised. It keeps its tooltips while
    /// another program is active.
    virtual void PrepareOverlay(QWidget* window) = 0;
    /// Whether `window` was prepared as an overlay.
    virtual bool IsOverlay(const QWidget* window) const = 0;
    /// Puts `window` above other programs' windows without moving, sizing or
    /// activating it.
    virtual void RaiseOverlay(QWidget* window) = 0;
    /// Restacks the overlay `window` just below `other`, a window of the
    /// application that the user works in (the table window).
    virtual void StackBelow(QWidget* window, QWidget* other) = 0;

    /// Makes `popup`, a frameless tool window not yet created, a notification:
    /// never activated, above normal windows, no taskbar button, with the
    /// system's drop shadow where it has one, and placed where the program
    /// puts it. Creates its native window.
    virtual void PrepareNotification(QWidget* popup) = 0;

    /// Asks for the frame of `window`, not yet shown, to carry a close button
    /// only, as its window flags say; some window managers need a hint.
    virtual void PrepareCloseOnlyFrame(QWidget* window) = 0;

    /// How the key colour is made see-through on this window system.
    virtual SeeThrough DefaultSeeThrough() const = 0;
    /// Gives `window` the shape `device_region`, in the device pixels of its
    /// native window, or takes its shape away when nullopt; an empty region
    /// hides it all. `shown_parts_drawn` says that the picture sent right after
    /// draws every pixel the new shape shows that the old one hid, so the
    /// server need not ask for them. Returns false, doing nothing, where shapes
    /// cannot be set in device pixels: the caller sets Qt's mask instead.
    virtual bool SetWindowShape(QWidget* window, const std::optional<QRegion>& device_region,
                                bool shown_parts_drawn, ShapeKind kind) = 0;
    /// For SeeThrough::kSystem: makes every pixel of exactly `key` in
    /// `window` see-through and click-through (no key: none), and the whole
    /// window `opacity` opaque, [0, 255]. Kept when the native window is made
    /// again. Does nothing on the other window systems.
    virtual void SetSystemColorKey(QWidget* window, const std::optional<QColor>& key,
                                   int opacity) = 0;
    /// The window's opacity, [0, 255], where no system colour key is in use.
    virtual void SetOpacity(QWidget* window, int opacity) = 0;

    /// Hands a press on the body of the borderless `window` to the window
    /// system as a press on a title bar would be, so that the window follows
    /// the pointer until the button is released, without activating it.
    /// Returns false where the window system cannot: the caller moves the
    /// window itself.
    virtual bool StartSystemMove(QWidget* window) = 0;
    /// Whether mouse button `button` is held down now as the display server
    /// sees it, which may be ahead of the events handled so far: a short
    /// click can be over before its press is handled. True where this cannot
    /// be told.
    virtual bool MouseButtonHeldNow(Qt::MouseButton button) = 0;

    /// The whole area and the work area (without the taskbar and panels) of
    /// `screen`, in Qt's logical pixels, from which the taskbar's edge is told.
    virtual gameclock::ScreenAreas Areas(const QScreen& screen) = 0;
};

/// The window system the application runs on, made on first use; the
/// application object must exist.
WindowSystem& CurrentWindowSystem();

/// The implementation for the Qt platform `platform_name` ("xcb",
/// "windows", "offscreen", "wayland"...). Defined by the folder the build
/// picks for the target system.
std::unique_ptr<WindowSystem> MakeWindowSystem(const QString& platform_name);

/// The platform plugin to ask Qt for, decided before the application object
/// exists, or nullopt to leave Qt its own choice. Defined by the folder the
/// build picks for the target system.
std::optional<std::string> PlatformBeforeApplication();

/// FlushWindowSystem() is CurrentWindowSystem().Flush() where an application
/// exists, and nothing otherwise.
void FlushWindowSystem();

}  // namespace gameclock::desktop
