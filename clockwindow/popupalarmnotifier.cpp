#include "clockwindow/popupalarmnotifier.h"

#include "widgets/fonts.h"
#include "widgets/popupstack.h"
#include "widgets/soundplayer.h"
#include "widgets/wincolor.h"

namespace {

// The clocks' alarm popup: 195 x 110 px, 16 px from the side and 2 px from
// the taskbar, 2 px apart; 9 px every 25 ms, 15 s fully shown; the alarm's
// colour fading to white, black Gulim text centred under a bold title.
PopupStyle AlarmPopupStyle(std::uint32_t top_colour) {
    PopupStyle style;
    style.layout = {{195, 110}, 16, 2, 2};
    style.timing = {9, std::chrono::milliseconds(25), std::chrono::milliseconds(15000)};
    style.look.gradient_top = ColorFromWin(top_colour);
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
    popups_.Show(QString::fromStdString(popup.Title), QString::fromStdString(popup.Text),
                 AlarmPopupStyle(popup.GradientColor1));
}

void PopupAlarmNotifier::PlaySound(const std::string& path) {
    sound_.Play(QString::fromStdString(path));
}
