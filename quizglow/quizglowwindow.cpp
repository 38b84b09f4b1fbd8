#include "quizglow/quizglowwindow.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPushButton>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/gameclock.h"
#include "widgets/desktop/colorkey.h"
#include "widgets/desktop/topmost.h"
#include "widgets/desktop/windowdragger.h"
#include "widgets/drawing/flatpanel.h"
#include "widgets/drawing/fonts.h"
#include "widgets/drawing/shadowlabel.h"
#include "widgets/drawing/statuspane.h"
#include "widgets/drawing/wincolor.h"

namespace gameclock::quizglow {

namespace {

// Flat border colour of the three panels: RGB 44, 40, 40.
constexpr std::uint32_t kPanelFlatColor = 2631724;

drawing::FlatPanel* MakePanel(QWidget* parent, const QString& name, const QRect& at,
                              const QString& hint) {
    auto* panel = new drawing::FlatPanel(parent);
    panel->setObjectName(name);
    panel->setGeometry(at);
    panel->SetBorderOuter(drawing::FlatPanel::BorderStyle::kFlatRounded);
    panel->SetFlatColor(drawing::ColorFromWin(kPanelFlatColor));
    panel->setToolTip(hint);
    return panel;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QRect& at,
                        const QString& caption, const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(at);
    button->setToolTip(hint);
    // The buttons are smaller than the style's usual padding.
    button->setStyleSheet("padding: 0px;");
    return button;
}

// The room the design leaves the upper row's texts, in px: the game time
// inside its pane's frame, the right-aligned double-hour line between the
// pane (ending at x = 135 in the game panel) and the game panel's border with
// a 2 px gap, and the real time inside its panel's border.
constexpr int kGameTimeRoom = 89 - 4;
constexpr int kDoubleHourLineRoom = (257 - 2) - (135 + 2);
constexpr int kRealTimeRoom = 62 - 4;

// Every double-hour line the upper row can show at its widest.
QStringList DoubleHourLines(const QStringList& labels) {
    QStringList lines;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        for (const QString& left : drawing::EveryDigit(QStringLiteral("00:00"))) {
            const std::string line =
                gameclock::DoubleHourLine(labels[i].toStdString(), left.toStdString(),
                                          labels[(i + 1) % labels.size()].toStdString());
            // The same trailing blank as the caption.
            lines.append(QString::fromStdString(line + " "));
        }
    }
    return lines;
}

}  // namespace

QuizglowWindow::QuizglowWindow(const gameclock::Clock& clock, const gameclock::ProgramFiles& files,
                               QWidget* parent)
    : clockwindow::ClockWindow(clock, files, kKeyColor, parent),
      quiz_(static_cast<gameclock::QuizView&>(*this), kQuizWidths, files.quiz) {
    setObjectName("quizglow");
    // Hints on hover also while another program is active, as it nearly
    // always is beside an always-on-top clock.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFont(drawing::PixelFont(drawing::kGulim, 12));
    setFixedSize(kDesignWidth, kClientHeight);
    BuildControls();
    const SoundMenu sound = BuildMenu();
    quiz_.ShowNextQuestion();
    SetUpSoundSwitch(sound);
}

QuizglowWindow::~QuizglowWindow() = default;

void QuizglowWindow::BuildControls() {
    // Made in reading order, which assistive technology follows: the upper
    // row from the left, then the strip. None overlaps another.
    game_panel_ = MakePanel(this, "game_panel", {2, 2, 257, 24}, "게임시간");
    real_time_ = MakePanel(this, "real_time", {260, 2, 62, 24}, "현재시간");
    quiz_strip_ = MakePanel(this, "quiz_strip", {2, 27, kDesignWidth - 5, 23}, QString());
    game_panel_->SetAlignment(Qt::AlignRight);
    BuildGamePanel();
    BuildQuizStrip();

    // Tab order: the strip's "N" first, then "×" and "M" on the upper row.
    setTabOrder(next_question_button_, close_button_);
    setTabOrder(close_button_, menu_button_);

    dragger_ = new desktop::WindowDragger(this);
    dragger_->SetPlaceRule([this](const QPoint& top_left) { return GrabbablePlace(top_left); });
    for (QWidget* w : std::initializer_list<QWidget*>{this, game_panel_, quiz_strip_, real_time_,
                                                      quiz_line_, game_time_}) {
        dragger_->Attach(w);
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{game_panel_, quiz_strip_, real_time_, quiz_line_}) {
        w->installEventFilter(this);
    }
}

