/*
 * Runs what the clock windows share: a tick each second, the window's place on the monitors, its
 * stacking against the table window, and the menu items that steer them. The second timer calls
 * OnSecond, which runs the ClockTick; the tick knows this window as its ClockView. Screen changes
 * take another path: they restart one settling timer, which ends in KeepOnMonitors. Events of the
 * table window come in through eventFilter and set table_in_use_, which decides whether the colour
 * key leaves out the part of the clock under the table. The constructor starts no ticking, so a
 * subclass can build its controls and menus first and StartTimer comes after.
 */
#include "clockwindow/clockwindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "clockwindow/applicationtitle.h"
#include "core/alarms.h"
#include "core/gameclock.h"
#include "timetable/timetablewindow.h"
#include "widgets/desktop/colorkey.h"
#include "widgets/desktop/startposition.h"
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
    // The fill must be the very colour given to the ColorKey below: a background of another colour
    // would not match the key and would stay visible.
    palette.setColor(QPalette::Window, QColor::fromRgb(key));
    setPalette(palette);
    color_key_ = new desktop::ColorKey(this, QColor::fromRgb(key));
    color_key_->SetOpacity(255);
    popups_.setObjectName("popups");

    // The cast is made here because ClockView is a protected base, which make_unique could not
    // convert to. The subclass is not built yet at this point, so a tick run from this constructor
    // could not reach its overrides. The list comes from files_, since the parameter files has
    // already been moved from.
    tick_ = std::make_unique<gameclock::ClockTick>(clock, static_cast<gameclock::ClockView&>(*this),
                                                   notifier_, files_.alarm_list);
    tick_->Alarms().SetSound(files_.sound);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationInactive) {
            OnApplicationDeactivated();
        }
    });
    // OnSecond is virtual, so each timer tick runs the subclass's extension as well.
    connect(&second_timer_, &SecondTimer::Tick, this, [this] { OnSecond(); });

    // Screens come and go in bursts (xrandr sets several monitors at once).
    monitors_settle_ = new QTimer(this);
    // Starting a running QTimer restarts it, so each further change within 100 ms puts the look
    // off again. KeepOnMonitors then runs once, on the final layout, and does not move the window
    // for a state that lasts a moment.
    monitors_settle_->setSingleShot(true);
    monitors_settle_->setInterval(100);
    connect(monitors_settle_, &QTimer::timeout, this, &ClockWindow::KeepOnMonitors);
    // Both geometries are watched, because a panel that appears or grows changes the available
    // area and leaves the monitor's size as it was. qOverload picks the start() without an
    // interval, which keeps the 100 ms set above.
    const auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, monitors_settle_, qOverload<>(&QTimer::start));
        connect(screen, &QScreen::availableGeometryChanged, monitors_settle_,
                qOverload<>(&QTimer::start));
    };
    // These are the screens present now; one plugged in later gets the same connections through
    // screenAdded below.
    for (QScreen* screen : QGuiApplication::screens()) {
        watch(screen);
    }
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        monitors_settle_->start();
    });
    connect(qApp, &QGuiApplication::screenRemoved, monitors_settle_, qOverload<>(&QTimer::start));
    connect(qApp, &QGuiApplication::primaryScreenChanged, monitors_settle_,
            qOverload<>(&QTimer::start));
    desktop::CurrentWindowSystem().WatchAreas(this, [this] { monitors_settle_->start(); });
}

