#pragma once

#include "core/alarms.h"

class PopupStack;
class SoundPlayer;

/// The alarm pass's popups and sound on the desktop: each popup goes to the
/// window's popup stack with its title, text and colour; the sound goes to
/// the window's player.
class PopupAlarmNotifier final : public gameclock::AlarmNotifier {
  public:
    /// Both must outlive the notifier.
    PopupAlarmNotifier(PopupStack& popups, SoundPlayer& sound) : popups_(popups), sound_(sound) {}

    void ShowPopup(const gameclock::AlarmPopup& popup) override;
    void PlaySound(const std::string& path) override;

  private:
    PopupStack& popups_;
    SoundPlayer& sound_;
};
