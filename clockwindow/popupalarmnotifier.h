#pragma once

#include "core/alarms.h"
#include "widgets/popups/popupstack.h"
#include "widgets/sound/soundplayer.h"

namespace gameclock::clockwindow {

/// The alarm pass's popups and sound on the desktop: each popup goes to the
/// window's popup stack with its title, text and colour; the sound goes to
/// the window's player.
class PopupAlarmNotifier final : public gameclock::AlarmNotifier {
  public:
    /// Both must outlive the notifier.
    PopupAlarmNotifier(popups::PopupStack& popups, sound::SoundPlayer& sound)
        : popups_(popups), sound_(sound) {}

    void ShowPopup(const gameclock::AlarmPopup& popup) override;
    void PlaySound(const std::string& path) override;

  private:
    popups::PopupStack& popups_;
    sound::SoundPlayer& sound_;
};

}  // namespace gameclock::clockwindow