namespace {

// Passes width and height rather than right() and bottom(), which in a QRect lie one pixel short
// of the true edge.
gameclock::PixelRect Pixels(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// The monitors of the X screen (or the desk) that `window` stands on: a
// display of two X screens (":N.0", ":N.1") has monitors at the same
// coordinates on each, and the window can reach only its own screen's.
QList<QScreen*> DeskScreens(const QWidget& window) {
    // The siblings include the window's own screen. A window without a screen falls back to all
    // the screens Qt knows.
    const QScreen* own = window.screen();
    return own != nullptr ? own->virtualSiblings() : QGuiApplication::screens();
}

// Gives whole monitors, not work areas: a window part that lies over a taskbar still counts as
// being on a monitor.
std::vector<gameclock::PixelRect> MonitorRects(const QWidget& window) {
    std::vector<gameclock::PixelRect> monitors;
    for (const QScreen* screen : DeskScreens(window)) {
        monitors.push_back(Pixels(screen->geometry()));
    }
    return monitors;
}

}  // namespace

void ClockWindow::PlaceAtStart() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    desktop::WindowSystem& desk = desktop::CurrentWindowSystem();
    // Read, placed and marked while the other program waits: two clocks
    // started together take two places.
    desk.Exclusively([&] {
        // Without a primary screen the window stays where it is, but it is still marked below.
        if (screen != nullptr) {
            const gameclock::PixelRect work = desk.Areas(*screen).available;
            const QRect available(work.x, work.y, work.width, work.height);
            const QPoint start = desktop::StartPosition(screen->geometry(), available, size());
            // The other program's popups join its clocks in one list, so that the new window keeps
            // clear of both.
            desktop::OtherClocks others = desk.OtherClockWindows();
            others.clocks.insert(others.clocks.end(), others.popups.begin(), others.popups.end());
            // A few pixels apart, so that each stays a window of its own to the eye.
            constexpr int kGap = 4;
            const gameclock::PixelRect placed =
                gameclock::AvoidOthers(Pixels(QRect(start, size())), work, others.clocks, kGap);
            move(placed.x, placed.y);
        }
        // Marked after the move and still inside the exclusive section, so that a second clock
        // waiting its turn finds this one at its final place.
        desk.MarkClock(this);
    });
}

// Until SetGameTimeText has named the text, the whole window counts as the part to grab.
gameclock::PixelRect ClockWindow::GrabbablePart() const {
    if (game_time_ == nullptr) {
        return Pixels(rect());
    }
    const QRect area(game_time_->mapTo(this, QPoint(0, 0)), game_time_->size());
    // The text is centred in its control, whose edges may be see-through.
    const QFontMetrics metrics = game_time_->fontMetrics();
    // The control limits the text's size: a text 120 px wide in a control 100 px wide counts as
    // 100, so the part never reaches beyond the control.
    const int width = std::min(area.width(), metrics.horizontalAdvance(QStringLiteral("00:00:00")));
    const int height = std::min(area.height(), metrics.height());
    return gameclock::Centred(Pixels(area), {width, height});
}

// Tests the window at its current size as if it already stood at top_left, and moves nothing
// itself. The grabbable part is in window coordinates, the other rectangles in screen coordinates.
QPoint ClockWindow::GrabbablePlace(const QPoint& top_left) const {
    const gameclock::PixelRect kept = gameclock::KeepGrabbable(
        Pixels(QRect(top_left, size())), GrabbablePart(), MonitorRects(*this), kLeastGrabbable);
    return {kept.x, kept.y};
}

void ClockWindow::KeepOnMonitors() {
    const gameclock::PixelRect window = Pixels(geometry());
    const gameclock::PixelRect grab = GrabbablePart();
    // A window that still shows enough is left alone, even when part of it hangs off a monitor;
    // otherwise every change of the screens could shift a window the player had placed.
    if (gameclock::IsGrabbable(window, grab, MonitorRects(*this), kLeastGrabbable)) {
        return;
    }
    // The test above uses whole monitors, but the way back leads into work areas, so that the
    // window does not return under a taskbar.
    std::vector<gameclock::PixelRect> areas;
    for (const QScreen* screen : DeskScreens(*this)) {
        areas.push_back(desktop::CurrentWindowSystem().Areas(*screen).available);
    }
    const gameclock::PixelRect back = gameclock::BringBack(window, grab, areas, kLeastGrabbable);
    move(back.x, back.y);
}

QScreen* ClockWindow::Monitor() const {
    const QList<QScreen*> screens = DeskScreens(*this);
    // The answer when the window overlaps no monitor. The primary screen serves only if it belongs
    // to the same desk as the window; otherwise the window's own screen is taken.
    QScreen* best = screens.contains(QGuiApplication::primaryScreen())
                        ? QGuiApplication::primaryScreen()
                        : screen();
    long long most = 0;
    for (QScreen* screen : screens) {
        const QRect shown = screen->geometry() & geometry();
        // Compares overlap areas, widened before the multiplication. A window 300 by 100 with 100
        // px of its width on the left monitor and 200 px on the right scores 10000 against 20000,
        // so the right one wins. On equal areas the screen listed first stays.
        const long long area = static_cast<long long>(shown.width()) * shown.height();
        if (!shown.isEmpty() && area > most) {
            best = screen;
            most = area;
        }
    }
    return best;
}

