// A build for a system with neither X11 nor Windows: Qt alone.
#include "widgets/desktop/generic/genericwindowsystem.h"

namespace gameclock::desktop {

std::unique_ptr<WindowSystem> MakeWindowSystem(const QString& /*platform_name*/) {
    return std::make_unique<GenericWindowSystem>();
}

std::optional<std::string> PlatformBeforeApplication() {
    return std::nullopt;
}

}  // namespace gameclock::desktop
