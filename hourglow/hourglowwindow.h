#pragma once

#include "clockwindow/clockwindow.h"
#include "core/clock.h"
#include "widgets/desktop/windowdragger.h"
#include "widgets/drawing/flatpanel.h"
#include "widgets/drawing/shadowlabel.h"
#include "widgets/drawing/smoothprogressbar.h"

class QMenu;
class QPushButton;

namespace gameclock::hourglow {

/// The clock window of hourglow: a borderless 187 x 62 panel with the game
/// time, a progress bar of the current double-hour, the real time, the
/// current and next double-hour and the real time left. Away from the pointer
/// the panel turns to the colour key, so only the texts stand on the desktop.
///
/// Object names: "panel", "game_time", "real_time", "current_double_hour",
/// "time_left", "next_double_hour", "double_hour_progress", "close_button";
/// menu items besides those of ClockWindow: "quit".
class HourglowWindow : public clockwindow::ClockWindow {
    Q_OBJECT

  public:
    /// The window's background and see-through colour: RGB 6, 6, 6.
    static constexpr QRgb kKeyColor = 0x060606;

    /// `clock` gives the time and must outlive the window; `files` says where
    /// the alarm list and the sound are looked for.
    HourglowWindow(const gameclock::Clock& clock, const gameclock::ProgramFiles& files,
                   QWidget* parent = nullptr);
    ~HourglowWindow() override;

    /// The two looks: pointer over the window, and pointer away.
    void ShowPointerOverLook();
    void ShowPointerAwayLook();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void BuildControls();
    void BuildLabels();
    void BuildCloseButton();
    SoundMenu BuildMenu();

    // gameclock::ClockView
    void ShowRealTime(const std::string& text) override;
    void ShowGameTime(const gameclock::GameClockReading& reading) override;

    drawing::FlatPanel* panel_ = nullptr;
    drawing::ShadowLabel* game_time_ = nullptr;
    drawing::ShadowLabel* real_time_ = nullptr;
    drawing::ShadowLabel* current_double_hour_ = nullptr;
    drawing::ShadowLabel* time_left_ = nullptr;
    drawing::ShadowLabel* next_double_hour_ = nullptr;
    drawing::SmoothProgressBar* progress_ = nullptr;
    QPushButton* close_button_ = nullptr;
    QMenu* menu_ = nullptr;
    desktop::WindowDragger* dragger_ = nullptr;
};

}  // namespace gameclock::hourglow
