// hourglow: the game clock of 하운검협록 as a small borderless window.
#include <QApplication>
#include <QScreen>

#include "core/clock.h"
#include "core/filesearch.h"
#include "hourglow/form1.h"
#include "widgets/applicationtitle.h"
#include "widgets/fonts.h"
#include "widgets/platformchoice.h"
#include "widgets/startposition.h"

int main(int argc, char** argv) {
    // In a Wayland session, through Xwayland where it answers: see platformchoice.h.
    ChoosePlatformBeforeApplication();
    QApplication app(argc, argv);
    ReportPlatformLimits();
    SetApplicationTitle("하운검협록-시간");
    RegisterFontSubstitutes();

    const gameclock::SystemClock clock;
    // Created first, the clock window is the main window: closing it ends the program.
    Form1 form1(clock, gameclock::FindProgramFiles(gameclock::CurrentProgramEnvironment(argv[0])));

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        form1.move(StartPosition(screen->geometry(), screen->availableGeometry(), form1.size()));
    }
    // The first tick before the first showing: the window never shows its design texts.
    form1.StartTimer();
    form1.show();
    return QApplication::exec();
}
