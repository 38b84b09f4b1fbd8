/*
 * Works out where windows may stand, with integer rectangles in screen coordinates and no state
 * between calls. Right() and Bottom() are treated as one past the last pixel, while strut spans
 * include their last pixel. The grab rectangle is relative to its window, so it is shifted by the
 * window's position before it meets a monitor. KeepGrabbable and BringBack both return the window
 * untouched if IsGrabbable holds, and otherwise ask NearestMonitor for a target; BringBack and
 * AvoidOthers then fit whole windows in with KeepInside.
 */
#include "core/desk.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace gameclock {

namespace {

// Sizes are clamped at 0, so rectangles apart from each other give an empty result instead of a
// negative size. The x and y of such a result mean nothing.
PixelRect Intersected(const PixelRect& a, const PixelRect& b) {
    const int x = std::max(a.x, b.x);
    const int y = std::max(a.y, b.y);
    const int right = std::min(a.Right(), b.Right());
    const int bottom = std::min(a.Bottom(), b.Bottom());
    return {x, y, std::max(0, right - x), std::max(0, bottom - y)};
}

PixelRect Moved(const PixelRect& rect, int dx, int dy) {
    return {rect.x + dx, rect.y + dy, rect.width, rect.height};
}

// Whether the span [start, end] (last pixel included) crosses [from, to).
bool Crosses(int start, int end, int from, int to) {
    // The two ends are compared differently because `end` is a pixel of the span and `to` is not.
    // A span 0 to 1079 does not cross a monitor covering [1080, 2160), since 1079 >= 1080 fails.
    return start < to && end >= from;
}

// How far a point lies outside `rect`, squared; 0 inside.
long long DistanceSquared(const PixelRect& rect, int x, int y) {
    // The + 1 is there because Right() is already outside: for a rectangle from 0 to 100, x = 99
    // gives 0 and x = 100 gives 1.
    const long long dx = x < rect.x ? rect.x - x : (x >= rect.Right() ? x - rect.Right() + 1 : 0);
    const long long dy = y < rect.y ? rect.y - y : (y >= rect.Bottom() ? y - rect.Bottom() + 1 : 0);
    return dx * dx + dy * dy;
}

}  // namespace

Strut Strut::Full(int left, int right, int top, int bottom, PixelSize screen) {
    // Spans include their last pixel, hence the - 1: a screen 1080 high has side spans from 0 to
    // 1079.
    return {left, right,
            top,  bottom,
            0,    screen.height - 1,
            0,    screen.height - 1,
            0,    screen.width - 1,
            0,    screen.width - 1};
}

PixelRect MonitorWorkArea(const PixelRect& monitor, PixelSize screen,
                          const std::vector<Strut>& struts) {
    int left = monitor.x;
    int top = monitor.y;
    int right = monitor.Right();
    int bottom = monitor.Bottom();
    for (const Strut& s : struts) {
        // Each inner edge in screen coordinates, where the panel's space ends.
        const int left_edge = s.left;
        const int right_edge = screen.width - s.right;
        const int top_edge = s.top;
        const int bottom_edge = screen.height - s.bottom;
        // With two 1920 px monitors side by side, a left strut of 1960 has its edge at 1960. That
        // is past the first monitor's end, so it is ignored there, and it leaves the second one
        // starting at 1960. An edge equal to the monitor's far side still counts, as a panel
        // covering all of it.
        if (s.left > 0 && left_edge > monitor.x && left_edge <= monitor.Right() &&
            Crosses(s.left_start_y, s.left_end_y, monitor.y, monitor.Bottom())) {
            left = std::max(left, left_edge);
        }
        if (s.right > 0 && right_edge >= monitor.x && right_edge < monitor.Right() &&
            Crosses(s.right_start_y, s.right_end_y, monitor.y, monitor.Bottom())) {
            right = std::min(right, right_edge);
        }
        if (s.top > 0 && top_edge > monitor.y && top_edge <= monitor.Bottom() &&
            Crosses(s.top_start_x, s.top_end_x, monitor.x, monitor.Right())) {
            top = std::max(top, top_edge);
        }
        if (s.bottom > 0 && bottom_edge >= monitor.y && bottom_edge < monitor.Bottom() &&
            Crosses(s.bottom_start_x, s.bottom_end_x, monitor.x, monitor.Right())) {
            bottom = std::min(bottom, bottom_edge);
        }
    }
    // Falling back drops every strut, also those on the other two edges, so a monitor with a size
    // never yields an empty work area.
    if (right <= left || bottom <= top) {
        return monitor;  // panels over the whole monitor: they cannot all be meant
    }
    return {left, top, right - left, bottom - top};
}

// Rectangles that only touch do not overlap: [0, 100) and [100, 200) intersect with width 0.
bool Overlaps(const PixelRect& a, const PixelRect& b) {
    return !Intersected(a, b).IsEmpty();
}

bool IsGrabbable(const PixelRect& window, const PixelRect& grab,
                 const std::vector<PixelRect>& monitors, PixelSize least) {
    const PixelRect part = Moved(grab, window.x, window.y);
    // A part smaller than `least` need only show whole: with a least width of 40, a part 30 wide
    // needs 30.
    const int width = std::min(least.width, part.width);
    const int height = std::min(least.height, part.height);
    // One monitor must show enough by itself; pieces on two monitors are not added up. The IsEmpty
    // test matters when a needed size is 0, which a part wholly off the monitor would otherwise
    // meet.
    return std::any_of(monitors.begin(), monitors.end(), [&](const PixelRect& monitor) {
        const PixelRect shown = Intersected(part, monitor);
        return !shown.IsEmpty() && shown.width >= width && shown.height >= height;
    });
}

