#pragma once

#include <QColor>
#include <QIcon>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clockwindow/errorbox.h"
#include "clockwindow/popupalarmnotifier.h"
#include "clockwindow/secondtimer.h"
#include "core/clock.h"
#include "core/desk.h"
#include "core/filesearch.h"
#include "core/tick.h"
#include "widgets/desktop/colorkey.h"
#include "widgets/drawing/blinkingtext.h"
#include "widgets/drawing/wincolor.h"
#include "widgets/popups/popupstack.h"
#include "widgets/sound/soundplayer.h"

class QAction;
class QMenu;
class QScreen;
class QTimer;

namespace gameclock::timetable {
class TimeTableWindow;
}  // namespace gameclock::timetable

namespace gameclock::clockwindow {

/// What both clock windows share: a borderless window whose background is its
/// see-through colour key; the once-a-second tick with its alarm popup, sound
/// and error box; the table window; staying on top when the application loses
/// activation; and the sound, colour and table items of the menus.
///
/// A subclass builds its controls and menu, names its game time text with
/// SetGameTimeText (which then blinks and takes the colour menu's colours),
/// shows the tick's results through the rest of gameclock::ClockView, and
/// may extend OnSecond.
///
/// Controls, menus and items carry object names (the menu "menu", its items
/// "sound_on", "color_lime"...; the popups "popups"), by which tests find them.
class ClockWindow : public QWidget, protected gameclock::ClockView {
    Q_OBJECT

  public:
    /// The game time's blink colour in both windows, a Windows colour value
    /// $00BBGGRR: RGB 51, 153, 255.
    static constexpr std::uint32_t kGameTimeBlinkColor = 0xFF9933;

    /// A hidden window with background and colour key `key`, opacity 255.
    /// Loads the schedule and clears the alarm and blink memories (the tick's
    /// state) and binds the application's deactivation to
    /// OnApplicationDeactivated.
    /// `clock` gives the time and must outlive the window; `files` says where
    /// the alarm list and the sound are looked for.
    ClockWindow(const gameclock::Clock& clock, gameclock::ProgramFiles files, QRgb key,
                QWidget* parent = nullptr);
    ~ClockWindow() override;

    /// The double-hour table window the menu opens; null until first opened.
    timetable::TimeTableWindow* TimeTable() const { return table_.get(); }

    /// Runs the first tick at once and then one just after each change of
    /// second. Called before the window is first shown, so that it never
    /// shows its design texts ("00:00:00") for the second until a tick.
    void StartTimer();
    /// Runs one tick of the clock; called once a second.
    virtual void OnSecond();

    /// The application has lost activation to another program: puts this
    /// window, and the table window when it is visible, back on top.
    void OnApplicationDeactivated();

    /// Puts the window where it first stands: centred on the primary
    /// monitor inside its work area, or, where the other clock program's
    /// clock or popups stand there, just beside them; then marks it for the
    /// other program to find.
    void PlaceAtStart();

    /// How much of the grabbable part must stay on a monitor, logical px.
    static constexpr gameclock::PixelSize kLeastGrabbable{32, 16};

    /// The part of the window a player can grab, in its own coordinates:
    /// the game time's text, which is never see-through.
    gameclock::PixelRect GrabbablePart() const;
    /// Where a drag that would put the window's top-left corner at
    /// `top_left` puts it: there, or as near as leaves kLeastGrabbable of
    /// GrabbablePart on a monitor.
    QPoint GrabbablePlace(const QPoint& top_left) const;
    /// After the monitors changed (one removed, the screen resized, the
    /// primary moved): a window that no longer shows enough of its
    /// grabbable part on any monitor comes back inside the nearest
    /// monitor's work area. Runs by itself on every change of the screens.
    void KeepOnMonitors();
    /// The monitor the window stands on most; the primary one when none.
    QScreen* Monitor() const;

    gameclock::ClockTick& Tick() { return *tick_; }
    sound::SoundPlayer& Sound() { return sound_; }
    desktop::ColorKey& Key() { return *color_key_; }
    ErrorBox& Errors() { return errors_; }

