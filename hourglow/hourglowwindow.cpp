#include "hourglow/hourglowwindow.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QMenu>
#include <QPalette>
#include <QPushButton>

#include "widgets/desktop/colorkey.h"
#include "widgets/desktop/windowdragger.h"
#include "widgets/drawing/flatpanel.h"
#include "widgets/drawing/fonts.h"
#include "widgets/drawing/shadowlabel.h"
#include "widgets/drawing/smoothprogressbar.h"
#include "widgets/drawing/wincolor.h"

namespace gameclock::hourglow {

namespace {

drawing::ShadowLabel* MakeLabel(QWidget* parent, const QString& name, const QString& what,
                                QPoint at, const QString& text, const QFont& font,
                                std::uint32_t color, std::uint32_t shadow) {
    auto* label = new drawing::ShadowLabel(text, parent);
    label->setObjectName(name);
    // What a screen reader says the text is; the window shows no hints.
    label->setAccessibleDescription(what);
    label->setFont(font);
    label->SetFontColor(drawing::ColorFromWin(color));
    label->SetShadowColor(drawing::ColorFromWin(shadow));
    label->SetShadowDepth(1);
    label->move(at);
    return label;
}

// Gives `label` a font in which each of `texts`, shadow included, is at most
// `room` px wide.
void FitLabel(drawing::ShadowLabel* label, const QStringList& texts, int room) {
    label->setFont(drawing::FitFont(label->font(), texts, room - label->ShadowDepth()));
}

// The room the design leaves the texts, in px, shadow included. The labels of
// the lower row are as wide as their design texts in "굴림" and stand 2 px
// apart. The game time in "굴림체", eight half-width characters 27 px high
// and bold, is about 116 px wide: centred, it ends some 10 px before the "X"
// button at x = 164.
constexpr int kGameTimeRoom = 120;
constexpr int kRealTimeRoom = 67;
constexpr int kDoubleHourRoom = 35;
constexpr int kTimeLeftRoom = 33;

}  // namespace

HourglowWindow::HourglowWindow(const gameclock::Clock& clock, const gameclock::ProgramFiles& files,
                               QWidget* parent)
    : clockwindow::ClockWindow(clock, files, kKeyColor, parent) {
    setObjectName("hourglow");
    setFixedSize(187, 62);
    BuildControls();
    SetUpSoundSwitch(BuildMenu());
}

HourglowWindow::~HourglowWindow() = default;

void HourglowWindow::BuildControls() {
    panel_ = new drawing::FlatPanel(this);
    panel_->setObjectName("panel");
    panel_->setGeometry(0, 0, 187, 62);
    panel_->SetColor(Qt::black);
    panel_->SetBorderOuter(drawing::FlatPanel::BorderStyle::kFlatRounded);
    BuildLabels();

    progress_ = new drawing::SmoothProgressBar(panel_);
    progress_->setObjectName("double_hour_progress");
    progress_->setGeometry(6, 31, 175, 6);
    progress_->SetRange(0, 100);
    progress_->SetValue(0);
    progress_->setToolTip("게임 내 시간 진행표시");
    progress_->installEventFilter(this);
    BuildCloseButton();

    // The panel, the labels and the bar move the window; the button does not.
    dragger_ = new desktop::WindowDragger(this);
    dragger_->SetPlaceRule([this](const QPoint& top_left) { return GrabbablePlace(top_left); });
    for (QWidget* w :
         std::initializer_list<QWidget*>{panel_, game_time_, real_time_, current_double_hour_,
                                         time_left_, next_double_hour_, progress_}) {
        dragger_->Attach(w);
    }
}

void HourglowWindow::BuildLabels() {
    using namespace drawing::wincolor;
    game_time_ = MakeLabel(panel_, "game_time", "게임시간", {2, 3}, "00:00:00",
                           drawing::PixelFont(drawing::kGulimChe, 27, true), kWhite, kGray);
    game_time_->resize(185, 37);
    game_time_->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetGameTimeText(game_time_);
    // Whatever font stands in for "굴림", no text outgrows its room.
    const QStringList times = drawing::EveryDigit("00:00:00");
    const QStringList double_hours = DoubleHourLabelTexts();
    FitLabel(game_time_, times, kGameTimeRoom);

    // The lower row, from the left; each label as wide as its text.
    const QStringList minutes = drawing::EveryDigit("00:00");
    const struct {
        drawing::ShadowLabel** label;
        const char* name;
        const char* what;
        QPoint at;
        const char* text;
        QFont font;
        std::uint32_t color;
        const QStringList& widest;  // the texts it must have room for
        int room;
    } lower_row[] = {
        {&real_time_, "real_time", "현재시간", QPoint(5, 41), "00:00:00",
         drawing::PixelFont(drawing::kGulim, 15, true), kYellow, times, kRealTimeRoom},
        {&current_double_hour_, "current_double_hour", "현재 시진", QPoint(74, 43), "자(00)",
         drawing::PixelFont(drawing::kGulim, 12), kLime, double_hours, kDoubleHourRoom},
        {&time_left_, "time_left", "남은 시간", QPoint(111, 42), "00:00",
         drawing::PixelFont(drawing::kGulim, 13), kYellow, minutes, kTimeLeftRoom},
        {&next_double_hour_, "next_double_hour", "다음 시진", QPoint(146, 43), "오(00)",
         drawing::PixelFont(drawing::kGulim, 12), kLime, double_hours, kDoubleHourRoom},
    };
    for (const auto& design : lower_row) {
        drawing::ShadowLabel* label = MakeLabel(panel_, design.name, design.what, design.at,
                                                design.text, design.font, design.color, kBlack);
        label->SetAutoSize(true);
        FitLabel(label, design.widest, design.room);
        *design.label = label;
    }
}

void HourglowWindow::BuildCloseButton() {
    close_button_ = new QPushButton("X", panel_);
    close_button_->setObjectName("close_button");
    close_button_->setGeometry(164, 10, 15, 15);
    close_button_->setFont(drawing::PixelFont(drawing::kMsSansSerif, 13));
    // Red through the palette: a colour in the style sheet would have it parse
    // brushes for this one button.
    QPalette red_text = close_button_->palette();
    red_text.setColor(QPalette::ButtonText, Qt::red);
    close_button_->setPalette(red_text);
    close_button_->setStyleSheet("padding: 0px;");
    close_button_->setFocusPolicy(Qt::NoFocus);
    close_button_->setToolTip("창접어 시간만보이기 토글");
    close_button_->installEventFilter(this);
    connect(close_button_, &QPushButton::clicked, this, &QWidget::close);
}

clockwindow::ClockWindow::SoundMenu HourglowWindow::BuildMenu() {
    menu_ = NewPopupMenu("[퓨린뭉게솔-자시/오시]").menu;
    const SoundMenu sound = AddSoundMenu(menu_, "일림체크");
    AddTimeTableItem(menu_);
    AddColorMenu(menu_).white->setChecked(true);

    menu_->addSeparator();
    QAction* quit = menu_->addAction("뭉게솔 자시/오시 안녕~");
    quit->setObjectName("quit");
    connect(quit, &QAction::triggered, this, &QWidget::close);
    return sound;
}

void HourglowWindow::ShowRealTime(const std::string& text) {
    real_time_->SetText(QString::fromStdString(text));
}

void HourglowWindow::ShowGameTime(const gameclock::GameClockReading& reading) {
    progress_->SetValue(reading.progress_percent);
    game_time_->SetText(QString::fromStdString(reading.game_time_text));
    current_double_hour_->SetText(QString::fromStdString(reading.current_label));
    time_left_->SetText(QString::fromStdString(reading.remaining_text));
    next_double_hour_->SetText(QString::fromStdString(reading.next_label));
}

void HourglowWindow::ShowPointerOverLook() {
    Key().SetOpacity(200);
    panel_->SetColor(Qt::black);
    panel_->SetBorderOuter(drawing::FlatPanel::BorderStyle::kFlatRounded);
    close_button_->setVisible(true);
}

void HourglowWindow::ShowPointerAwayLook() {
    Key().SetOpacity(255);
    panel_->SetColor(QColor::fromRgb(kKeyColor));
    panel_->SetBorderOuter(drawing::FlatPanel::BorderStyle::kNone);
    close_button_->setVisible(false);
}

void HourglowWindow::enterEvent(QEnterEvent* event) {
    ShowPointerOverLook();
    QWidget::enterEvent(event);
}

void HourglowWindow::leaveEvent(QEvent* event) {
    ShowPointerAwayLook();
    QWidget::leaveEvent(event);
}

bool HourglowWindow::eventFilter(QObject* watched, QEvent* event) {
    // The two hints are kept with their controls, but this window shows none.
    if (event->type() == QEvent::ToolTip && (watched == progress_ || watched == close_button_)) {
        return true;
    }
    return clockwindow::ClockWindow::eventFilter(watched, event);
}

bool HourglowWindow::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ContextMenu: {
            // Right clicks on the panel, the labels and the bar; not on "X".
            const auto* menu_event = static_cast<QContextMenuEvent*>(event);
            if (childAt(mapFromGlobal(menu_event->globalPos())) != close_button_) {
                menu_->popup(menu_event->globalPos());
            }
            return true;
        }
        default:
            return QWidget::event(event);
    }
}

}  // namespace gameclock::hourglow
