#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include "widgets/popups/popuplook.h"
#include "widgets/popups/popupslide.h"

namespace gameclock::popups {

/// One alarm popup on the screen, typed as a notification. It never takes
/// the keyboard focus, stays above normal windows and has no taskbar button
/// (WindowSystem::PrepareNotification); no window manager moves or restacks it. Start() shows it 1
/// px deep at its taskbar-side edge; it grows by the scroll speed each step to its full size, stays
/// for the time-out, shrinks the same way and closes itself. A left or right click closes it at
/// once. Once closed it deletes itself.
class NotificationPopup : public QWidget {
    Q_OBJECT

  public:
    enum class Phase { kHidden, kGrowing, kShown, kShrinking, kClosed };

    /// A popup that will stand at `full` once fully shown, sliding from
    /// `edge`, `timing.scroll_speed` px every `timing.scroll_interval`, and
    /// staying `timing.time_out` fully shown. Its picture is drawn now.
    NotificationPopup(const PopupLook& look, const gameclock::PopupTiming& timing,
                      const QRect& full, TaskbarEdge edge);
    ~NotificationPopup() override;

    /// Shows the popup 1 px deep and starts the slide; once only.
    void Start();

    /// Closes the popup at once (as a click does); emits Closed() once.
    void Finish();

    /// The screen has changed: the popup now stands at `full` once fully
    /// shown and slides from `edge`. Keeps its phase and, in its new sliding
    /// direction, the same share of its depth.
    void MoveTo(const QRect& full, TaskbarEdge edge);

    Phase CurrentPhase() const { return phase_; }
    /// Current depth of the slide, px: height, or width with the taskbar on
    /// the left or the right.
    int Depth() const { return depth_; }
    /// Where the popup stands once fully shown.
    QRect FullRect() const { return full_; }
    /// What the popup shows.
    const PopupLook& Look() const { return look_; }
    /// The full picture the popup shows, drawn for the device pixel ratio of
    /// its screen.
    const QImage& Picture() const { return picture_; }

  signals:
    /// The popup has closed, by its time or by a click.
    void Closed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void Step();
    void StartShrinking();
    void ApplyDepth(int depth);
    int FullDepth() const;

    PopupLook look_;
    QImage picture_;
    gameclock::PopupTiming timing_;
    QRect full_;
    TaskbarEdge edge_;
    Phase phase_ = Phase::kHidden;
    int depth_ = 0;
    QTimer step_timer_;
    QTimer stay_timer_;
};

}  // namespace gameclock::popups