  protected:
    /// A popup menu and its disabled heading item.
    struct MenuWithHeading {
        QMenu* menu;
        QAction* heading;
    };
    /// The sound submenu and its items.
    struct SoundMenu {
        QMenu* menu;
        QAction* on;     // "켜기"
        QAction* off;    // "끄기"
        QAction* check;  // the alarm check command
    };
    /// The game time's colour submenu and its items.
    struct ColorMenu {
        QMenu* menu;
        QAction* white;
        QAction* lime;
        QAction* blue;  // gives aqua
        QAction* yellow;
        QAction* fuchsia;
    };

    /// One item of a radio submenu: its caption, its object name, what
    /// choosing it does and its picture, if any.
    struct RadioItem {
        QString caption;
        QString name;
        std::function<void()> chosen;
        QIcon icon;
    };
    /// A radio submenu and its items, in order.
    struct RadioMenu {
        QMenu* menu;
        std::vector<QAction*> items;
    };

    /// Appends the submenu `caption`, named `name`, to `menu` with `items` as
    /// one radio group, none checked. Choosing an item checks it (a radio
    /// item does not check itself) and runs its `chosen`.
    RadioMenu AddRadioMenu(QMenu* menu, const QString& caption, const QString& name,
                           const std::vector<RadioItem>& items);

    /// A new popup menu named "menu" whose first item is the disabled
    /// heading `heading` ("menu_heading"), followed by a separator.
    MenuWithHeading NewPopupMenu(const QString& heading);

    /// Appends the sound submenu "알림팝업 소리" ("sound_menu") to `menu`:
    /// disabled, "켜기" ("sound_on") and "끄기" ("sound_off") as one radio
    /// group with "끄기" checked, a separator and the alarm check command
    /// captioned `check_caption` ("alarm_check"). Each sound item checks
    /// itself and switches the alarm pass's sound; the check command makes
    /// the next tick reload and re-arm the alarm list.
    SoundMenu AddSoundMenu(QMenu* menu, const QString& check_caption);

    /// The sound switch at window creation: when both the sound file and the
    /// alarm list are found in their places, enables the submenu and checks
    /// its "켜기" item; otherwise leaves it disabled and silent.
    void SetUpSoundSwitch(const SoundMenu& sound);

    /// The control that shows the game time: gives it the blink colour;
    /// StartBlink, StopBlink and the colour menu then act on it. Call before
    /// the first tick.
    void SetGameTimeText(drawing::BlinkingText* text);

    /// Appends the colour submenu "게임시간 색상 변경" ("color_menu") to
    /// `menu`: one radio item with a colour dot per game time colour
    /// ("color_white", "color_lime", "color_blue", "color_yellow",
    /// "color_fuchsia"), none checked. Choosing an item checks it and gives
    /// the game time text its colour ("Blue" gives aqua).
    ColorMenu AddColorMenu(QMenu* menu);

    /// Appends "게임시진->현실시간표" ("show_time_table"), which shows the
    /// table window, or brings it to the front when it is open.
    QAction* AddTimeTableItem(QMenu* menu);

    /// Every double-hour label the clock can show, for fitting fonts.
    static QStringList DoubleHourLabelTexts();

    /// Shows `message` in the error box, also when it was the last one
    /// shown: callers report each failure once.
    void ShowError(const std::string& message);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // gameclock::ClockView, the same for both windows.
    void PutOnTop() override;
    void ShowAlarmError(const std::string& message) override { ShowError(message); }
    void StartBlink() override;
    void StopBlink() override;

  private:
    // While the player works in the table, the part of the clock under it.
    void UncoverTable();

    const gameclock::Clock& clock_;
    gameclock::ProgramFiles files_;
    // Made when first opened: most runs never open it, and its widgets and
    // model would take memory all the while. It fills itself at each showing.
    std::unique_ptr<timetable::TimeTableWindow> table_;
    popups::PopupStack popups_{this};  // a child, so that tests find it by name
    sound::SoundPlayer sound_;
    PopupAlarmNotifier notifier_{popups_, sound_};
    ErrorBox errors_;
    std::unique_ptr<gameclock::ClockTick> tick_;
    SecondTimer second_timer_;
    desktop::ColorKey* color_key_ = nullptr;
    drawing::BlinkingText* game_time_ = nullptr;  // set by SetGameTimeText
    QTimer* monitors_settle_ = nullptr;           // one look after a burst of changes
    bool table_in_use_ = false;                   // the player works in the table
    bool table_seen_active_ = false;              // and the window system said so
};

}  // namespace gameclock::clockwindow
