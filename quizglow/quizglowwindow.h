#pragma once

#include "clockwindow/clockwindow.h"
#include "core/clock.h"
#include "core/quiz.h"
#include "widgets/desktop/windowdragger.h"
#include "widgets/drawing/flatpanel.h"
#include "widgets/drawing/shadowlabel.h"
#include "widgets/drawing/statuspane.h"

class QMenu;
class QPushButton;

namespace gameclock::quizglow {

/// The study clock window of quizglow: a borderless strip 50 px high. The
/// upper row shows the game clock, the current double-hour with the real time
/// left and the next double-hour, and the real clock; the lower row is the
/// quiz strip, one random line of the quiz file. Its background is the
/// colour key, so the margins, the panels' corners and a hidden strip show
/// the desktop.
///
/// Object names: "game_panel", "real_time", "quiz_strip", "close_button",
/// "menu_button", "next_question_button", "game_time", "quiz_line"; menus and
/// items besides those of ClockWindow: "opacity_menu", "opacity_opaque",
/// "opacity_20", "opacity_40", "opacity_60", "toggle_quiz_mode",
/// "next_question", "quit".
class QuizglowWindow : public clockwindow::ClockWindow, private gameclock::QuizView {
    Q_OBJECT

  public:
    /// The window's background and see-through colour: RGB 153, 0, 0
    /// (Windows colour value 153).
    static constexpr QRgb kKeyColor = 0x990000;
    /// Client size as designed; the width is then fitted to the quiz line.
    static constexpr int kDesignWidth = 610;
    static constexpr int kClientHeight = 50;
    // Narrowest client width (the upper row ends at 322) and the room beside the
    // quiz line for the "N" button and a margin.
    static constexpr gameclock::QuizWidthRule kQuizWidths{325, 40};

    /// Creates the window hidden: the schedule, the first quiz line with the
    /// width fitted to it, cleared memories and the sound switch. A quiz file
    /// that cannot be read is reported in the error box and creation goes
    /// on. `clock` must outlive the window; `files` says where the alarm
    /// list, the sound and the quiz file are looked for.
    QuizglowWindow(const gameclock::Clock& clock, const gameclock::ProgramFiles& files,
                   QWidget* parent = nullptr);
    ~QuizglowWindow() override;

    /// One tick: the clock of both windows, then the quiz refresh on second
    /// 00 while quiz mode is on.
    void OnSecond() override;

    /// Puts the window on top without activating it, shows the strip exactly
    /// in quiz mode and, in quiz mode, gives "N" the keyboard focus. Runs
    /// each time the window is shown.
    void OnShown();
    /// Another quiz line: pick, caption, fit.
    void ShowNextQuestion() { quiz_.ShowNextQuestion(); }
    /// "시계모드/문답+": flips quiz mode and shows or hides the strip.
    void ToggleQuizMode() { quiz_.ToggleQuizMode(); }

    gameclock::QuizStrip& Quiz() { return quiz_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildControls();
    // The upper row's game panel: "×", "M" and the game time; the fonts of
    // the upper row.
    void BuildGamePanel();
    void BuildQuizStrip();
    SoundMenu BuildMenu();
    void BuildOpacityMenu();
    void AnchorStrip();

    // gameclock::ClockView
    void ShowRealTime(const std::string& text) override;
    void ShowGameTime(const gameclock::GameClockReading& reading) override;

    // gameclock::QuizView
    void SetStripVisible(bool visible) override;
    void SetQuizCaption(const std::string& line) override;
    int QuizLabelWidth() const override;
    void SetClientWidth(int width) override;
    void ShowQuizError(const std::string& message) override { ShowError(message); }

    drawing::FlatPanel* game_panel_ = nullptr;  // its caption: the double-hour line
    drawing::FlatPanel* real_time_ = nullptr;
    drawing::FlatPanel* quiz_strip_ = nullptr;
    QPushButton* close_button_ = nullptr;
    QPushButton* menu_button_ = nullptr;
    QPushButton* next_question_button_ = nullptr;
    drawing::StatusPane* game_time_ = nullptr;
    drawing::ShadowLabel* quiz_line_ = nullptr;
    QMenu* menu_ = nullptr;
    gameclock::QuizStrip quiz_;
    desktop::WindowDragger* dragger_ = nullptr;
};

}  // namespace gameclock::quizglow
