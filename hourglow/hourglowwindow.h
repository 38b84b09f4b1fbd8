#pragma once

#include "clockwindow/clockwindow.h"
#include "core/clock.h"

class FlatPanel;
class QAction;
class QMenu;
class QProgressBar;
class QPushButton;
class ShadowLabel;
class WindowDragger;

/// The clock window of hourglow: a borderless 187 x 62 panel with the game
/// time, a progress bar of the current double-hour, the real time, the
/// current and next double-hour and the real time left. Away from the pointer
/// the panel turns to the colour key, so only the texts stand on the desktop.
class Form1 : public ClockWindow {
    Q_OBJECT

  public:
    /// The window's background and see-through colour: RGB 6, 6, 6.
    static constexpr QRgb kKeyColor = 0x060606;

    /// `clock` gives the time and must outlive the window; `files` says where
    /// the alarm list and the sound are looked for.
    Form1(const gameclock::Clock& clock, const gameclock::ProgramFiles& files,
          QWidget* parent = nullptr);
    ~Form1() override;

    /// The two looks: pointer over the window, and pointer away.
    void FormMouseEnter();
    void FormMouseLeave();

    // Controls and menu items, named as in the form; for tests.
    FlatPanel* Panel1 = nullptr;
    ShadowLabel* RzLabel1 = nullptr;
    ShadowLabel* Label3 = nullptr;
    ShadowLabel* Label1 = nullptr;
    ShadowLabel* Label4 = nullptr;
    ShadowLabel* Label2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Btn_Close = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N9 = nullptr;
    QMenu* N4 = nullptr;
    QAction* N5 = nullptr;
    QAction* N6 = nullptr;
    QAction* N8 = nullptr;
    QAction* N1 = nullptr;
    QMenu* N11 = nullptr;
    QAction* White1 = nullptr;
    QAction* Lime1 = nullptr;
    QAction* Blue1 = nullptr;
    QAction* Yellow1 = nullptr;
    QAction* Fuchsia1 = nullptr;
    QAction* N2 = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void BuildControls();
    void BuildMenu();

    // gameclock::ClockView
    void ShowRealTime(const std::string& text) override;
    void ShowGameTime(const gameclock::GameClockReading& reading) override;
    void StartBlink() override;
    void StopBlink() override;

    WindowDragger* dragger_ = nullptr;
};