void QuizglowWindow::BuildGamePanel() {
    close_button_ = MakeButton(game_panel_, "close_button", {5, 3, 18, 18}, "×", "창닫기");
    connect(close_button_, &QPushButton::clicked, this, &QWidget::close);
    menu_button_ = MakeButton(game_panel_, "menu_button", {25, 3, 18, 18}, "M", "투명하게");
    connect(menu_button_, &QPushButton::clicked, this, [this] { menu_->popup(QCursor::pos()); });

    game_time_ = new drawing::StatusPane(game_panel_);
    game_time_->setObjectName("game_time");
    game_time_->setGeometry(46, 2, 89, 21);
    game_time_->setToolTip("게임상의 시간");
    game_time_->SetCaption("00:00:00");
    game_time_->SetFillColor(Qt::black);
    game_time_->setFont(drawing::PixelFont(drawing::kGulim, 19, true));
    game_time_->SetFontColor(drawing::ColorFromWin(drawing::wincolor::kLime));
    SetGameTimeText(game_time_);
    game_time_->SetAlignment(Qt::AlignCenter);

    // Whatever font stands in for "굴림", no text of the upper row outgrows
    // its room; the buttons keep the window's font.
    const QStringList times = drawing::EveryDigit(QStringLiteral("00:00:00"));
    game_time_->setFont(drawing::FitFont(game_time_->font(), times, kGameTimeRoom));
    game_panel_->setFont(
        drawing::FitFont(font(), DoubleHourLines(DoubleHourLabelTexts()), kDoubleHourLineRoom));
    real_time_->setFont(drawing::FitFont(font(), times, kRealTimeRoom));
    close_button_->setFont(font());
    menu_button_->setFont(font());
}

void QuizglowWindow::BuildQuizStrip() {
    next_question_button_ =
        MakeButton(quiz_strip_, "next_question_button", {5, 3, 17, 17}, "N", "다른문제");
    next_question_button_->setFont(drawing::PixelFont(drawing::kGulim, 11));
    connect(next_question_button_, &QPushButton::clicked, this, &QuizglowWindow::ShowNextQuestion);

    // As written: no rich text, no access-key ampersands, one line, as wide
    // as its text. A new line comes once a minute with new characters, so the
    // shaper lays each out.
    quiz_line_ = new drawing::ShadowLabel(quiz_strip_);
    quiz_line_->setObjectName("quiz_line");
    quiz_line_->setAccessibleDescription("문답");
    quiz_line_->setFont(drawing::PixelFont(drawing::kGulim, 12));
    quiz_line_->SetFontColor(drawing::ColorFromWin(drawing::wincolor::kWindowText));
    quiz_line_->SetShadowDepth(0);
    quiz_line_->SetGlyphCache(false);
    quiz_line_->SetAutoSize(true);
    quiz_line_->move(25, 6);
}

