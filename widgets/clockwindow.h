#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "core/clock.h"
#include "core/filesearch.h"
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
    /// `clock` gives the time and must outlive the window; `files` says where
    /// the alarm list and the sound are looked for.
    ClockWindow(const gameclock::Clock& clock, gameclock::ProgramFiles files, QRgb key,
                QWidget* parent = nullptr);
    ~ClockWindow() override;

    /// The double-hour table window the menu opens, created after this one.
    void SetTimeTable(TimeTableWindow* table) { table_ = table; }

    /// Runs the first tick at once and then one just after each change of
    /// second. Called before the window is first shown, so that it never
    /// shows its design texts ("00:00:00") for the second until a tick.
    void StartTimer();
    /// Runs one tick of the clock.
    virtual void Timer1Timer();

    /// The application has lost activation to another program: puts this
    /// window, and the table window when it is visible, back on top.
    void AppDeactivate();

    gameclock::ClockTick& Tick() { return *tick_; }
    MsnPopup& MSNPU() { return msnpu_; }
    SoundPlayer& Sound() { return sound_; }
    ColorKey& Key() { return *color_key_; }
    ErrorReporter& Errors() { return errors_; }

  protected:
    /// A new popup menu named "PopupMenu1" whose first item is the disabled
    /// heading `heading`, followed by a separator. Gives the menu and the
    /// heading item.
    std::pair<QMenu*, QAction*> NewPopupMenu(const QString& heading);

    /// Appends the sound submenu "알림팝업 소리" to `menu`: disabled, "켜기"
    /// and "끄기" as one radio group with "끄기" checked, a separator and the
    /// alarm check command captioned `check_caption`. Each sound item checks
    /// itself and switches the alarm pass's sound; the check command makes the
    /// next tick reload and re-arm the alarm list. Gives the submenu, "켜기",
    /// "끄기" and the check command.
    std::tuple<QMenu*, QAction*, QAction*, QAction*> AddSoundMenu(QMenu* menu,
                                                                  const QString& check_caption);

    /// The sound switch at window creation: when both the sound file and the
    /// alarm list are found in their places, enables `submenu` and checks its
    /// "켜기" item `on`; otherwise leaves it disabled and silent.
    void SetUpSoundSwitch(QMenu* submenu, QAction* on);

    /// Appends the colour submenu "게임시간 색상 변경" to `menu`: one radio
    /// item with a colour dot per game time colour, none checked. Choosing an
    /// item checks it and calls `apply` with its colour. Gives the submenu and
    /// the items White, Lime, Blue (which gives aqua), Yellow and Fuchsia.
    std::tuple<QMenu*, QAction*, QAction*, QAction*, QAction*, QAction*> AddColorMenu(
        QMenu* menu, const std::function<void(const QColor&)>& apply);

    /// Appends "게임시진->현실시간표", which shows the table window, or brings
    /// it to the front when it is open.
    QAction* AddTimeTableItem(QMenu* menu);

    /// Every double-hour label the clock can show, for fitting fonts.
    static QStringList DoubleHourLabelTexts();

    /// Shows `message` in the error box, also when it was the last one
    /// shown: callers report each failure once.
    void ShowError(const std::string& message);

    // gameclock::ClockView, the same for both windows.
    void PutOnTop() override;
    void ShowAlarmError(const std::string& message) override { ShowError(message); }

  private:
    gameclock::ProgramFiles files_;
    TimeTableWindow* table_ = nullptr;
    MsnPopup msnpu_;
    SoundPlayer sound_;
    PopupAlarmNotifier notifier_{msnpu_, sound_};
    ErrorReporter errors_;
    std::unique_ptr<gameclock::ClockTick> tick_;
    SecondTimer timer1_;
    ColorKey* color_key_ = nullptr;
};