// Defined here because the header only declares TimeTableWindow, and unique_ptr needs the full
// type to delete it. Members go in reverse order of declaration: the second timer before the tick,
// and the tick before the notifier it was given.
ClockWindow::~ClockWindow() = default;

void ClockWindow::StartTimer() {
    OnSecond();
    second_timer_.Start();
}

void ClockWindow::OnSecond() {
    tick_->Run();
    // Qt may not learn that the player has left the table.
    if (table_in_use_ && table_ != nullptr) {
        // Asks the window system itself each second. The use ends only after the table was once
        // seen active: a table just shown may not be active yet, and without table_seen_active_
        // the next tick would cover it again.
        if (desktop::CurrentWindowSystem().IsActiveWindow(table_.get())) {
            table_seen_active_ = true;
        } else if (table_seen_active_) {
            table_in_use_ = false;
            Key().SetCovered(QRegion());
        }
    }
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
    // The clock goes up first and the error box after it, so that an open box is not left behind
    // the clock that reports it.
    desktop::RaiseTopmost(this);
    errors_.RaiseBox();
}

bool ClockWindow::eventFilter(QObject* watched, QEvent* event) {
    // The player works in the table: it stands above the clock, which stays
    // above the windows of other programs.
    if (table_ != nullptr && watched == table_.get()) {
        switch (event->type()) {
            case QEvent::WindowActivate:
                // Puts the clock directly under the table on activation, then falls through, since
                // an activated table is in use just like a shown one.
                desktop::CurrentWindowSystem().StackBelow(this, table_.get());
                [[fallthrough]];
            case QEvent::Show:
                // Shown from the menu, the table is where the player works
                // (mutter tells Qt of no activation then).
                table_in_use_ = true;
                // False after a plain Show: OnSecond then waits for the window system to report
                // the table active before it takes a loss of activation as the end of use.
                table_seen_active_ = event->type() == QEvent::WindowActivate;
                UncoverTable();
                // Some window managers map it before its size reaches Qt.
                QTimer::singleShot(100, this, [this] {
                    // The table may have been hidden or left during the 100 ms; uncovering it then
                    // would leave a hole in the clock.
                    if (table_in_use_) {
                        UncoverTable();
                    }
                });
                break;
            case QEvent::Move:
            case QEvent::Resize:
                if (table_in_use_) {
                    UncoverTable();
                }
                break;
            case QEvent::WindowDeactivate:
            case QEvent::Hide:
                // The clock is drawn whole again as soon as the table is left or hidden. Moves and
                // resizes after that are ignored until the next use.
                table_in_use_ = false;
                Key().SetCovered(QRegion());
                break;
            default:
                break;
        }
    }
    // The events are only observed: the base class decides the result, so the table still handles
    // them itself.
    return QWidget::eventFilter(watched, event);
}

// Needs table_ to exist. The callers make sure of it: table_in_use_ is set only by events of the
// table.
void ClockWindow::UncoverTable() {
    // Some compositors draw an unmanaged window over every managed one,
    // whatever the stacking: the clock leaves out what the table covers.
    QRect table = table_->geometry();
    // Adds the title bar and borders the window manager draws, which geometry() leaves out. There
    // is no handle before the native window exists.
    if (const QWindow* handle = table_->windowHandle()) {
        table = table.marginsAdded(handle->frameMargins());
    }
    // Moves the table's rectangle into the clock's coordinates and clips it to the clock. With the
    // clock at 100,100 sized 300 by 100 and the framed table at 250,50 sized 400 by 300, the table
    // starts at 150,-50 and the region is 150,0 sized 150 by 100.
    const QRect over = QRect(mapFromGlobal(table.topLeft()), table.size()) & rect();
    Key().SetCovered(over.isEmpty() ? QRegion() : QRegion(over));
}

QStringList ClockWindow::DoubleHourLabelTexts() {
    QStringList texts;
    for (const std::string& label : gameclock::DoubleHourLabels()) {
        texts.append(QString::fromStdString(label));
    }
    return texts;
}

void ClockWindow::SetGameTimeText(drawing::BlinkingText* text) {
    text->SetBlinkColor(drawing::ColorFromWin(kGameTimeBlinkColor));
    // Kept as a plain pointer without ownership, so the control has to live as long as ticks and
    // menus can reach it.
    game_time_ = text;
}

