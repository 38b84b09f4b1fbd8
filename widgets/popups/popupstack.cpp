/*
 * Puts up popups and keeps them in step with the primary screen. The cascade decides on places and
 * knows popups by id, while popups_ links each id to its window. Show() asks the cascade for a
 * place, creates the window and starts it; a screen change goes through FollowScreen(), which
 * passes the cascade's moves on to the windows. The Closed signal tells the cascade that a popup
 * has gone.
 */
#include "widgets/popups/popupstack.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "widgets/desktop/windowsystem.h"
#include "widgets/popups/notificationpopup.h"

namespace gameclock::popups {

namespace {

std::optional<ScreenAreas> PrimaryScreenAreas() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return std::nullopt;
    }
    return desktop::CurrentWindowSystem().Areas(*screen);
}

}  // namespace

PopupStack::PopupStack(QObject* parent) : QObject(parent), screen_areas_(PrimaryScreenAreas) {
    if (qGuiApp != nullptr) {
        connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen* screen) {
            // The connections must move to the new screen, or later changes of its geometry would
            // go unnoticed.
            WatchScreen(screen);
            FollowScreen();
        });
        WatchScreen(QGuiApplication::primaryScreen());
    }
}

PopupStack::~PopupStack() {
    for (const Shown& shown : popups_) {
        // The popups are created without a parent, so the stack deletes them. One that is already
        // gone reads as null, which delete ignores.
        delete shown.popup.data();
    }
}

void PopupStack::SetScreenAreas(std::function<std::optional<ScreenAreas>()> source) {
    screen_areas_ = std::move(source);
}

void PopupStack::WatchScreen(QScreen* screen) {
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
        connect(screen, &QScreen::geometryChanged, this, &PopupStack::FollowScreen));
    screen_connections_.append(
        connect(screen, &QScreen::availableGeometryChanged, this, &PopupStack::FollowScreen));
}

void PopupStack::FollowScreen() {
    // An unset source counts as no screen, since calling an empty std::function would throw.
    const std::optional<ScreenAreas> areas = screen_areas_ ? screen_areas_() : std::nullopt;
    if (!areas) {
        // With no screen the open popups stay where they are.
        return;
    }
    for (const gameclock::PopupCascade::Move& move : cascade_.Follow(*areas)) {
        const auto shown = std::find_if(popups_.begin(), popups_.end(),
                                        [&](const Shown& s) { return s.id == move.id; });
        if (shown == popups_.end() || shown->popup.isNull()) {
            continue;
        }
        if (move.rect) {
            shown->popup->MoveTo(ToQRect(*move.rect), move.edge);
        } else {
            // A move without a rectangle means that the popup has no place on the new screen.
            shown->popup->Finish();
        }
    }
}

bool PopupStack::Show(const QString& title, const QString& text, const PopupStyle& style) {
    const std::optional<ScreenAreas> areas = screen_areas_ ? screen_areas_() : std::nullopt;
    if (!areas) {
        return false;
    }
    // A change nobody signalled (a source set by hand, a missed event) is
    // followed before the new popup is placed.
    FollowScreen();
    const std::optional<gameclock::PopupCascade::Placement> place = cascade_.Place(style.layout);
    if (!place) {
        return false;
    }
    PopupLook look = style.look;
    // The size comes from the layout the cascade placed, so the picture fits its place; a size set
    // in style.look is ignored.
    look.size = QSize(style.layout.size.width, style.layout.size.height);
    look.title = title;
    look.text = text;

    auto* popup = new NotificationPopup(look, style.timing, ToQRect(place->rect), place->edge);
    const gameclock::PopupCascade::PopupId id = place->id;
    // Captures the id rather than the window, as the cascade knows popups only by id.
    connect(popup, &NotificationPopup::Closed, this, [this, id] { cascade_.Closed(id); });
    // Entries of deleted popups are dropped here, which keeps the list from growing with every
    // alarm.
    std::erase_if(popups_, [](const Shown& shown) { return shown.popup.isNull(); });
    // Listed before the start and the signal, so a receiver of PopupShown can already find it in
    // OpenPopups().
    popups_.push_back({id, popup});
    popup->Start();
    emit PopupShown(popup);
    return true;
}

QList<NotificationPopup*> PopupStack::OpenPopups() const {
    QList<NotificationPopup*> open;
    for (const Shown& shown : popups_) {
        // A popup can be closed but not yet deleted, so a live pointer alone does not count as
        // open.
        if (shown.popup && shown.popup->CurrentPhase() != NotificationPopup::Phase::kClosed) {
            open.append(shown.popup.data());
        }
    }
    return open;
}

}  // namespace gameclock::popups
