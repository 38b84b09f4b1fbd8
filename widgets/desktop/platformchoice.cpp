/*
 * Settles which Qt platform plugin runs by setting an environment variable that Qt reads while the
 * application object is built, and afterwards warns if that plugin is a native Wayland one.
 * ChoosePlatform and NativeWaylandNotice decide from their arguments alone; the functions after
 * them read the environment, set it and log.
 */
#include "widgets/desktop/platformchoice.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <cstdlib>

#include "widgets/desktop/windowsystem.h"

namespace gameclock::desktop {

namespace {

Q_LOGGING_CATEGORY(lcPlatform, "gameclock.platform", QtWarningMsg)

bool IsSet(const std::optional<std::string>& value) {
    return value.has_value() && !value->empty();
}

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    // Copied, since a later change of the environment may invalidate what getenv returned.
    return std::string(value);
}

}  // namespace

std::optional<std::string> ChoosePlatform(const SessionEnvironment& env,
                                          const std::function<bool()>& x_display_reachable) {
    if (IsSet(env.qt_qpa_platform)) {
        return std::nullopt;
    }
    // Either sign is enough: type "x11" with WAYLAND_DISPLAY "wayland-0" still counts as Wayland,
    // an empty WAYLAND_DISPLAY does not.
    const bool wayland_session = env.xdg_session_type == "wayland" || IsSet(env.wayland_display);
    // An empty std::function would throw when called, so it is tested before the probe.
    if (!wayland_session || !x_display_reachable) {
        return std::nullopt;
    }
    if (!x_display_reachable()) {
        return std::nullopt;
    }
    return "xcb";
}

std::optional<std::string> NativeWaylandNotice(std::string_view program,
                                               std::string_view platform_name) {
    // "wayland", "wayland-egl", "wayland-brcm": every Wayland plugin of Qt.
    if (!platform_name.starts_with("wayland")) {
        return std::nullopt;
    }
    return std::string(program) +
           ": running as a native Wayland client, where a program can neither place its "
           "windows nor keep them above others: the clock is not centred, the alarm popups do "
           "not stand at the corner and nothing stays above the game (an X display through "
           "Xwayland gives all of these)";
}

SessionEnvironment SessionEnvironmentNow() {
    return {Environment("QT_QPA_PLATFORM"), Environment("XDG_SESSION_TYPE"),
            Environment("WAYLAND_DISPLAY")};
}

void ChoosePlatformBeforeApplication() {
    if (const std::optional<std::string> platform = PlatformBeforeApplication()) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platform));
    }
}

void ReportPlatformLimits() {
    // The file path comes from the application object, which must exist by now.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (const std::optional<std::string> notice = NativeWaylandNotice(
            program.toStdString(), QGuiApplication::platformName().toStdString())) {
        // Without noquote() the text would be printed in quotes.
        qCWarning(lcPlatform).noquote() << QString::fromStdString(*notice);
    }
}

}  // namespace gameclock::desktop