void ClockWindow::StartBlink() {
    // A call that comes before the text is named is dropped, not remembered for later.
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

ClockWindow::RadioMenu ClockWindow::AddRadioMenu(QMenu* menu, const QString& caption,
                                                 const QString& name,
                                                 const std::vector<RadioItem>& items) {
    QMenu* submenu = menu->addMenu(caption);
    submenu->setObjectName(name);
    auto* group = new QActionGroup(submenu);
    RadioMenu radio{submenu, {}};
    for (const RadioItem& entry : items) {
        QAction* item = submenu->addAction(entry.icon, entry.caption);
        item->setObjectName(entry.name);
        item->setCheckable(true);
        group->addAction(item);
        // The lambda copies chosen, because items belongs to the caller and may be gone when the
        // player picks an item. setChecked emits no triggered signal, so checking the item here
        // does not run this handler again.
        connect(item, &QAction::triggered, this, [item, chosen = entry.chosen] {
            item->setChecked(true);
            chosen();
        });
        radio.items.push_back(item);
    }
    return radio;
}

ClockWindow::SoundMenu ClockWindow::AddSoundMenu(QMenu* menu, const QString& check_caption) {
    const RadioMenu sound =
        AddRadioMenu(menu, "알림팝업 소리", "sound_menu",
                     {{"켜기", "sound_on", [this] { tick_->Alarms().SetSoundOn(true); }, {}},
                      {"끄기", "sound_off", [this] { tick_->Alarms().SetSoundOn(false); }, {}}});
    sound.menu->setEnabled(false);
    // The indices follow the order of the list above: 0 is the on item, 1 the off item.
    QAction* off = sound.items[1];
    off->setChecked(true);
    sound.menu->addSeparator();
    QAction* check = sound.menu->addAction(check_caption);
    check->setObjectName("alarm_check");
    connect(check, &QAction::triggered, this, [this] { tick_->RequestAlarmCheck(); });
    return {sound.menu, sound.items[0], off, check};
}

void ClockWindow::SetUpSoundSwitch(const SoundMenu& sound) {
    if (gameclock::AlarmSoundAvailable(files_)) {
        sound.menu->setEnabled(true);
        // Checking an item from code does not trigger it, so the sound has to be switched on by
        // the separate call below. Without that call the menu would show sound on while the alarms
        // kept their former setting.
        sound.on->setChecked(true);
        tick_->Alarms().SetSoundOn(true);
    }
}

ClockWindow::ColorMenu ClockWindow::AddColorMenu(QMenu* menu) {
    struct ColorItem {
        const char* caption;
        const char* name;
        std::uint32_t color;
    };
    using namespace drawing::wincolor;
    const ColorItem colors[] = {
        {"White", "color_white", kWhite},       {"Lime", "color_lime", kLime},
        {"Blue", "color_blue", kAqua},          {"Yellow", "color_yellow", kYellow},
        {"Fuchsia", "color_fuchsia", kFuchsia},
    };
    std::vector<RadioItem> items;
    for (const ColorItem& entry : colors) {
        // The sample is the very colour the item applies ("Blue" gives aqua).
        const QColor color = drawing::ColorFromWin(entry.color);
        // The colour is copied into each item, while game_time_ is read when the item is chosen.
        // The menu can therefore be built before SetGameTimeText is called.
        items.push_back({entry.caption, entry.name,
                         [this, color] {
                             if (game_time_ != nullptr) {
                                 game_time_->SetFontColor(color);
                             }
                         },
                         drawing::ColorDotIcon(color)});
    }
    const RadioMenu radio = AddRadioMenu(menu, "게임시간 색상 변경", "color_menu", items);
    // Taken by position: the rows of colors and the fields of ColorMenu must keep the same order,
    // or an item would be returned under another colour's name without any compile error.
    return {radio.menu,     radio.items[0], radio.items[1],
            radio.items[2], radio.items[3], radio.items[4]};
}

QAction* ClockWindow::AddTimeTableItem(QMenu* menu) {
    QAction* item = menu->addAction("게임시진->현실시간표");
    item->setObjectName("show_time_table");
    connect(item, &QAction::triggered, this, [this] {
        if (table_ == nullptr) {
            table_ = std::make_unique<timetable::TimeTableWindow>(clock_);
            // Installed once, when the table is made, and before its first showing: eventFilter
            // needs that first Show event to mark the table as in use.
            table_->installEventFilter(this);
        }
        // Set at each opening, since the clock may have been dragged to another monitor since the
        // last one.
        table_->SetHomeScreen(Monitor());
        table_->ShowOrRaise();
    });
    return item;
}

}  // namespace gameclock::clockwindow
