#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "widgets/popups/popuplook.h"
#include "widgets/popups/popupslide.h"

class QScreen;

namespace gameclock::popups {

class NotificationPopup;

/// Everything about a popup but its texts: its look, where it stands and how
/// it slides and stays.
struct PopupStyle {
    PopupLook look;                   // colours, fonts and alignment; Show() sets the rest
    gameclock::PopupLayout layout{};  // size, start x and y, space between popups
    gameclock::PopupTiming timing{};  // slide and stay
};

/// The alarm popups of a main window: each Show() puts up one popup, stacked
/// beyond those still open. A popup keeps the style it was shown with. When
/// the primary screen or its work area changes, the open popups follow it.
class PopupStack : public QObject {
    Q_OBJECT

  public:
    explicit PopupStack(QObject* parent = nullptr);
    /// Closes and deletes popups still on the screen.
    ~PopupStack() override;

    /// Shows a popup of `title` and `text` (a carriage return starts a new
    /// line) in `style` on the primary screen's work area, stacked beyond the
    /// popups still open, the other clock program's included. The places of
    /// this stack's popups are published on the parent window, when it is
    /// one, for the other program to see. Gives false, showing nothing, when there is no room
    /// left for it or no screen at all; the caller goes on either way. Never
    /// blocks.
    bool Show(const QString& title, const QString& text, const PopupStyle& style);

    /// Where the screen's areas come from; the primary screen unless set.
    /// Returning nullopt means there is no screen to show popups on.
    void SetScreenAreas(std::function<std::optional<ScreenAreas>()> source);

    /// Where the full places of the other clock programs' open popups come
    /// from; the window system's desk unless set.
    void SetForeignPopups(std::function<std::vector<gameclock::PixelRect>()> source);

    /// Moves the open popups to their places on the screen as it is now and
    /// closes those that find no room there. Called by itself when the primary
    /// screen, its geometry or its work area changes.
    void FollowScreen();

    /// Popups of this stack that are open now, oldest first.
    QList<NotificationPopup*> OpenPopups() const;
    /// The cascade's count of open popups.
    int OpenCount() const { return cascade_.OpenCount(); }

  signals:
    /// A popup has been placed and has started to slide in.
    void PopupShown(NotificationPopup* popup);

  private:
    struct Shown {
        gameclock::PopupCascade::PopupId id;
        QPointer<NotificationPopup> popup;
    };

    void WatchScreen(QScreen* screen);
    // Tells the other clock programs where this stack's popups stand.
    void Publish();

    gameclock::PopupCascade cascade_;
    std::function<std::optional<ScreenAreas>()> screen_areas_;
    std::function<std::vector<gameclock::PixelRect>()> foreign_popups_;
    std::vector<Shown> popups_;  // oldest first
    QList<QMetaObject::Connection> screen_connections_;
};

}  // namespace gameclock::popups
