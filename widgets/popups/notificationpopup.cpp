/*
 * Slides a popup out from the taskbar's edge, holds it and slides it back, driven by a phase and
 * two timers. The repeating step timer changes the depth while the popup grows or shrinks; the
 * one-shot stay timer runs between the two. Each new depth goes through ApplyDepth(), which
 * derives the window's place from it, and paintEvent() shifts the picture to match. Finish() can
 * cut in at any phase and has the object delete itself, so a popup must be made with new.
 */
#include "widgets/popups/notificationpopup.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "widgets/desktop/windowsystem.h"

namespace gameclock::popups {

NotificationPopup::NotificationPopup(const PopupLook& look, const gameclock::PopupTiming& timing,
                                     const QRect& full, TaskbarEdge edge)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      look_(look),
      picture_(RenderPopupImage(look, devicePixelRatio())),
      timing_(timing),
      full_(full),
      edge_(edge) {
    // Qt skips erasing the background, so paintEvent() has to cover the whole window each time.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Never activated, above normal windows, no taskbar button.
    desktop::CurrentWindowSystem().PrepareNotification(this);
    setFocusPolicy(Qt::NoFocus);
    // Coarse timers may fire 5 % early or late: 750 ms of a 15 s stay.
    step_timer_.setTimerType(Qt::PreciseTimer);
    step_timer_.setInterval(timing_.scroll_interval);
    stay_timer_.setTimerType(Qt::PreciseTimer);
    stay_timer_.setSingleShot(true);
    stay_timer_.setInterval(timing_.time_out);
    connect(&step_timer_, &QTimer::timeout, this, &NotificationPopup::Step);
    connect(&stay_timer_, &QTimer::timeout, this, &NotificationPopup::StartShrinking);
}

NotificationPopup::~NotificationPopup() = default;

int NotificationPopup::FullDepth() const {
    return SlidesHorizontally(edge_) ? full_.width() : full_.height();
}

void NotificationPopup::ApplyDepth(int depth) {
    depth_ = depth;
    setGeometry(SlideRect(full_, edge_, depth_));
    update();
    desktop::FlushWindowSystem();
}

void NotificationPopup::Start() {
    if (phase_ != Phase::kHidden) {
        return;
    }
    phase_ = Phase::kGrowing;
    ApplyDepth(std::min(1, FullDepth()));
    show();
    // With a full depth of 1 px or less there is nothing to slide, so the stay begins at once.
    if (depth_ >= FullDepth()) {
        phase_ = Phase::kShown;
        stay_timer_.start();
    } else {
        step_timer_.start();
    }
}

void NotificationPopup::Step() {
    if (phase_ == Phase::kGrowing) {
        ApplyDepth(GrowDepth(depth_, FullDepth(), timing_.scroll_speed));
        if (depth_ >= FullDepth()) {
            step_timer_.stop();
            phase_ = Phase::kShown;
            stay_timer_.start();
        }
    } else if (phase_ == Phase::kShrinking) {
        const int next = ShrinkDepth(depth_, timing_.scroll_speed);
        if (next <= 0) {
            Finish();
        } else {
            ApplyDepth(next);
        }
    }
}

void NotificationPopup::StartShrinking() {
    if (phase_ != Phase::kShown) {
        return;
    }
    phase_ = Phase::kShrinking;
    step_timer_.start();
}

void NotificationPopup::Finish() {
    if (phase_ == Phase::kClosed) {
        return;
    }
    // Set before the signal goes out, so that a slot calling Finish() again returns at once and
    // Closed() is not emitted twice.
    phase_ = Phase::kClosed;
    step_timer_.stop();
    stay_timer_.stop();
    hide();
    emit Closed();
    // Finish() can run inside this object's own timer slot or mouse handler, so the deletion waits
    // for the event loop.
    deleteLater();
}

void NotificationPopup::MoveTo(const QRect& full, TaskbarEdge edge) {
    if (phase_ == Phase::kClosed) {
        return;
    }
    // Read before `full_` and `edge_` change, as FullDepth() depends on both.
    const int old_full_depth = FullDepth();
    full_ = full;
    const bool turned = SlidesHorizontally(edge) != SlidesHorizontally(edge_);
    edge_ = edge;
    if (phase_ == Phase::kHidden) {
        return;
    }
    int depth = depth_;
    if (turned && old_full_depth > 0) {
        // Keeps the share of the slide: 55 of 110 px in height becomes 55 * 195 / 110 = 97 of 195
        // px in width, rounded down.
        depth = depth_ * FullDepth() / old_full_depth;
    }
    // std::clamp needs an upper bound that is not below the lower one, hence the inner max for an
    // empty `full_`.
    ApplyDepth(std::clamp(depth, 1, std::max(FullDepth(), 1)));
}

void NotificationPopup::paintEvent(QPaintEvent* /*event*/) {
    // Drawn again for a screen of another scale, so the text stays crisp.
    if (picture_.devicePixelRatio() != devicePixelRatio()) {
        picture_ = RenderPopupImage(look_, devicePixelRatio());
    }
    QPainter painter(this);
    painter.drawImage(SlideContentOffset(look_.size, edge_, depth_), picture_);
}

void NotificationPopup::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        Finish();
    }
}

}  // namespace gameclock::popups