std::optional<PixelRect> NearestMonitor(const PixelRect& window, const PixelRect& grab,
                                        const std::vector<PixelRect>& monitors) {
    const PixelRect part = Moved(grab, window.x, window.y);
    const int cx = part.x + part.width / 2;
    const int cy = part.y + part.height / 2;
    std::optional<PixelRect> best;
    long long best_area = 0;
    long long best_distance = std::numeric_limits<long long>::max();
    for (const PixelRect& monitor : monitors) {
        const PixelRect shown = Intersected(part, monitor);
        const long long area = static_cast<long long>(shown.width) * shown.height;
        const long long distance = DistanceSquared(monitor, cx, cy);
        // Distance decides only until some monitor overlaps the part; from then on only a larger
        // area wins. Ties keep the earlier monitor: areas 0, 500, 500 choose the second.
        if (area > best_area || (area == best_area && best_area == 0 && distance < best_distance)) {
            best = monitor;
            best_area = area;
            best_distance = distance;
        }
    }
    return best;
}

PixelRect KeepGrabbable(const PixelRect& window, const PixelRect& grab,
                        const std::vector<PixelRect>& monitors, PixelSize least) {
    if (IsGrabbable(window, grab, monitors, least)) {
        return window;
    }
    const std::optional<PixelRect> monitor = NearestMonitor(window, grab, monitors);
    if (!monitor) {
        return window;
    }
    const PixelRect part = Moved(grab, window.x, window.y);
    // Capping by the monitor's size as well keeps the goal reachable, so the shift that mends one
    // side cannot break the other.
    const int width = std::min({least.width, part.width, monitor->width});
    const int height = std::min({least.height, part.height, monitor->height});
    int dx = 0;
    int dy = 0;
    // For a part from -90 to 10, a needed width of 20 and a monitor starting at 0, 10 - 20 < 0, so
    // dx = 0 + 20 - 10 = 10 and exactly 20 px show.
    if (part.Right() - width < monitor->x) {
        dx = monitor->x + width - part.Right();
    } else if (part.x + width > monitor->Right()) {
        dx = monitor->Right() - width - part.x;
    }
    if (part.Bottom() - height < monitor->y) {
        dy = monitor->y + height - part.Bottom();
    } else if (part.y + height > monitor->Bottom()) {
        dy = monitor->Bottom() - height - part.y;
    }
    return Moved(window, dx, dy);
}

// A rectangle 150 wide in an area from 0 to 100 gets min(x, -50), which the outer max lifts to 0,
// the left edge.
PixelRect KeepInside(const PixelRect& rect, const PixelRect& area) {
    // Right and bottom edges first, so that the left and top edges win.
    const int x = std::max(area.x, std::min(rect.x, area.Right() - rect.width));
    const int y = std::max(area.y, std::min(rect.y, area.Bottom() - rect.height));
    return {x, y, rect.width, rect.height};
}

PixelRect Centred(const PixelRect& area, PixelSize size) {
    // Halved toward zero from the area's own edge, so that a monitor left of
    // or above the primary one (at negative coordinates) centres a window as
    // the primary does.
    return {area.x + (area.width - size.width) / 2, area.y + (area.height - size.height) / 2,
            size.width, size.height};
}

PixelRect BringBack(const PixelRect& window, const PixelRect& grab,
                    const std::vector<PixelRect>& areas, PixelSize least) {
    // Without areas this test fails and NearestMonitor finds nothing, so the window stays where it
    // is.
    if (IsGrabbable(window, grab, areas, least)) {
        return window;
    }
    const std::optional<PixelRect> area = NearestMonitor(window, grab, areas);
    return area ? KeepInside(window, *area) : window;
}

PixelRect AvoidOthers(const PixelRect& wanted, const PixelRect& area,
                      const std::vector<PixelRect>& others, int gap) {
    const auto free = [&](const PixelRect& rect) {
        return std::none_of(others.begin(), others.end(),
                            [&](const PixelRect& other) { return Overlaps(rect, other); });
    };
    if (free(wanted)) {
        return wanted;
    }
    std::vector<PixelRect> candidates;
    // Each other window offers four places: below, above, right and left. With one from y = 100 to
    // 150, a gap of 10 and a wanted height of 30, the first two are y = 160 and y = 60.
    for (const PixelRect& other : others) {
        candidates.push_back({wanted.x, other.Bottom() + gap, wanted.width, wanted.height});
        candidates.push_back(
            {wanted.x, other.y - gap - wanted.height, wanted.width, wanted.height});
        candidates.push_back({other.Right() + gap, wanted.y, wanted.width, wanted.height});
        candidates.push_back({other.x - gap - wanted.width, wanted.y, wanted.width, wanted.height});
    }
    std::optional<PixelRect> best;
    long long best_distance = std::numeric_limits<long long>::max();
    for (const PixelRect& candidate : candidates) {
        // Fitting into the area can push a place back onto the window it was meant to clear, or
        // onto another, so the overlap test has to come after it.
        const PixelRect placed = KeepInside(candidate, area);
        if (!free(placed)) {
            continue;
        }
        const long long dx = placed.x - wanted.x;
        const long long dy = placed.y - wanted.y;
        // The strict comparison keeps the earlier of two equally near places, so the order of the
        // candidates above settles ties.
        if (dx * dx + dy * dy < best_distance) {
            best = placed;
            best_distance = dx * dx + dy * dy;
        }
    }
    return best.value_or(wanted);
}

}  // namespace gameclock
