// quizglow: the game clock of 하운검협록 with a quiz strip for studying.
#include <QApplication>
#include <QScreen>

#include "core/clock.h"
#include "core/filesearch.h"
#include "quizglow/formstudy.h"
#include "widgets/applicationtitle.h"
#include "widgets/fonts.h"
#include "widgets/platformchoice.h"
#include "widgets/startposition.h"

int main(int argc, char** argv) {
    // In a Wayland session, through Xwayland where it answers: see platformchoice.h.
    ChoosePlatformBeforeApplication();
    QApplication app(argc, argv);
    ReportPlatformLimits();
    SetApplicationTitle("포롱벨+문답족보-하운검협록");
    RegisterFontSubstitutes();

    const gameclock::SystemClock clock;
    // Created first, the study window is the main window: closing it ends the program.
    FormStudy form_study(
        clock, gameclock::FindProgramFiles(gameclock::CurrentProgramEnvironment(argv[0])));

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        form_study.move(
            StartPosition(screen->geometry(), screen->availableGeometry(), form_study.size()));
    }
    // The first tick before the first showing: the window never shows its design texts.
    form_study.StartTimer();
    form_study.show();
    return QApplication::exec();
}
