#include "widgets/alarmnotifier.h"

#include "clockwindow/alarmpopups.h"

#include "widgets/msnpopup.h"
#include "widgets/soundplayer.h"
#include "widgets/wincolor.h"

void PopupAlarmNotifier::ShowPopup(const gameclock::AlarmPopup& popup) {
    MsnPopupSettings& settings = popup_.Settings();
    settings.Title = QString::fromStdString(popup.title);
    settings.Text = QString::fromStdString(popup.text);
    settings.GradientColor1 = ColorFromWin(gameclock::AlarmPopupColour(popup.kind));
    // No room for another popup loses this one; the pass goes on regardless.
    popup_.ShowPopup();
}

void PopupAlarmNotifier::PlaySound(const std::string& path) {
    sound_.Play(QString::fromStdString(path));
}
