#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gameclock::desktop {

/// Which window system the programs talk to. They place their own windows
/// (the clock centred, the popups at the corner) and keep them above the
/// game; a native Wayland client can do neither, so in a Wayland session they
/// go through Xwayland whenever an X display answers.

/// The environment variables that decide the choice; nullopt when unset.
struct SessionEnvironment {
    std::optional<std::string> qt_qpa_platform;   // QT_QPA_PLATFORM
    std::optional<std::string> xdg_session_type;  // XDG_SESSION_TYPE
    std::optional<std::string> wayland_display;   // WAYLAND_DISPLAY
};

/// The environment as it is now.
SessionEnvironment SessionEnvironmentNow();

/// The platform plugin to ask Qt for, or nullopt to leave Qt's own choice.
/// Gives "xcb" when the session is a Wayland one (XDG_SESSION_TYPE is
/// "wayland" or WAYLAND_DISPLAY is set), the user has not set
/// QT_QPA_PLATFORM (an empty value counts as unset, as Qt reads it) and
/// `x_display_reachable` says an X display answers. The probe is called only
/// when its answer matters, since connecting may start an X server on demand.
std::optional<std::string> ChoosePlatform(const SessionEnvironment& env,
                                          const std::function<bool()>& x_display_reachable);

/// The one line to print on stderr when `platform_name`, the plugin Qt runs
/// on, is a native Wayland one; nullopt for any other platform.
std::optional<std::string> NativeWaylandNotice(std::string_view program,
                                               std::string_view platform_name);

/// Call first in main(), before the application object exists: sets
/// QT_QPA_PLATFORM when the window system's folder asks for a plugin
/// (PlatformBeforeApplication: on X11 builds, ChoosePlatform with a probe of
/// the X display; on Windows none).
void ChoosePlatformBeforeApplication();

/// Call right after the application object is made: prints the notice of
/// NativeWaylandNotice once on stderr when it applies.
void ReportPlatformLimits();

}  // namespace gameclock::desktop
