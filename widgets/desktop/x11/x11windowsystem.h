#pragma once

#include <QPointer>
#include <QString>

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
/// soon as the window manager stacks one over it, and at each raise.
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

    /// kAlpha in KWin's Wayland session, which ignores the shape of
    /// Xwayland's windows; kShape elsewhere.
    SeeThrough DefaultSeeThrough() const override;
    bool SetWindowShape(QWidget* window, const std::optional<QRegion>& device_region,
                        bool shown_parts_drawn, ShapeKind kind) override;

    bool MouseButtonHeldNow(Qt::MouseButton button) override;

    /// The name the window manager gives itself ("Openbox", "KWin"...); empty
    /// without one.
    QString WindowManagerName() const;
    /// Whether the X server is Xwayland.
    bool ServerIsXwayland() const;

  private:
    void WatchRestacking();
    void RestackOverlays();

    // The overlays, put back over a managed window as soon as the window
    // manager stacks one above them (xfwm4 raises a game that goes
    // fullscreen above everything): the periodic raise may be seconds away.
    std::vector<QPointer<QWidget>> overlays_;
    QTimer* settle_ = nullptr;
};

}  // namespace gameclock::desktop
