#include "clockwindow/clockwindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>

#include <iterator>
#include <utility>

#include "clockwindow/applicationtitle.h"
#include "core/alarms.h"
#include "core/gameclock.h"
#include "timetable/timetablewindow.h"
#include "widgets/desktop/colorkey.h"
#include "widgets/desktop/topmost.h"
#include "widgets/desktop/windowsystem.h"
#include "widgets/drawing/blinkingtext.h"
#include "widgets/drawing/colordot.h"

namespace gameclock::clockwindow {

ClockWindow::ClockWindow(const gameclock::Clock& clock, gameclock::ProgramFiles files, QRgb key,
                         QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint),
      clock_(clock),
      files_(std::move(files)),
      errors_(this) {
    // Above the game from the first showing on, without ever taking its keyboard.
    desktop::PrepareTopmost(this);
    setWindowTitle(ApplicationTitle());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(key));
    setPalette(palette);
    color_key_ = new desktop::ColorKey(this, QColor::fromRgb(key));
    color_key_->SetOpacity(255);
    popups_.setObjectName("popups");

    tick_ = std::make_unique<gameclock::ClockTick>(clock, static_cast<gameclock::ClockView&>(*this),
                                                   notifier_, files_.alarm_list);
    tick_->Alarms().SetSound(files_.sound);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationInactive) {
            OnApplicationDeactivated();
        }
    });
    connect(&second_timer_, &SecondTimer::Tick, this, [this] { OnSecond(); });
}

ClockWindow::~ClockWindow() = default;

void ClockWindow::StartTimer() {
    OnSecond();
    second_timer_.Start();
}

void ClockWindow::OnSecond() {
    tick_->Tick();
}

void ClockWindow::OnApplicationDeactivated() {
    // The clock first, then the table: where the last one raised stands
    // highest (Windows), the table stays above the clock.
    PutOnTop();
    if (table_ != nullptr && table_->isVisible()) {
        desktop::RaiseTopmost(table_.get());
    }
}

void ClockWindow::PutOnTop() {
    desktop::RaiseTopmost(this);
    errors_.RaiseBox();
}

bool ClockWindow::eventFilter(QObject* watched, QEvent* event) {
    // The player works in the table: it stands above the clock, which stays
    // above the windows of other programs.
    if (table_ != nullptr && watched == table_.get() && event->type() == QEvent::WindowActivate) {
        desktop::CurrentWindowSystem().StackBelow(this, table_.get());
    }
    return QWidget::eventFilter(watched, event);
}

QStringList ClockWindow::DoubleHourLabelTexts() {
    QStringList texts;
    for (const std::string& label : gameclock::DoubleHourLabels()) {
        texts.append(QString::fromStdString(label));
    }
    return texts;
}

void ClockWindow::SetGameTimeText(drawing::BlinkingText* text) {
    text->SetBlinkColor(drawing::ColorFromWin(kGameTimeBlinkColour));
    game_time_ = text;
}

void ClockWindow::StartBlink() {
    if (game_time_ != nullptr) {
        game_time_->SetBlinking(true);
    }
}

void ClockWindow::StopBlink() {
    if (game_time_ != nullptr) {
        game_time_->SetBlinking(false);
    }
}

void ClockWindow::ShowError(const std::string& message) {
    errors_.Show(QString::fromStdString(message));
}

ClockWindow::MenuWithHeading ClockWindow::NewPopupMenu(const QString& heading) {
    auto* menu = new QMenu(this);
    menu->setObjectName("menu");
    QAction* heading_item = menu->addAction(heading);
    heading_item->setObjectName("menu_heading");
    heading_item->setEnabled(false);
    menu->addSeparator();
    return {menu, heading_item};
}

ClockWindow::SoundMenu ClockWindow::AddSoundMenu(QMenu* menu, const QString& check_caption) {
    QMenu* submenu = menu->addMenu("알림팝업 소리");
    submenu->setObjectName("sound_menu");
    submenu->setEnabled(false);
    auto* group = new QActionGroup(submenu);
    QAction* on = submenu->addAction("켜기");
    on->setObjectName("sound_on");
    QAction* off = submenu->addAction("끄기");
    off->setObjectName("sound_off");
    for (QAction* item : {on, off}) {
        item->setCheckable(true);
        group->addAction(item);
    }
    off->setChecked(true);
    submenu->addSeparator();
    QAction* check = submenu->addAction(check_caption);
    check->setObjectName("alarm_check");

    connect(on, &QAction::triggered, this, [this, on] {
        on->setChecked(true);
        tick_->Alarms().SetSoundOn(true);
    });
    connect(off, &QAction::triggered, this, [this, off] {
        off->setChecked(true);
        tick_->Alarms().SetSoundOn(false);
    });
    connect(check, &QAction::triggered, this, [this] { tick_->RequestAlarmCheck(); });
    return {submenu, on, off, check};
}

void ClockWindow::SetUpSoundSwitch(const SoundMenu& sound) {
    if (gameclock::AlarmSoundAvailable(files_)) {
        sound.menu->setEnabled(true);
        sound.on->setChecked(true);
        tick_->Alarms().SetSoundOn(true);
    }
}

ClockWindow::ColourMenu ClockWindow::AddColorMenu(QMenu* menu) {
    QMenu* submenu = menu->addMenu("게임시간 색상 변경");
    submenu->setObjectName("colour_menu");
    auto* group = new QActionGroup(submenu);
    struct ColorItem {
        const char* caption;
        const char* name;
        std::uint32_t color;
    };
    using namespace drawing::wincolor;
    const ColorItem items[] = {
        {"White", "colour_white", kWhite},       {"Lime", "colour_lime", kLime},
        {"Blue", "colour_blue", kAqua},          {"Yellow", "colour_yellow", kYellow},
        {"Fuchsia", "colour_fuchsia", kFuchsia},
    };
    QAction* actions[std::size(items)] = {};
    for (std::size_t i = 0; i < std::size(items); ++i) {
        // The sample is the very colour the item applies ("Blue" gives aqua).
        const QColor color = drawing::ColorFromWin(items[i].color);
        QAction* item = submenu->addAction(drawing::ColorDotIcon(color), items[i].caption);
        item->setObjectName(items[i].name);
        item->setCheckable(true);
        group->addAction(item);
        actions[i] = item;
        connect(item, &QAction::triggered, this, [this, item, color] {
            if (game_time_ != nullptr) {
                game_time_->SetFontColor(color);
            }
            item->setChecked(true);
        });
    }
    return {submenu, actions[0], actions[1], actions[2], actions[3], actions[4]};
}

QAction* ClockWindow::AddTimeTableItem(QMenu* menu) {
    QAction* item = menu->addAction("게임시진->현실시간표");
    item->setObjectName("show_time_table");
    connect(item, &QAction::triggered, this, [this] {
        if (table_ == nullptr) {
            table_ = std::make_unique<timetable::TimeTableWindow>(clock_);
            table_->installEventFilter(this);
        }
        table_->ShowOrRaise();
    });
    return item;
}

}  // namespace gameclock::clockwindow
