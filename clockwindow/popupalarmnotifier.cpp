#include "clockwindow/popupalarmnotifier.h"

#include "clockwindow/alarmpopups.h"
#include "widgets/fonts.h"
#include "widgets/popupstack.h"
#include "widgets/soundplayer.h"
#include "widgets/wincolor.h"

namespace {

// The clocks' alarm popup: the kind's colour fading to white, black Gulim
// text centred under a bold title.
PopupStyle AlarmPopupStyle(gameclock::AlarmKind kind) {
    PopupStyle style;
    style.layout = gameclock::kAlarmPopupLayout;
    style.timing = gameclock::kAlarmPopupTiming;
    style.look.gradient_top = ColorFromWin(gameclock::AlarmPopupColour(kind));
    style.look.gradient_bottom = ColorFromWin(wincolor::kWhite);
    style.look.font = PixelFont(kGulim, 12);
    style.look.font_color = ColorFromWin(wincolor::kBlack);
    style.look.title_font = PixelFont(kGulim, 13, true);
    style.look.title_font_color = ColorFromWin(wincolor::kBlack);
    style.look.text_alignment = Qt::AlignHCenter;
    return style;
}

}  // namespace

void PopupAlarmNotifier::ShowPopup(const gameclock::AlarmPopup& popup) {
    // No room for another popup loses this one; the pass goes on regardless.
    popups_.Show(QString::fromStdString(popup.title), QString::fromStdString(popup.text),
                 AlarmPopupStyle(popup.kind));
}

void PopupAlarmNotifier::PlaySound(const std::string& path) {
    sound_.Play(QString::fromStdString(path));
}
