#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

/// Where alarm popups stand and how they slide: pure geometry, so that every
/// taskbar edge can be checked without a window.

/// The edge of the primary screen that the taskbar occupies. kNone: no
/// taskbar, or none that can be told; popups then behave as with kBottom.
enum class TaskbarEdge { kNone, kBottom, kTop, kLeft, kRight };

/// The taskbar's edge, found by comparing the screen's geometry with its
/// available geometry (the work area). The edge that the work area gives up
/// most space on wins, so a dock beside a thin menu bar counts as the taskbar;
/// kNone when the two are equal or the work area is empty or not inside the
/// screen.
TaskbarEdge FindTaskbarEdge(const QRect& screen, const QRect& available);

/// Whether popups stack downwards (taskbar at the top) rather than upwards.
bool StacksDownwards(TaskbarEdge edge);

/// Whether popups slide horizontally (taskbar on the left or right).
bool SlidesHorizontally(TaskbarEdge edge);

/// The place of a fully shown popup of `size` in `work` (the work area):
/// bottom-right for kBottom, kRight and kNone, top-right for kTop, bottom-left
/// for kLeft; `start_x` px from the side edge and `start_y` px from the
/// top or bottom edge, then moved `offset` px away from that edge (up, or down
/// with the taskbar at the top).
QRect PopupRect(const QRect& work, TaskbarEdge edge, const QSize& size, int start_x, int start_y,
                int offset);

/// Whether `rect` still fits inside `work` in the stacking direction of `edge`.
bool FitsInStack(const QRect& rect, const QRect& work, TaskbarEdge edge);

/// The window of a popup whose full place is `full` when it is `depth` px deep
/// into its slide, [1, full height or width]: the taskbar-side edge stays
/// where it is in `full` (bottom edge for kBottom and kNone, top for kTop,
/// left for kLeft, right for kRight).
QRect SlideRect(const QRect& full, TaskbarEdge edge, int depth);

/// Where the popup's full picture is drawn inside its SlideRect window, so that
/// it seems to come out from behind the taskbar: the edge away from the
/// taskbar shows first.
QPoint SlideContentOffset(const QSize& full, TaskbarEdge edge, int depth);

/// The depth after one growing step of `step` px; never more than `full`.
int GrowDepth(int depth, int full, int step);

/// The depth after one shrinking step of `step` px; 0 or less means the popup
/// closes instead.
int ShrinkDepth(int depth, int step);

/// The screen's geometry and its available geometry, as the popups see them.
struct ScreenAreas {
    QRect geometry;
    QRect available;
};

/// The cascade of one popup component: how many of its popups are open and
/// the running offset at which the next one stands.
class PopupCascade {
  public:
    /// A place given to a popup.
    struct Placement {
        QRect rect;          // where the popup stands once fully shown
        TaskbarEdge edge;    // the taskbar edge it slides from
        int generation = 0;  // hand back to Closed()
    };

    /// Places the next popup of `size`, with `start_x`, `start_y` and `marge`
    /// as in the component's settings. The offset restarts at 0 when no popup
    /// is open; when the taskbar's edge differs from the last placement's, the
    /// count restarts from 0 (popups still open from before no longer count).
    /// With popups open and no room left in the stacking direction, gives
    /// nullopt and changes nothing else. Otherwise counts the popup as open and
    /// grows the offset by its height plus `marge`.
    std::optional<Placement> Place(const ScreenAreas& screen, const QSize& size, int start_x,
                                   int start_y, int marge);

    /// A popup placed with `generation` has closed. Popups of an earlier
    /// generation (before the taskbar moved) no longer count and are ignored.
    void Closed(int generation);

    /// Popups open in the current generation, [0, ...).
    int OpenCount() const { return open_; }
    /// The offset the next popup would get while popups are open.
    int Offset() const { return offset_; }

  private:
    int open_ = 0;
    int offset_ = 0;
    int generation_ = 0;
    std::optional<TaskbarEdge> last_edge_;
};