clockwindow::ClockWindow::SoundMenu QuizglowWindow::BuildMenu() {
    menu_ = NewPopupMenu("[문답 기출문제 공부]").menu;
    const SoundMenu sound = AddSoundMenu(menu_, "알림체크");
    BuildOpacityMenu();
    AddColorMenu(menu_).lime->setChecked(true);

    menu_->addSeparator();
    AddTimeTableItem(menu_);
    const struct {
        const char* caption;
        const char* name;
        void (QuizglowWindow::*handler)();
    } items[] = {
        {"시계모드/문답+", "toggle_quiz_mode", &QuizglowWindow::ToggleQuizMode},
        {"다른문제보기", "next_question", &QuizglowWindow::ShowNextQuestion},
    };
    for (const auto& item : items) {
        QAction* action = menu_->addAction(item.caption);
        action->setObjectName(item.name);
        connect(action, &QAction::triggered, this, item.handler);
    }
    menu_->addSeparator();
    QAction* quit = menu_->addAction("davudu 종료");
    quit->setObjectName("quit");
    connect(quit, &QAction::triggered, this, &QWidget::close);
    return sound;
}

void QuizglowWindow::BuildOpacityMenu() {
    // Each transparency item with the opacity it gives; the first, opaque, is
    // checked at start.
    const struct {
        const char* caption;
        const char* name;
        int opacity;
    } opacities[] = {{"불투명", "opacity_opaque", 255},
                     {"20%", "opacity_20", 200},
                     {"40%", "opacity_40", 160},
                     {"60%", "opacity_60", 120}};
    std::vector<RadioItem> items;
    for (const auto& entry : opacities) {
        items.push_back({entry.caption,
                         entry.name,
                         [this, opacity = entry.opacity] { Key().SetOpacity(opacity); },
                         {}});
    }
    AddRadioMenu(menu_, "시계창 투명하게", "opacity_menu", items).items.front()->setChecked(true);
}

void QuizglowWindow::OnSecond() {
    // The quiz step goes by the time the clock's tick read.
    const std::int32_t tick_hhmmss = Tick().Run();
    quiz_.OnSecond(tick_hhmmss);
}

void QuizglowWindow::OnShown() {
    desktop::RaiseTopmost(this);
    quiz_.ShowStripForMode();
    if (quiz_.QuizMode()) {
        next_question_button_->setFocus();
    }
}

void QuizglowWindow::ShowRealTime(const std::string& text) {
    real_time_->SetCaption(QString::fromStdString(text));
}

void QuizglowWindow::ShowGameTime(const gameclock::GameClockReading& reading) {
    game_time_->SetCaption(QString::fromStdString(reading.game_time_text));
    // The blank keeps the right-aligned line off the panel's border.
    game_panel_->SetCaption(QString::fromStdString(gameclock::DoubleHourLine(reading) + " "));
}

void QuizglowWindow::SetStripVisible(bool visible) {
    quiz_strip_->setVisible(visible);
}

void QuizglowWindow::SetQuizCaption(const std::string& line) {
    quiz_line_->SetText(QString::fromStdString(line));
}

int QuizglowWindow::QuizLabelWidth() const {
    return quiz_line_->width();
}

void QuizglowWindow::SetClientWidth(int width) {
    setFixedSize(width, kClientHeight);
    // A hidden window gets its resize event only when shown; the strip
    // follows at once.
    AnchorStrip();
}

void QuizglowWindow::AnchorStrip() {
    // Anchored left, top and right: the right edge stays 3 px inside the window's.
    quiz_strip_->setGeometry(2, 27, width() - 5, 23);
}

void QuizglowWindow::resizeEvent(QResizeEvent* event) {
    AnchorStrip();
    clockwindow::ClockWindow::resizeEvent(event);
}

void QuizglowWindow::showEvent(QShowEvent* event) {
    clockwindow::ClockWindow::showEvent(event);
    if (!event->spontaneous()) {
        OnShown();
    }
}

bool QuizglowWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ContextMenu:
            // Right clicks on the three panels and on what lies on them.
            if (watched != quiz_line_) {
                menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (watched == quiz_strip_ || watched == quiz_line_) {
                ShowNextQuestion();
                return true;
            }
            break;
        default:
            break;
    }
    return clockwindow::ClockWindow::eventFilter(watched, event);
}

}  // namespace gameclock::quizglow
