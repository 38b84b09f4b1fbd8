#include "widgets/clockwindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>

#include "core/alarms.h"
#include "timetable/timetablewindow.h"
#include "widgets/colordot.h"
#include "widgets/colorkey.h"
#include "widgets/topmost.h"
#include "widgets/wincolor.h"

ClockWindow::ClockWindow(const gameclock::Clock& clock, const std::string& alarm_folder, QRgb key,
                         QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), errors_(this) {
    setWindowTitle(QApplication::applicationDisplayName());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(key));
    setPalette(palette);
    color_key_ = new ColorKey(this, QColor::fromRgb(key));
    color_key_->SetOpacity(255);

    tick_ =
        std::make_unique<gameclock::ClockTick>(clock, static_cast<gameclock::ClockView&>(*this),
                                               notifier_, gameclock::AlarmListPath(alarm_folder));
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationInactive) {
            AppDeactivate();
        }
    });
    connect(&timer1_, &SecondTimer::Tick, this, [this] { Timer1Timer(); });
}

ClockWindow::~ClockWindow() = default;

void ClockWindow::StartTimer() {
    timer1_.Start();
}

void ClockWindow::Timer1Timer() {
    tick_->Tick();
}

void ClockWindow::AppDeactivate() {
    RaiseTopmost(this, TopmostActivation::kKeep);
    if (table_ != nullptr && table_->isVisible()) {
        RaiseTopmost(table_, TopmostActivation::kKeep);
    }
}

void ClockWindow::PutOnTop() {
    RaiseTopmost(this, TopmostActivation::kKeep);
}

void ClockWindow::ShowError(const std::string& message) {
    errors_.Clear();
    errors_.Report(QString::fromStdString(message));
}

SoundMenu ClockWindow::AddSoundMenu(QMenu* menu, const QString& check_caption) {
    SoundMenu sound;
    sound.menu = menu->addMenu("알림팝업 소리");
    sound.menu->setEnabled(false);
    auto* group = new QActionGroup(sound.menu);
    sound.on = sound.menu->addAction("켜기");
    sound.off = sound.menu->addAction("끄기");
    for (QAction* item : {sound.on, sound.off}) {
        item->setCheckable(true);
        group->addAction(item);
    }
    sound.off->setChecked(true);
    sound.menu->addSeparator();
    sound.check = sound.menu->addAction(check_caption);

    QAction* on = sound.on;
    QAction* off = sound.off;
    connect(on, &QAction::triggered, this, [this, on] {
        on->setChecked(true);
        tick_->Alarms().SetSoundOn(true);
    });
    connect(off, &QAction::triggered, this, [this, off] {
        off->setChecked(true);
        tick_->Alarms().SetSoundOn(false);
    });
    connect(sound.check, &QAction::triggered, this, [this] { tick_->RequestAlarmCheck(); });
    return sound;
}

void ClockWindow::SetUpSoundSwitch(const SoundMenu& sound) {
    if (gameclock::AlarmSoundAvailable()) {
        sound.menu->setEnabled(true);
        sound.on->setChecked(true);
        tick_->Alarms().SetSoundOn(true);
    }
}

ColorMenu ClockWindow::AddColorMenu(QMenu* menu, const std::function<void(const QColor&)>& apply) {
    ColorMenu colors;
    colors.menu = menu->addMenu("게임시간 색상 변경");
    auto* group = new QActionGroup(colors.menu);
    struct ColorItem {
        QAction** item;
        const char* caption;
        QRgb dot;
        std::uint32_t color;
    };
    using namespace wincolor;
    const ColorItem items[] = {
        {&colors.White1, "White", 0xFFFFFF, clWhite},
        {&colors.Lime1, "Lime", 0x00C800, clLime},
        {&colors.Blue1, "Blue", 0x87CEFA, clAqua},
        {&colors.Yellow1, "Yellow", 0xFFA500, clYellow},
        {&colors.Fuchsia1, "Fuchsia", 0xFF69B4, clFuchsia},
    };
    for (const ColorItem& c : items) {
        QAction* item = colors.menu->addAction(ColorDotIcon(QColor::fromRgb(c.dot)), c.caption);
        item->setCheckable(true);
        group->addAction(item);
        *c.item = item;
        const QColor color = ColorFromWin(c.color);
        connect(item, &QAction::triggered, this, [item, color, apply] {
            apply(color);
            item->setChecked(true);
        });
    }
    return colors;
}

QAction* ClockWindow::AddTimeTableItem(QMenu* menu) {
    QAction* item = menu->addAction("게임시진->현실시간표");
    connect(item, &QAction::triggered, this, [this] {
        if (table_ != nullptr) {
            table_->ShowOrRaise();
        }
    });
    return item;
}
