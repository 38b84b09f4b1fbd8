/*
 * Builds the shared base of the clock windows: a frameless widget filled with its colour key, a
 * tick object that reports back to it as a view, and helpers that append menu items. The timer
 * drives Timer1Timer, which passes control to the tick; the tick uses the window, the notifier and
 * the alarm list path it was given at construction. Menu handlers change the same tick's alarm
 * state, so what they set is what later ticks work with.
 */
#include "widgets/clockwindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>

#include <iterator>
#include <utility>

#include "core/alarms.h"
#include "core/gameclock.h"
#include "timetable/timetablewindow.h"
#include "widgets/applicationtitle.h"
#include "widgets/colordot.h"
#include "widgets/colorkey.h"
#include "widgets/topmost.h"
#include "widgets/wincolor.h"

ClockWindow::ClockWindow(const gameclock::Clock& clock, gameclock::ProgramFiles files, QRgb key,
                         QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), files_(std::move(files)), errors_(this) {
    setWindowTitle(ApplicationTitle());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // The fill and the ColorKey below must get the same colour: only pixels exactly equal to the
    // key turn see-through.
    palette.setColor(QPalette::Window, QColor::fromRgb(key));
    setPalette(palette);
    color_key_ = new ColorKey(this, QColor::fromRgb(key));
    color_key_->SetOpacity(255);

    // The subclass part does not exist yet here, so its view overrides cannot be reached; ticking
    // waits for StartTimer. The notifier is declared before the tick and so outlives it.
    tick_ = std::make_unique<gameclock::ClockTick>(clock, static_cast<gameclock::ClockView&>(*this),
                                                   notifier_, files_.alarm_list);
    tick_->Alarms().SetSound(files_.sound);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationInactive) {
            AppDeactivate();
        }
    });
    connect(&timer1_, &SecondTimer::Tick, this, [this] { Timer1Timer(); });
}

ClockWindow::~ClockWindow() = default;

void ClockWindow::StartTimer() {
    Timer1Timer();
    timer1_.Start();
}

void ClockWindow::Timer1Timer() {
    tick_->Tick();
}

// The order sets the stacking: clock first, then a visible table, and the error box last so that
// it ends above both.
void ClockWindow::AppDeactivate() {
    RaiseTopmost(this, TopmostActivation::kKeep);
    if (table_ != nullptr && table_->isVisible()) {
        RaiseTopmost(table_, TopmostActivation::kKeep);
    }
    errors_.RaiseBox();
}

void ClockWindow::PutOnTop() {
    RaiseTopmost(this, TopmostActivation::kKeep);
    errors_.RaiseBox();  // an open error box stays above the clock
}

QStringList ClockWindow::DoubleHourLabelTexts() {
    QStringList texts;
    for (const std::string& label : gameclock::DoubleHourLabels()) {
        texts.append(QString::fromStdString(label));
    }
    return texts;
}

void ClockWindow::ShowError(const std::string& message) {
    // Forgetting the last message first lets the same text be shown again.
    errors_.Clear();
    errors_.Report(QString::fromStdString(message));
}

std::pair<QMenu*, QAction*> ClockWindow::NewPopupMenu(const QString& heading) {
    auto* menu = new QMenu(this);
    menu->setObjectName("PopupMenu1");
    QAction* heading_item = menu->addAction(heading);
    heading_item->setEnabled(false);
    menu->addSeparator();
    return {menu, heading_item};
}

std::tuple<QMenu*, QAction*, QAction*, QAction*> ClockWindow::AddSoundMenu(
    QMenu* menu, const QString& check_caption) {
    QMenu* submenu = menu->addMenu("알림팝업 소리");
    submenu->setEnabled(false);
    // An action group is exclusive by default, so checking one item unchecks the other.
    auto* group = new QActionGroup(submenu);
    QAction* on = submenu->addAction("켜기");
    QAction* off = submenu->addAction("끄기");
    for (QAction* item : {on, off}) {
        item->setCheckable(true);
        group->addAction(item);
    }
    // setChecked emits toggled, not triggered, so a change of check mark made in code runs none of
    // the handlers below.
    off->setChecked(true);
    submenu->addSeparator();
    QAction* check = submenu->addAction(check_caption);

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

void ClockWindow::SetUpSoundSwitch(QMenu* submenu, QAction* on) {
    if (gameclock::AlarmSoundAvailable(files_)) {
        submenu->setEnabled(true);
        on->setChecked(true);
        // Checking the item does not run its triggered handler, so the sound has to be switched on
        // here as well.
        tick_->Alarms().SetSoundOn(true);
    }
}

std::tuple<QMenu*, QAction*, QAction*, QAction*, QAction*, QAction*> ClockWindow::AddColorMenu(
    QMenu* menu, const std::function<void(const QColor&)>& apply) {
    QMenu* submenu = menu->addMenu("게임시간 색상 변경");
    auto* group = new QActionGroup(submenu);
    struct ColorItem {
        const char* caption;
        std::uint32_t color;
    };
    using namespace wincolor;
    // The order is part of the result: callers get the actions by position, so a new or moved
    // entry also changes the returned tuple.
    const ColorItem items[] = {
        {"White", clWhite},   {"Lime", clLime},       {"Blue", clAqua},
        {"Yellow", clYellow}, {"Fuchsia", clFuchsia},
    };
    QAction* actions[std::size(items)] = {};
    for (std::size_t i = 0; i < std::size(items); ++i) {
        // The sample is the very colour the item applies ("Blue" gives aqua).
        const QColor color = ColorFromWin(items[i].color);
        QAction* item = submenu->addAction(ColorDotIcon(color), items[i].caption);
        item->setCheckable(true);
        group->addAction(item);
        actions[i] = item;
        // Captured by value, because the handler runs long after these locals and the caller's
        // `apply` reference are gone.
        connect(item, &QAction::triggered, this, [item, color, apply] {
            apply(color);
            item->setChecked(true);
        });
    }
    return {submenu, actions[0], actions[1], actions[2], actions[3], actions[4]};
}

QAction* ClockWindow::AddTimeTableItem(QMenu* menu) {
    QAction* item = menu->addAction("게임시진->현실시간표");
    connect(item, &QAction::triggered, this, [this] {
        // Looked up at each click, so the table may be set after the menu is built; until then the
        // item does nothing.
        if (table_ != nullptr) {
            table_->ShowOrRaise();
        }
    });
    return item;
}
