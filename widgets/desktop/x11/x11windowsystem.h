#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

#include "widgets/desktop/generic/genericwindowsystem.h"

class QTimer;

namespace gameclock::desktop {

/// X11, and Xwayland in a Wayland session. Window managers stack a focused
/// fullscreen window above their "above" layer (KWin, openbox), and some
/// treat a raise of a managed window as a request for the focus (xfwm4) or
/// for attention (KWin). So the overlays and the popups are no managed
/// windows at all: they are override-redirect, as notifications and desktop
/// overlays are. No window manager stacks, places, decorates or focuses
/// them; an overlay goes back above the highest window of another program as
/// soon as the window manager stacks one over it, which every change among
/// the root's children tells: a raise with no change since asks nothing.
class X11WindowSystem final : public GenericWindowSystem {
  public:
    X11WindowSystem();

    void Flush() override;

    void PrepareOverlay(QWidget* window) override;
    /// Just above the highest managed window of another program that overlaps
    /// it, not above the unmanaged windows over that (menus, other programs'
    /// notifications, a screen locker).
    void RaiseOverlay(QWidget* window) override;
    void StackBelow(QWidget* window, QWidget* other) override;

    /// Openbox takes no minimise or maximise button from the Motif hints, as
    /// the others do, but leaves both off a toolbar's frame.
    void PrepareCloseOnlyFrame(QWidget* window) override;

    /// kAlpha in KWin's Wayland session and under Weston, which ignore the
    /// shape of Xwayland's windows, and in GNOME's, which shows a window whole
    /// whose shape leaves out all of it; kShape elsewhere.
    SeeThrough DefaultSeeThrough() const override;
    bool SetWindowShape(QWidget* window, const std::optional<QRegion>& device_region,
                        bool shown_parts_drawn, ShapeKind kind) override;

    bool MouseButtonHeldNow(Qt::MouseButton button) override;
    /// The window manager's _NET_ACTIVE_WINDOW; Qt's without one.
    bool IsActiveWindow(const QWidget* window) override;

    /// Each monitor less the struts (_NET_WM_STRUT_PARTIAL, else
    /// _NET_WM_STRUT) of the panels on it: _NET_WORKAREA is one rectangle for
    /// the whole screen, which Qt gives as every monitor's available area
    /// (or none of it) when there are several. With one monitor, also inside
    /// _NET_WORKAREA, which counts a desktop shell's own panels.
    gameclock::ScreenAreas Areas(const QScreen& screen) override;
    /// Follows _NET_CLIENT_LIST and _NET_WORKAREA on the root and the struts
    /// on each client.
    void WatchAreas(QObject* context, std::function<void()> changed) override;

    /// A property of the clock's window, _GAMECLOCK_DESK: the full places of
    /// its popups in device pixels, four CARDINALs each (none: no popup).
    /// The other program finds it among the root's children, as the clocks
    /// are unmanaged windows there.
    void MarkClock(QWidget* window) override;
    void PublishPopups(QWidget* window, const std::vector<gameclock::PixelRect>& popups) override;
    OtherClocks OtherClockWindows() override;
    /// With the X server grabbed: the other program's requests wait.
    void Exclusively(const std::function<void()>& work) override;

    /// The name the window manager gives itself ("Openbox", "KWin"...); empty
    /// without one.
    QString WindowManagerName() const;
    /// Whether the X server is Xwayland.
    bool ServerIsXwayland() const;

  private:
    void RestackOverlays();
    /// Puts `window` above the managed windows over it; false without an X
    /// connection.
    bool LookAbove(QWidget* window);
    void StartWatchingAreas();
    void AreasChanged();

    struct AreaWatcher {
        QPointer<QObject> context;
        std::function<void()> changed;
    };
    std::vector<AreaWatcher> area_watchers_;
    QTimer* areas_settle_ = nullptr;
    int exclusive_depth_ = 0;

    // The overlays, put back over a managed window as soon as the window
    // manager stacks one above them (xfwm4 raises a game that goes
    // fullscreen above everything): the periodic raise may be seconds away.
    std::vector<QPointer<QWidget>> overlays_;
    QTimer* settle_ = nullptr;
    // The changes among the root's children seen so far, and the count at
    // each window's last look above it.
    std::uint64_t child_changes_ = 0;
    struct Look {
        QPointer<QWidget> window;
        std::uint64_t child_changes = 0;
    };
    std::vector<Look> looks_;
};

}  // namespace gameclock::desktop
