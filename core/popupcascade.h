#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

/// Where alarm popups stand, how long they stay and when there is no room for
/// one more: the arithmetic the desktop's popups and the simulation share.
namespace gameclock {

struct PixelSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

/// A rectangle of whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Right() const { return x + width; }    // one past the last column
    int Bottom() const { return y + height; }  // one past the last row
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    /// Whether every pixel of `other` lies in this one; false for empty ones.
    bool Contains(const PixelRect& other) const;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// A screen's geometry and its available geometry (the work area, without
/// the taskbar), as the popups see them.
struct ScreenAreas {
    PixelRect geometry;
    PixelRect available;

    friend bool operator==(const ScreenAreas&, const ScreenAreas&) = default;
};

/// The edge of the screen that the taskbar occupies. kNone: no taskbar, or
/// none that can be told; popups then behave as with kBottom.
enum class TaskbarEdge { kNone, kBottom, kTop, kLeft, kRight };

/// The taskbar's edge, found by comparing the screen's geometry with its
/// available geometry. The edge that the work area gives up most space on
/// wins, so a dock beside a thin menu bar counts as the taskbar; kNone when
/// the two are equal or the work area is empty or not inside the screen.
TaskbarEdge FindTaskbarEdge(const PixelRect& screen, const PixelRect& available);

/// The area popups stand in: the available geometry, or the whole screen when
/// no taskbar can be told.
PixelRect PopupWorkArea(const ScreenAreas& screen);

/// Whether popups stack downwards (taskbar at the top) rather than upwards.
bool StacksDownwards(TaskbarEdge edge);

/// Whether popups slide horizontally (taskbar on the left or right).
bool SlidesHorizontally(TaskbarEdge edge);

/// What decides where a popup stands; the programs give the numbers.
struct PopupLayout {
    PixelSize size;
    int start_x = 0;  // px from the work area's side edge
    int start_y = 0;  // px from its top or bottom edge
    int gap = 0;      // px between cascaded popups

    friend bool operator==(const PopupLayout&, const PopupLayout&) = default;
};

/// What decides how long a popup stays; the programs give the numbers.
struct PopupTiming {
    int scroll_speed = 0;                         // px per step
    std::chrono::milliseconds scroll_interval{};  // between steps
    std::chrono::milliseconds time_out{};         // fully shown, before it shrinks
};

/// The place of a fully shown popup in `work`: bottom-right for kBottom,
/// kRight and kNone, top-right for kTop, bottom-left for kLeft; `start_x` px
/// from the side edge and `start_y` px from the top or bottom edge, then moved
/// `offset` px away from that edge (up, or down with the taskbar at the top).
PixelRect PopupRect(const PixelRect& work, TaskbarEdge edge, const PopupLayout& layout, int offset);

/// Whether `rect` still fits inside `work` in the stacking direction of `edge`.
bool FitsInStack(const PixelRect& rect, const PixelRect& work, TaskbarEdge edge);

/// The depth after one growing step of `step` px; never more than `full`.
int GrowDepth(int depth, int full, int step);

/// The depth after one shrinking step of `step` px; 0 or less means the popup
/// closes instead.
int ShrinkDepth(int depth, int step);

/// How long a popup `full_depth` px deep in its sliding direction stays on the
/// screen: it starts 1 px deep, grows one step per interval to its full depth,
/// stays for the time-out, then shrinks one step per interval and closes on
/// the step that would leave nothing of it (15.65 s for the clocks' alarm
/// popups).
std::chrono::milliseconds PopupLifetime(const PopupTiming& timing, int full_depth);

/// The cascade of one popup component: the popups it has open, each at the
/// offset it was placed at, and the running offset for the next one.
///
/// The offset starts again at 0 only when a popup is placed while none is
/// open, so new popups keep stacking beyond the highest open one even when
/// lower ones have closed. When the screen changes, the open popups move to
/// their offsets in the new work area, those that no longer fit close, and
/// the count and the offset go on from what is left.
class PopupCascade {
  public:
    using PopupId = std::uint64_t;

    /// A place given to a new popup.
    struct Placement {
        PopupId id = 0;                         // hand back to Closed()
        PixelRect rect;                         // where it stands once fully shown
        TaskbarEdge edge = TaskbarEdge::kNone;  // the edge it slides from
    };

    /// An open popup that has to move, or close when `rect` is nullopt.
    struct Move {
        PopupId id = 0;
        std::optional<PixelRect> rect;
        TaskbarEdge edge = TaskbarEdge::kNone;

        friend bool operator==(const Move&, const Move&) = default;
    };

    /// The popups now stand on `screen`. The first call only takes it. After
    /// a change, each open popup, oldest first, gets its offset's place in the
    /// new work area; one that no longer fits there closes, unless it stands
    /// at offset 0, which is never too high (as the first popup is always
    /// shown). The next offset is then the one beyond the highest popup left.
    /// Gives the popups whose place or edge changed and those that close, in
    /// their order; nothing when the screen is the same.
    std::vector<Move> Follow(const ScreenAreas& screen);

    /// Places the next popup with `layout` on the screen of the last Follow().
    /// The offset restarts at 0 when no popup is open. `foreign` are the full
    /// places of popups of another program open there now: the new popup
    /// stands beyond each one it would cover, so the two cascades never hide
    /// each other. With popups open (its own or foreign ones) and no room
    /// left in the stacking direction, gives nullopt and changes nothing; so
    /// does a cascade that has never been given a screen. Otherwise counts
    /// the popup as open and grows the offset by its height plus the gap.
    std::optional<Placement> Place(const PopupLayout& layout,
                                   const std::vector<PixelRect>& foreign = {});

    /// The popup `id` has closed; ids no longer open are ignored.
    void Closed(PopupId id);

    /// Popups open now, [0, ...).
    int OpenCount() const { return static_cast<int>(open_.size()); }
    /// The full places of the popups open now, oldest first.
    std::vector<PixelRect> OpenPlaces() const;
    /// The offset the next popup gets while popups are open.
    int Offset() const { return offset_; }
    /// The edge of the last screen followed.
    TaskbarEdge Edge() const { return edge_; }

  private:
    struct OpenPopup {
        PopupId id;
        int offset;
        PopupLayout layout;
        PixelRect rect;
    };

    std::optional<ScreenAreas> screen_;
    PixelRect work_;
    TaskbarEdge edge_ = TaskbarEdge::kNone;
    std::vector<OpenPopup> open_;  // oldest first, so in rising offsets
    int offset_ = 0;
    PopupId next_id_ = 1;
};

/// A cascade whose popups close by themselves at the end of their lifetime,
/// as on the desktop when nobody clicks them: what the simulation shows.
class TimedPopupCascade {
  public:
    TimedPopupCascade(const ScreenAreas& screen, const PopupTiming& timing,
                      const PopupLayout& layout);

    /// Shows a popup at `now` (milliseconds on any steady scale): first closes
    /// the popups whose lifetime has ended by then, then places the new one.
    /// nullopt when there is no room for it.
    std::optional<PopupCascade::Placement> Show(std::int64_t now_ms);

    int OpenCount() const { return cascade_.OpenCount(); }

  private:
    struct Ending {
        PopupCascade::PopupId id;
        std::int64_t at_ms;
    };

    PopupCascade cascade_;
    PopupTiming timing_;
    PopupLayout layout_;
    std::vector<Ending> endings_;
};

}  // namespace gameclock
