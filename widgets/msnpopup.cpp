/*
 * Shows notification popups on the primary screen and keeps them in step with it. ShowPopup()
 * copies the settings into a new popup, takes its rectangle from the cascade and starts it; the
 * popup's Closed signal reports its id back to the cascade. Screen signals lead to FollowScreen(),
 * which applies the cascade's moves to the popups by id. The list holds guarded pointers, so the
 * entry of a deleted popup stays as null until a later ShowPopup() drops it.
 */
#include "widgets/msnpopup.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "widgets/fonts.h"
#include "widgets/notificationpopup.h"

namespace {

std::optional<ScreenAreas> PrimaryScreenAreas() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return std::nullopt;
    }
    return ScreenAreas{ToPixelRect(screen->geometry()), ToPixelRect(screen->availableGeometry())};
}

}  // namespace

MsnPopupSettings::MsnPopupSettings()
    : Font(PixelFont(kGulim, 12, false)), TitleFont(PixelFont(kGulim, 13, true)) {}

MsnPopup::MsnPopup(QObject* parent) : QObject(parent), screen_areas_(PrimaryScreenAreas) {
    // Without an application object there are no screen signals to connect to.
    if (qGuiApp != nullptr) {
        connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen* screen) {
            // The connections move to the new screen first. FollowScreen() is then called
            // directly, because a change of primary screen need not come with a geometry signal.
            WatchScreen(screen);
            FollowScreen();
        });
        WatchScreen(QGuiApplication::primaryScreen());
    }
}

MsnPopup::~MsnPopup() {
    for (const Shown& shown : popups_) {
        // The popups are made without a parent, so those left are deleted here; for one already
        // gone the pointer is null and delete does nothing.
        delete shown.popup.data();
    }
}

void MsnPopup::SetScreenAreas(std::function<std::optional<ScreenAreas>()> source) {
    screen_areas_ = std::move(source);
}

void MsnPopup::WatchScreen(QScreen* screen) {
    // Otherwise a former primary screen that is still connected would go on triggering
    // FollowScreen().
    for (const QMetaObject::Connection& connection : screen_connections_) {
        disconnect(connection);
    }
    screen_connections_.clear();
    if (screen == nullptr) {
        return;
    }
    // A taskbar that appears, moves or changes size changes only the work
    // area; a resolution change (xrandr) changes both.
    screen_connections_.append(
        connect(screen, &QScreen::geometryChanged, this, &MsnPopup::FollowScreen));
    screen_connections_.append(
        connect(screen, &QScreen::availableGeometryChanged, this, &MsnPopup::FollowScreen));
}

void MsnPopup::FollowScreen() {
    const std::optional<ScreenAreas> areas = screen_areas_ ? screen_areas_() : std::nullopt;
    if (!areas) {
        return;
    }
    for (const gameclock::PopupCascade::Move& move : cascade_.Follow(*areas)) {
        const auto shown = std::find_if(popups_.begin(), popups_.end(),
                                        [&](const Shown& s) { return s.id == move.id; });
        if (shown == popups_.end() || shown->popup.isNull()) {
            continue;
        }
        // A move without a rectangle means the popup has no room on the changed screen.
        if (move.rect) {
            shown->popup->MoveTo(ToQRect(*move.rect), move.edge);
        } else {
            shown->popup->Finish();
        }
    }
}

bool MsnPopup::ShowPopup() {
    const std::optional<ScreenAreas> areas = screen_areas_ ? screen_areas_() : std::nullopt;
    if (!areas) {
        return false;
    }
    // A change nobody signalled (a source set by hand, a missed event) is
    // followed before the new popup is placed.
    FollowScreen();
    gameclock::PopupLayout layout;
    layout.size = {settings_.Width, settings_.Height};
    layout.start_x = settings_.PopupStartX;
    layout.start_y = settings_.PopupStartY;
    layout.gap = settings_.PopupMarge;
    const std::optional<gameclock::PopupCascade::Placement> place = cascade_.Place(layout);
    if (!place) {
        return false;
    }
    PopupLook look;
    look.size = QSize(settings_.Width, settings_.Height);
    look.title = settings_.Title;
    look.text = settings_.Text;
    look.gradientColor1 = settings_.GradientColor1;
    look.gradientColor2 = settings_.GradientColor2;
    look.font = settings_.Font;
    look.fontColor = settings_.FontColor;
    look.titleFont = settings_.TitleFont;
    look.titleFontColor = settings_.TitleFontColor;
    look.textAlignment = settings_.TextAlignment;
    const PopupMotion motion{settings_.ScrollSpeed, settings_.ScrollInterval, settings_.TimeOut};

    auto* popup = new NotificationPopup(look, motion, ToQRect(place->rect), place->edge);
    const gameclock::PopupCascade::PopupId id = place->id;
    // Connected before Start(), so no closing is missed. The id is captured by value and stays
    // valid after this call returns.
    connect(popup, &NotificationPopup::Closed, this, [this, id] { cascade_.Closed(id); });
    // Removes only entries whose popup has been deleted; the rest keep their order, oldest first.
    std::erase_if(popups_, [](const Shown& shown) { return shown.popup.isNull(); });
    popups_.push_back({id, popup});
    popup->Start();
    emit PopupShown(popup);
    return true;
}

QList<NotificationPopup*> MsnPopup::OpenPopups() const {
    QList<NotificationPopup*> open;
    for (const Shown& shown : popups_) {
        // A popup can be closed but not yet deleted, so a live pointer alone does not mean it is
        // open.
        if (shown.popup && shown.popup->CurrentPhase() != NotificationPopup::Phase::kClosed) {
            open.append(shown.popup.data());
        }
    }
    return open;
}
