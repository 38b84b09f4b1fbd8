#pragma once

#include "core/alarms.h"

class MsnPopup;
class SoundPlayer;

/// The alarm pass's popups and sound on the desktop: each popup fills the
/// window's popup component with its title, text and colour and shows it;
/// the sound goes to the window's player.
class PopupAlarmNotifier final : public gameclock::AlarmNotifier {
  public:
    /// Both must outlive the notifier.
    PopupAlarmNotifier(MsnPopup& popup, SoundPlayer& sound) : popup_(popup), sound_(sound) {}

    void ShowPopup(const gameclock::AlarmPopup& popup) override;
    void PlaySound(const std::string& path) override;

  private:
    MsnPopup& popup_;
    SoundPlayer& sound_;
};
