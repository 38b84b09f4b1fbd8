/*
 * Turns screen rectangles into popup places, and popup sizes into the time a popup stays. Free
 * functions do the arithmetic, and PopupCascade keeps the state around them: the followed screen,
 * the open popups and the running offset. Follow must come before Place, which gives nothing until
 * a screen is known. Closed only removes an entry, so the offset is reset or recomputed later, in
 * Place or Follow. TimedPopupCascade drives the same cascade from a clock value, closing the
 * expired popups each time a new one is requested.
 */
#include "core/popupcascade.h"

#include <algorithm>
#include <array>

namespace gameclock {

// Right() and Bottom() are one past the end, so equal edges still count as inside.
bool PixelRect::Contains(const PixelRect& other) const {
    return !IsEmpty() && !other.IsEmpty() && other.x >= x && other.y >= y &&
           other.Right() <= Right() && other.Bottom() <= Bottom();
}

TaskbarEdge FindTaskbarEdge(const PixelRect& screen, const PixelRect& available) {
    if (available == screen || !screen.Contains(available)) {
        return TaskbarEdge::kNone;
    }
    struct Gap {
        TaskbarEdge edge;
        int size;
    };
    // Ties go to the usual places first: bottom, right, top, left.
    const std::array<Gap, 4> gaps = {{
        {TaskbarEdge::kBottom, screen.Bottom() - available.Bottom()},
        {TaskbarEdge::kRight, screen.Right() - available.Right()},
        {TaskbarEdge::kTop, available.y - screen.y},
        {TaskbarEdge::kLeft, available.x - screen.x},
    }};
    // Only a strictly larger gap replaces the best, which is what makes the array order settle
    // ties. With a 1920x1080 screen and 1920x1040 available at the same origin, the gaps are 40,
    // 0, 0, 0 and kBottom wins.
    const Gap* best = &gaps[0];
    for (const Gap& gap : gaps) {
        if (gap.size > best->size) {
            best = &gap;
        }
    }
    return best->size > 0 ? best->edge : TaskbarEdge::kNone;
}

PixelRect PopupWorkArea(const ScreenAreas& screen) {
    return FindTaskbarEdge(screen.geometry, screen.available) == TaskbarEdge::kNone
               ? screen.geometry
               : screen.available;
}

bool StacksDownwards(TaskbarEdge edge) {
    return edge == TaskbarEdge::kTop;
}

bool SlidesHorizontally(TaskbarEdge edge) {
    return edge == TaskbarEdge::kLeft || edge == TaskbarEdge::kRight;
}

// Example: in a 1920x1040 work area at 0,0, a 200x100 popup with both starts 10 and offset 110
// stands at x = 1920 - 10 - 200 = 1710 and, stacking upwards, y = 1040 - 10 - 100 - 110 = 820.
PixelRect PopupRect(const PixelRect& work, TaskbarEdge edge, const PopupLayout& layout,
                    int offset) {
    const PixelSize size = layout.size;
    const int x = edge == TaskbarEdge::kLeft ? work.x + layout.start_x
                                             : work.Right() - layout.start_x - size.width;
    const int y = StacksDownwards(edge) ? work.y + layout.start_y + offset
                                        : work.Bottom() - layout.start_y - size.height - offset;
    return {x, y, size.width, size.height};
}

// Tests just the edge the stack grows towards; width and the near edge play no part.
bool FitsInStack(const PixelRect& rect, const PixelRect& work, TaskbarEdge edge) {
    return StacksDownwards(edge) ? rect.Bottom() <= work.Bottom() : rect.y >= work.y;
}

// A step below 1 counts as 1, here and in ShrinkDepth, so the loops in PopupLifetime end even with
// a scroll speed of 0.
int GrowDepth(int depth, int full, int step) {
    return std::min(depth + std::max(step, 1), full);
}

int ShrinkDepth(int depth, int step) {
    return depth - std::max(step, 1);
}

// Counts steps by running the same depth functions instead of dividing. Depth 10 at speed 4 grows
// 1, 5, 9, 10 (3 steps) and shrinks 10, 6, 2, -2 (3 steps), giving 6 intervals plus the time-out.
// A depth of 0 or less still costs one shrinking step.
std::chrono::milliseconds PopupLifetime(const PopupTiming& timing, int full_depth) {
    int steps = 0;
    for (int depth = std::min(1, full_depth); depth < full_depth;
         depth = GrowDepth(depth, full_depth, timing.scroll_speed)) {
        ++steps;
    }
    for (int depth = std::max(full_depth, 1); depth > 0;
         depth = ShrinkDepth(depth, timing.scroll_speed)) {
        ++steps;
    }
    return timing.scroll_interval * steps + timing.time_out;
}

std::vector<PopupCascade::Move> PopupCascade::Follow(const ScreenAreas& screen) {
    if (screen_ == screen) {
        return {};
    }
    screen_ = screen;
    const TaskbarEdge old_edge = edge_;
    edge_ = FindTaskbarEdge(screen.geometry, screen.available);
    work_ = PopupWorkArea(screen);
    std::vector<Move> moves;
    std::vector<OpenPopup> kept;
    // Rebuilt from the popups that stay, so the space of those closed here becomes free again.
    offset_ = 0;
    for (OpenPopup& popup : open_) {
        const PixelRect rect = PopupRect(work_, edge_, popup.layout, popup.offset);
        if (popup.offset > 0 && !FitsInStack(rect, work_, edge_)) {
            moves.push_back({popup.id, std::nullopt, edge_});
            continue;
        }
        // A new edge is reported even when the rectangle is unchanged, because the popup then
        // slides from another side.
        if (rect != popup.rect || edge_ != old_edge) {
            moves.push_back({popup.id, rect, edge_});
        }
        popup.rect = rect;
        offset_ = std::max(offset_, popup.offset + popup.layout.size.height + popup.layout.gap);
        kept.push_back(popup);
    }
    open_ = std::move(kept);
    return moves;
}

std::optional<PopupCascade::Placement> PopupCascade::Place(const PopupLayout& layout,
                                                           const std::vector<PixelRect>& foreign) {
    if (!screen_) {
        return std::nullopt;
    }
    // offset_ may still hold the height of a stack that has closed, so it counts only while
    // something is open.
    int offset = open_.empty() ? 0 : offset_;
    PixelRect rect = PopupRect(work_, edge_, layout, offset);
    // Beyond every foreign popup in the way; each step moves away from the
    // taskbar, so this ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const PixelRect& other : foreign) {
            // Strict comparisons: rectangles that merely touch do not cover each other.
            const bool covers = rect.x < other.Right() && other.x < rect.Right() &&
                                rect.y < other.Bottom() && other.y < rect.Bottom();
            if (!covers) {
                continue;
            }
            // Moves the popup just past the other one, leaving the gap. Stacking upwards with a
            // bottom of 1030, other.y 900 and gap 10, the offset grows by 1030 - 890 = 140 and the
            // new bottom is 890. The scan then repeats, since the new place may cover a popup
            // already checked.
            offset = StacksDownwards(edge_) ? offset + other.Bottom() + layout.gap - rect.y
                                            : offset + rect.Bottom() - (other.y - layout.gap);
            rect = PopupRect(work_, edge_, layout, offset);
            moved = true;
        }
    }
    if ((!open_.empty() || offset > 0) && !FitsInStack(rect, work_, edge_)) {
        return std::nullopt;
    }
    // Members change only from here on, so a refusal above leaves the cascade as it was.
    offset_ = offset;
    const PopupId id = next_id_++;
    open_.push_back({id, offset_, layout, rect});
    offset_ += layout.size.height + layout.gap;
    return Placement{id, rect, edge_};
}

