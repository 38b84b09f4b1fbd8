#pragma once

#include <QRegion>
#include <QString>
#include <Qt>

#include <functional>
#include <optional>

class QWindow;

namespace gameclock::desktop {

/// Sends window-system requests still waiting in the application's buffer to
/// the display server now. Qt's X11 connection sends its buffer when the
/// event loop next handles X events, which may be much later when a request
/// (a window shape, a raise) comes from a timer and nothing else talks to the
/// server in between. Does nothing on other platforms.
void FlushWindowSystem();

/// The name the X window manager gives itself ("Openbox", "KWin", "Xfwm4"...),
/// for the few places where one of them needs a hint of its own; empty
/// without an X display or a window manager.
QString X11WindowManagerName();

/// Sets the window type (_NET_WM_WINDOW_TYPE) of the native X11 window of
/// `window` to the atom named `type`; the window manager reads it when the
/// window is mapped. Does nothing without an X11 window.
void SetX11WindowType(QWindow* window, const char* type);

/// Whether mouse button `button` is held down now as the display server sees
/// it, which may be ahead of the events handled so far: a short click can be
/// over before its press is handled. True where this cannot be told.
bool MouseButtonHeldNow(Qt::MouseButton button);

/// Restacks the native X11 window of `window`, a window no window manager
/// manages, just above the highest managed window of another program that
/// overlaps it (the program's own windows, the table for one, may stay above), so that it stands
/// above every such window (a focused fullscreen game included) but stays below the unmanaged
/// windows over those: menus, notifications, a screen locker. Does nothing while no managed window
/// covers it. Returns false, doing nothing, where `window` has no native X11 window.
bool StackAboveManagedWindows(QWindow* window);

/// Restacks the native X11 window of `window`, a window no window manager
/// manages, just below `other`'s (its frame, where a window manager put one
/// around it). Does nothing without X11 windows.
void StackBelow(QWindow* window, QWindow* other);

/// Calls `restacked` after a top-level window of the X display has been
/// mapped, moved or restacked (the window manager putting a game above
/// everything, for one). Does nothing without an X display.
void WatchX11Restacking(std::function<void()> restacked);

/// Whether the X server is Xwayland, which hands each window's whole picture
/// to the Wayland compositor: a compositor that ignores the window's shape
/// (KWin) shows the parts cut away as whatever the picture last held there.
bool X11ServerIsXwayland();

/// Which of a window's X shapes SetX11WindowShape sets: the bounding one cuts
/// the window to the region, the input one lets the pointer through outside it.
enum class X11Shape { kBounding, kInput };

/// Gives the native X11 window of `window` the shape `device_region`, in the
/// window's device pixels (Qt's own masks are in scaled pixels and cannot
/// follow a picture drawn at a device pixel ratio of 1.5), or takes its shape
/// away when nullopt. An empty region hides the whole window. Returns false,
/// doing nothing, where `window` has no native X11 window.
///
/// `shown_parts_drawn` says that the picture the application sends right
/// after draws every pixel the new shape shows that the old one hid. The
/// server is then not asked to have them drawn (an Expose event), which would
/// wake the program and flush those pixels a second time.
bool SetX11WindowShape(QWindow* window, const std::optional<QRegion>& device_region,
                       bool shown_parts_drawn = false, X11Shape kind = X11Shape::kBounding);

}  // namespace gameclock::desktop
