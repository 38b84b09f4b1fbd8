#include "clockwindow/errorbox.h"

#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include "clockwindow/applicationtitle.h"
#include "widgets/desktop/startposition.h"

namespace gameclock::clockwindow {

ErrorBox::ErrorBox(QWidget* window, QObject* parent) : QObject(parent), window_(window) {}

ErrorBox::~ErrorBox() {
    delete box_.data();
}

QMessageBox* ErrorBox::Box() const {
    return box_.data();
}

void ErrorBox::Show(const QString& message) {
    last_ = message;
    ++shown_count_;
    if (present_) {
        present_(message);
    } else {
        ShowBox(message);
    }
}

void ErrorBox::RaiseBox() {
    if (box_ != nullptr && box_->isVisible()) {
        box_->raise();
    }
}

void ErrorBox::ShowBox(const QString& message) {
    if (box_ == nullptr) {
        box_ = new QMessageBox(QMessageBox::Critical, ApplicationTitle(), message, QMessageBox::Ok,
                               window_.data());
        box_->setAttribute(Qt::WA_DeleteOnClose);
        // Not modal: the windows' timers and popups carry on while it is open.
        box_->setWindowModality(Qt::NonModal);
        // Above the always-on-top clock that reports it.
        box_->setWindowFlag(Qt::WindowStaysOnTopHint);
    } else {
        box_->setText(message);
    }
    if (window_ != nullptr && !window_->isVisible()) {
        // A failure while the window is made: the box waits for the window.
        window_->installEventFilter(this);
        return;
    }
    PresentBox();
}

void ErrorBox::PresentBox() {
    // The box takes its size for its text as it is shown; it is placed then,
    // before it reaches the screen.
    box_->show();
    if (window_ != nullptr && window_->screen() != nullptr) {
        box_->move(desktop::StartPosition(window_->frameGeometry(),
                                          window_->screen()->availableGeometry(),
                                          box_->frameGeometry().size()));
    }
    box_->raise();
}

bool ErrorBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Show) {
        window_->removeEventFilter(this);
        if (box_ != nullptr && !box_->isVisible()) {
            PresentBox();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace gameclock::clockwindow