std::vector<PixelRect> PopupCascade::OpenPlaces() const {
    std::vector<PixelRect> places;
    places.reserve(open_.size());
    for (const OpenPopup& popup : open_) {
        places.push_back(popup.rect);
    }
    return places;
}

void PopupCascade::Closed(PopupId id) {
    std::erase_if(open_, [id](const OpenPopup& popup) { return popup.id == id; });
}

TimedPopupCascade::TimedPopupCascade(const ScreenAreas& screen, const PopupTiming& timing,
                                     const PopupLayout& layout)
    : timing_(timing), layout_(layout) {
    // Nothing is open yet, so there are no moves to act on and the result can be dropped.
    cascade_.Follow(screen);
}

std::optional<PopupCascade::Placement> TimedPopupCascade::Show(std::int64_t now_ms) {
    // Runs before Place so that the offset can restart at 0 when the last open popup has expired.
    // An ending exactly at now_ms counts as over.
    std::erase_if(endings_, [&](const Ending& ending) {
        if (ending.at_ms > now_ms) {
            return false;
        }
        cascade_.Closed(ending.id);
        return true;
    });
    const auto place = cascade_.Place(layout_);
    if (place) {
        // The lifetime depends on the side the popup slides along: its width for a left or right
        // taskbar, otherwise its height.
        const int depth = SlidesHorizontally(place->edge) ? place->rect.width : place->rect.height;
        endings_.push_back({place->id, now_ms + PopupLifetime(timing_, depth).count()});
    }
    return place;
}

}  // namespace gameclock
