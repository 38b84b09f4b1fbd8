#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

#include "widgets/popupcascade.h"

class NotificationPopup;

/// The settings of an alarm popup component, with the values the clock
/// windows give it.
struct MsnPopupSettings {
    int Width = 195;
    int Height = 110;
    std::chrono::milliseconds TimeOut{15000};  // fully shown, before it slides back
    int ScrollSpeed = 9;                       // px per step
    std::chrono::milliseconds ScrollInterval{25};
    int PopupStartX = 16;                  // px from the work area's side edge
    int PopupStartY = 2;                   // px from its top or bottom edge
    int PopupMarge = 2;                    // px between cascaded popups
    QColor GradientColor1{153, 204, 255};  // top row; 16764057 ($00FFCC99)
    QColor GradientColor2{255, 255, 255};  // bottom row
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
/// are at that moment; popups already on the screen keep their own.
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

    /// Popups of this component that are open now, oldest first.
    QList<NotificationPopup*> OpenPopups() const;
    /// The cascade's count of open popups.
    int OpenCount() const { return cascade_.OpenCount(); }

  signals:
    /// A popup has been placed and has started to slide in.
    void PopupShown(NotificationPopup* popup);

  private:
    MsnPopupSettings settings_;
    PopupCascade cascade_;
    std::function<std::optional<ScreenAreas>()> screen_areas_;
    QList<QPointer<NotificationPopup>> popups_;
};
