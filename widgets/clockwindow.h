#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "core/clock.h"
#include "core/tick.h"
#include "widgets/alarmnotifier.h"
#include "widgets/errorreporter.h"
#include "widgets/msnpopup.h"
#include "widgets/secondtimer.h"
#include "widgets/soundplayer.h"

class ColorKey;
class QAction;
class QMenu;
class TimeTableWindow;

/// The alarm sound submenu "알림팝업 소리" of a clock window's menu.
struct SoundMenu {
    QMenu* menu = nullptr;     // disabled unless SetUpSoundSwitch enables it
    QAction* on = nullptr;     // "켜기"
    QAction* off = nullptr;    // "끄기", checked at start
    QAction* check = nullptr;  // the alarm check command
};

/// The colour submenu "게임시간 색상 변경": one radio item with a colour dot
/// per game time colour, none checked at start.
struct ColorMenu {
    QMenu* menu = nullptr;
    QAction* White1 = nullptr;
    QAction* Lime1 = nullptr;
    QAction* Blue1 = nullptr;  // gives aqua, not blue
    QAction* Yellow1 = nullptr;
    QAction* Fuchsia1 = nullptr;
};

/// What both clock windows share: a borderless window whose background is its
/// see-through colour key; the once-a-second tick with its alarm popup, sound
/// and error box; the table window; staying on top when the application loses
/// activation; and the sound, colour and table items of the menus.
///
/// A subclass builds its controls and menu, shows the tick's results through
/// the rest of gameclock::ClockView, and may extend Timer1Timer.
class ClockWindow : public QWidget, protected gameclock::ClockView {
    Q_OBJECT

  public:
    /// A hidden window with background and colour key `key`, opacity 255.
    /// Loads the schedule and clears the alarm and blink memories (the tick's
    /// state) and binds the application's deactivation to AppDeactivate.
    /// `clock` gives the time and must outlive the window; `alarm_folder` is
    /// the folder of the program file, where the alarm list is read.
    ClockWindow(const gameclock::Clock& clock, const std::string& alarm_folder, QRgb key,
                QWidget* parent = nullptr);
    ~ClockWindow() override;

    /// The double-hour table window the menu opens, created after this one.
    void SetTimeTable(TimeTableWindow* table) { table_ = table; }

    /// Starts the once-a-second timer, which calls Timer1Timer.
    void StartTimer();
    /// Runs one tick of the clock.
    virtual void Timer1Timer();

    /// The application has lost activation to another program: puts this
    /// window, and the table window when it is visible, back on top.
    void AppDeactivate();

    gameclock::ClockTick& Tick() { return *tick_; }
    MsnPopup& MSNPU() { return msnpu_; }
    ColorKey& Key() { return *color_key_; }
    ErrorReporter& Errors() { return errors_; }

  protected:
    /// Appends the sound submenu to `menu`: disabled, "켜기" and "끄기" as one
    /// radio group with "끄기" checked, a separator and the alarm check
    /// command captioned `check_caption`. Each sound item checks itself and
    /// switches the alarm pass's sound; the check command makes the next tick
    /// reload and re-arm the alarm list.
    SoundMenu AddSoundMenu(QMenu* menu, const QString& check_caption);

    /// The sound switch at window creation: when both the sound file and the
    /// alarm list exist in the working directory, enables the submenu and
    /// checks "켜기"; otherwise leaves it disabled and silent.
    void SetUpSoundSwitch(const SoundMenu& sound);

    /// Appends the colour submenu to `menu`. Choosing an item checks it and
    /// calls `apply` with its colour (White, Lime, aqua, Yellow, Fuchsia).
    ColorMenu AddColorMenu(QMenu* menu, const std::function<void(const QColor&)>& apply);

    /// Appends "게임시진->현실시간표", which shows the table window, or brings
    /// it to the front when it is open.
    QAction* AddTimeTableItem(QMenu* menu);

    /// Shows `message` in the error box, also when it was the last one
    /// shown: callers report each failure once.
    void ShowError(const std::string& message);

    // gameclock::ClockView, the same for both windows.
    void PutOnTop() override;
    void ShowAlarmError(const std::string& message) override { ShowError(message); }

  private:
    TimeTableWindow* table_ = nullptr;
    MsnPopup msnpu_;
    SoundPlayer sound_;
    PopupAlarmNotifier notifier_{msnpu_, sound_};
    ErrorReporter errors_;
    std::unique_ptr<gameclock::ClockTick> tick_;
    SecondTimer timer1_;
    ColorKey* color_key_ = nullptr;
};
