#include "widgets/desktop/windowsystem.h"

#include <QGuiApplication>

namespace gameclock::desktop {

WindowSystem& CurrentWindowSystem() {
    // The platform is fixed once the application object exists. Never freed:
    // what it installed in the application goes with the application.
    static WindowSystem* const kCurrent =
        MakeWindowSystem(QGuiApplication::platformName()).release();
    return *kCurrent;
}

void FlushWindowSystem() {
    if (qGuiApp != nullptr) {
        CurrentWindowSystem().Flush();
    }
}

}  // namespace gameclock::desktop
