#include "widgets/msnpopup.h"

#include <QGuiApplication>
#include <QScreen>

#include "widgets/fonts.h"
#include "widgets/notificationpopup.h"

namespace {

std::optional<ScreenAreas> PrimaryScreenAreas() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return std::nullopt;
    }
    return ScreenAreas{screen->geometry(), screen->availableGeometry()};
}

}  // namespace

MsnPopupSettings::MsnPopupSettings()
    : Font(PixelFont(kGulim, 12, false)), TitleFont(PixelFont(kGulim, 13, true)) {}

MsnPopup::MsnPopup(QObject* parent) : QObject(parent), screen_areas_(PrimaryScreenAreas) {}

MsnPopup::~MsnPopup() {
    for (const QPointer<NotificationPopup>& popup : popups_) {
        delete popup.data();
    }
}

void MsnPopup::SetScreenAreas(std::function<std::optional<ScreenAreas>()> source) {
    screen_areas_ = std::move(source);
}

bool MsnPopup::ShowPopup() {
    const std::optional<ScreenAreas> areas = screen_areas_ ? screen_areas_() : std::nullopt;
    if (!areas) {
        return false;
    }
    const QSize size(settings_.Width, settings_.Height);
    const std::optional<PopupCascade::Placement> place = cascade_.Place(
        *areas, size, settings_.PopupStartX, settings_.PopupStartY, settings_.PopupMarge);
    if (!place) {
        return false;
    }
    PopupLook look;
    look.size = size;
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

    auto* popup = new NotificationPopup(look, motion, place->rect, place->edge);
    const int generation = place->generation;
    connect(popup, &NotificationPopup::Closed, this,
            [this, generation] { cascade_.Closed(generation); });
    popups_.removeIf([](const QPointer<NotificationPopup>& p) { return p.isNull(); });
    popups_.append(popup);
    popup->Start();
    emit PopupShown(popup);
    return true;
}

QList<NotificationPopup*> MsnPopup::OpenPopups() const {
    QList<NotificationPopup*> open;
    for (const QPointer<NotificationPopup>& popup : popups_) {
        if (popup && popup->CurrentPhase() != NotificationPopup::Phase::kClosed) {
            open.append(popup.data());
        }
    }
    return open;
}
