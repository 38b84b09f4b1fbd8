#include "clockwindow/popupalarmnotifier.h"

#include "widgets/msnpopup.h"
#include "widgets/soundplayer.h"
#include "widgets/wincolor.h"

void PopupAlarmNotifier::ShowPopup(const gameclock::AlarmPopup& popup) {
    MsnPopupSettings& settings = popup_.Settings();
    settings.Title = QString::fromStdString(popup.Title);
    settings.Text = QString::fromStdString(popup.Text);
    settings.GradientColor1 = ColorFromWin(popup.GradientColor1);
    // No room for another popup loses this one; the pass goes on regardless.
    popup_.ShowPopup();
}

void PopupAlarmNotifier::PlaySound(const std::string& path) {
    sound_.Play(QString::fromStdString(path));
}
