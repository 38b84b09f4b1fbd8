#include "clockwindow/popupalarmnotifier.h"

#include "core/alarmpopups.h"
#include "widgets/drawing/fonts.h"
#include "widgets/drawing/wincolor.h"
#include "widgets/popups/popupstack.h"
#include "widgets/sound/soundplayer.h"

namespace gameclock::clockwindow {

namespace {

// The clocks' alarm popup: the kind's colour fading to white, black Gulim
// text centred under a bold title.
popups::PopupStyle AlarmPopupStyle(gameclock::AlarmKind kind) {
    popups::PopupStyle style;
    style.layout = gameclock::kAlarmPopupLayout;
    style.timing = gameclock::kAlarmPopupTiming;
    style.look.gradient_top = drawing::ColorFromWin(gameclock::AlarmPopupColor(kind));
    style.look.gradient_bottom = drawing::ColorFromWin(drawing::wincolor::kWhite);
    style.look.font = drawing::PixelFont(drawing::kGulim, 12);
    style.look.font_color = drawing::ColorFromWin(drawing::wincolor::kBlack);
    style.look.title_font = drawing::PixelFont(drawing::kGulim, 13, true);
    style.look.title_font_color = drawing::ColorFromWin(drawing::wincolor::kBlack);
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

}  // namespace gameclock::clockwindow
