#pragma once

#include <memory>

#include "widgets/desktop/generic/genericwindowsystem.h"

namespace gameclock::desktop {

class ForegroundKeeper;
class NativeStyles;

/// Win32. The overlays are topmost windows (SetWindowPos with HWND_TOPMOST,
/// no move, no size, no activation at each raise) that are never activated
/// (WS_EX_NOACTIVATE, and Qt answers WM_MOUSEACTIVATE with MA_NOACTIVATE), so
/// that a game keeps the keyboard; each has a taskbar button with its title
/// all the same (WS_EX_APPWINDOW). The popups are topmost tool windows, never
/// activated, with no taskbar button and the system's drop shadow. The colour
/// key is the system's own: the window is layered before it is first shown,
/// with SetLayeredWindowAttributes(key, opacity, LWA_COLORKEY | LWA_ALPHA),
/// so the key's pixels are see-through and click-through. A press on a body
/// moves the window by hand (StartSystemMove gives false), which activates
/// nothing.
class WindowsWindowSystem final : public GenericWindowSystem {
  public:
    WindowsWindowSystem();
    ~WindowsWindowSystem() override;

    void PrepareOverlay(QWidget* window) override;
    bool IsOverlay(const QWidget* window) const override;
    void RaiseOverlay(QWidget* window) override;
    void StackBelow(QWidget* window, QWidget* other) override;

    void PrepareNotification(QWidget* popup) override;

    SeeThrough DefaultSeeThrough() const override { return SeeThrough::kSystem; }
    void SetSystemColorKey(QWidget* window, const std::optional<QColor>& key, int opacity) override;

    bool StartSystemMove(QWidget* window) override;
    bool MouseButtonHeldNow(Qt::MouseButton button) override;

  private:
    std::unique_ptr<NativeStyles> styles_;
    std::unique_ptr<ForegroundKeeper> foreground_;
};

}  // namespace gameclock::desktop
