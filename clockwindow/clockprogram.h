#pragma once

#include <QApplication>
#include <QScreen>
#include <QString>

#include "clockwindow/applicationtitle.h"
#include "core/clock.h"
#include "core/filesearch.h"
#include "core/os.h"
#include "widgets/desktop/platformchoice.h"
#include "widgets/desktop/startposition.h"
#include "widgets/drawing/fonts.h"

namespace gameclock::clockwindow {

/// The whole of a clock program: the application titled `title`, the clock
/// window `Window` (a ClockWindow made from a clock and the program's files),
/// placed and shown until it is closed. Gives the
/// program's exit code.
template <typename Window>
int RunClockProgram(int argc, char** argv, const QString& title) {
    // Before Qt opens anything: a display connection on descriptor 2 would
    // get the first message meant for standard error.
    os::OpenClosedStandardStreams(os::ClosedOutput::kDiscards);
    // In a Wayland session, through Xwayland where it answers: see platformchoice.h.
    desktop::ChoosePlatformBeforeApplication();
    QApplication app(argc, argv);
    desktop::ReportPlatformLimits();
    SetApplicationTitle(title);
    drawing::RegisterFontSubstitutes();

    const gameclock::SystemClock clock;
    // Created first, the clock window is the main window: closing it ends the program.
    Window window(clock,
                  gameclock::FindProgramFiles(gameclock::CurrentProgramEnvironment(argv[0])));

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.move(
            desktop::StartPosition(screen->geometry(), screen->availableGeometry(), window.size()));
    }
    // The first tick before the first showing: the window never shows its design texts.
    window.StartTimer();
    window.show();
    return QApplication::exec();
}

}  // namespace gameclock::clockwindow
