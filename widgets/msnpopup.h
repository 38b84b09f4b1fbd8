#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "clockwindow/alarmpopups.h"
#include "widgets/popupcascade.h"

class NotificationPopup;
class QScreen;

/// The settings of an alarm popup component, with the values the clock
/// windows give it.
struct MsnPopupSettings {
    int Width = gameclock::kAlarmPopupLayout.size.width;    // 195
    int Height = gameclock::kAlarmPopupLayout.size.height;  // 110
    // Fully shown, before it slides back: 15 s.
    std::chrono::milliseconds TimeOut = gameclock::kAlarmPopupTiming.time_out;
    int ScrollSpeed = gameclock::kAlarmPopupTiming.scroll_speed;  // px per step: 9
    std::chrono::milliseconds ScrollInterval = gameclock::kAlarmPopupTiming.scroll_interval;
    int PopupStartX =
        gameclock::kAlarmPopupLayout.start_x;  // px from the work area's side edge: 16
    int PopupStartY = gameclock::kAlarmPopupLayout.start_y;  // px from its top or bottom edge: 2
    int PopupMarge = gameclock::kAlarmPopupLayout.gap;       // px between cascaded popups: 2
    QColor GradientColor1{153, 204, 255};                    // top row; 16764057 ($00FFCC99)
    QColor GradientColor2{255, 255, 255};                    // bottom row
    Qt::Alignment TextAlignment = Qt::AlignHCenter;
    QFont Font;  // "굴림", 12 px, regular
    QColor FontColor{0, 0, 0};
    QFont TitleFont;  // "굴림", 13 px, bold
    QColor TitleFontColor{0, 0, 0};
    QString Title;
    QString Text;  // a carriage return starts a new line

    MsnPopupSettings();
};

/// The alarm popup component of a main window: its settings and the cascade
/// of the popups it has shown. Each ShowPopup() takes the settings as they
/// are at that moment; popups already on the screen keep their own. When the
/// primary screen or its work area changes, the open popups follow it.
class MsnPopup : public QObject {
    Q_OBJECT

  public:
    explicit MsnPopup(QObject* parent = nullptr);
    /// Closes and deletes popups still on the screen.
    ~MsnPopup() override;

    MsnPopupSettings& Settings() { return settings_; }
    const MsnPopupSettings& Settings() const { return settings_; }

    /// Shows a popup with the current settings on the primary screen's work
    /// area, stacked beyond the popups still open. Gives false, showing
    /// nothing, when there is no room left for it or no screen at all; the
    /// caller goes on either way. Never blocks.
    bool ShowPopup();

    /// Where the screen's areas come from; the primary screen unless set.
    /// Returning nullopt means there is no screen to show popups on.
    void SetScreenAreas(std::function<std::optional<ScreenAreas>()> source);

    /// Moves the open popups to their places on the screen as it is now and
    /// closes those that find no room there. Called by itself when the primary
    /// screen, its geometry or its work area changes.
    void FollowScreen();

    /// Popups of this component that are open now, oldest first.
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

    MsnPopupSettings settings_;
    gameclock::PopupCascade cascade_;
    std::function<std::optional<ScreenAreas>()> screen_areas_;
    std::vector<Shown> popups_;  // oldest first
    QList<QMetaObject::Connection> screen_connections_;
};
