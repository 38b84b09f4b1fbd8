/*
 * Filters the mouse events of the attached widgets and turns a press into a move of their
 * top-level window. The press tries the system's move first; if that is refused, moving_ and
 * grab_offset_ carry the drag through the following moves until a release.
 */
#include "widgets/desktop/windowdragger.h"

#include <QMouseEvent>
#include <QWidget>

#include "widgets/desktop/windowsystem.h"

namespace gameclock::desktop {

WindowDragger::WindowDragger(QObject* parent)
    : QObject(parent), button_held_([](Qt::MouseButton button) {
          return CurrentWindowSystem().MouseButtonHeldNow(button);
      }) {}

void WindowDragger::Attach(QWidget* widget) {
    if (widget != nullptr) {
        widget->installEventFilter(this);
    }
}

bool WindowDragger::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!(buttons_ & mouse->button())) {
                return false;
            }
            if (button_held_ && !button_held_(mouse->button())) {
                // The press is consumed here too, so the widget never sees it.
                return true;
            }
            QWidget* window = widget->window();
            if (CurrentWindowSystem().StartSystemMove(window)) {
                moving_ = nullptr;
                return true;
            }
            moving_ = window;
            // Pointer at 500, 300 and frame at 420, 280 give 80, 20; a pointer at 510, 305 then
            // puts the frame at 430, 285.
            grab_offset_ = mouse->globalPosition().toPoint() - window->frameGeometry().topLeft();
            return true;
        }
        case QEvent::MouseMove: {
            if (moving_ == nullptr) {
                return false;
            }
            auto* mouse = static_cast<QMouseEvent*>(event);
            moving_->move(mouse->globalPosition().toPoint() - grab_offset_);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (moving_ == nullptr) {
                return false;
            }
            // Any button's release ends the drag, not just the one that began it.
            moving_ = nullptr;
            return true;
        default:
            return false;
    }
}

}  // namespace gameclock::desktop
