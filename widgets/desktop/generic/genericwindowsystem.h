#pragma once

#include "widgets/desktop/windowsystem.h"

namespace gameclock::desktop {

/// What Qt alone offers: the offscreen platform of the tests, and native
/// Wayland, where the compositor places and stacks every window itself. The
/// other window systems build on it.
class GenericWindowSystem : public WindowSystem {
  public:
    void Flush() override {}

    /// A window that asks no window manager to manage it, to stay on top and
    /// never to take the focus.
    void PrepareOverlay(QWidget* window) override;
    bool IsOverlay(const QWidget* window) const override;
    /// Qt's raise.
    void RaiseOverlay(QWidget* window) override;
    void StackBelow(QWidget* /*window*/, QWidget* /*other*/) override {}

    void PrepareNotification(QWidget* popup) override;
    void PrepareCloseOnlyFrame(QWidget* /*window*/) override {}

    SeeThrough DefaultSeeThrough() const override { return SeeThrough::kShape; }
    /// No device-pixel shapes: Qt's mask stands in.
    bool SetWindowShape(QWidget* /*window*/, const std::optional<QRegion>& /*device_region*/,
                        bool /*shown_parts_drawn*/, ShapeKind /*kind*/) override {
        return false;
    }
    void SetSystemColorKey(QWidget* /*window*/, const std::optional<QColor>& /*key*/,
                           int /*opacity*/) override {}
    /// Qt's window opacity.
    void SetOpacity(QWidget* window, int opacity) override;

    /// Qt's system move, but for a window that no window manager manages: a
    /// manager would ignore the request, yet Qt reports the move as started.
    bool StartSystemMove(QWidget* window) override;
    bool MouseButtonHeldNow(Qt::MouseButton /*button*/) override { return true; }

    /// Qt's geometry and available geometry of the screen.
    gameclock::ScreenAreas Areas(const QScreen& screen) override;

  protected:
    /// The window flags of an overlay and of a notification here.
    static constexpr Qt::WindowFlags kOverlayFlags =
        Qt::BypassWindowManagerHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    static constexpr Qt::WindowFlags kNotificationFlags =
        Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::BypassWindowManagerHint;
};

}  // namespace gameclock::desktop
