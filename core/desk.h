#pragma once

#include <optional>
#include <vector>

#include "core/popupcascade.h"

/// The player's desk: monitors side by side in one screen, panels that
/// reserve space on them, and the windows of both clocks. The arithmetic of
/// where a window may stand, apart from any window system.
namespace gameclock {

/// The space a panel reserves along the screen's edges, as X11's
/// _NET_WM_STRUT_PARTIAL gives it: a depth from each edge of the whole
/// screen (not of a monitor), and the span along that edge, first and last
/// pixel included. A depth of 0 reserves nothing.
struct Strut {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int left_start_y = 0;
    int left_end_y = 0;
    int right_start_y = 0;
    int right_end_y = 0;
    int top_start_x = 0;
    int top_end_x = 0;
    int bottom_start_x = 0;
    int bottom_end_x = 0;

    /// The older _NET_WM_STRUT: the four depths along the whole edges of a
    /// screen of `screen` size.
    static Strut Full(int left, int right, int top, int bottom, PixelSize screen);

    friend bool operator==(const Strut&, const Strut&) = default;
};

/// The work area of `monitor`, a part of a screen of `screen` size: the
/// monitor less what `struts` reserve on it. A strut counts for a monitor
/// when its inner edge lies on the monitor and its span crosses it, so a
/// panel along the left edge of the right-hand monitor (whose depth from
/// the screen's left edge spans the whole left-hand monitor) takes nothing
/// from the left-hand one. Each edge gives up the deepest strut on it.
PixelRect MonitorWorkArea(const PixelRect& monitor, PixelSize screen,
                          const std::vector<Strut>& struts);

/// Whether a window at `window` whose part that can be grabbed is `grab`
/// (in the window's own coordinates: the texts, not the see-through pixels)
/// shows at least `least` of that part on one of `monitors`.
bool IsGrabbable(const PixelRect& window, const PixelRect& grab,
                 const std::vector<PixelRect>& monitors, PixelSize least);

/// The monitor nearest to the grabbable part of a window at `window`: the
/// one it overlaps most, else the one whose edge is closest to the part's
/// centre. nullopt without monitors.
std::optional<PixelRect> NearestMonitor(const PixelRect& window, const PixelRect& grab,
                                        const std::vector<PixelRect>& monitors);

/// Where a window at `window` goes so that it can be grabbed: where it is
/// when IsGrabbable; otherwise moved as little as needed to show `least` of
/// `grab` on the nearest monitor. What a drag may leave of a window.
PixelRect KeepGrabbable(const PixelRect& window, const PixelRect& grab,
                        const std::vector<PixelRect>& monitors, PixelSize least);

/// Where a window at `window` goes after the monitors changed: where it is
/// when IsGrabbable; otherwise wholly inside the nearest of `areas` (each a
/// monitor's work area), moved as little as needed.
PixelRect BringBack(const PixelRect& window, const PixelRect& grab,
                    const std::vector<PixelRect>& areas, PixelSize least);

/// `rect` moved as little as needed to lie inside `area`; one larger than
/// `area` stands at its left or top edge.
PixelRect KeepInside(const PixelRect& rect, const PixelRect& area);

/// A rectangle of `size` centred on `area`: as much room left as right and
/// above as below, where the room is odd the spare pixel right and below;
/// one larger than `area` stands out by half on each side.
PixelRect Centred(const PixelRect& area, PixelSize size);

/// Whether two rectangles share a pixel.
bool Overlaps(const PixelRect& a, const PixelRect& b);

/// Where a window that would stand at `wanted` starts beside `others` (the
/// windows of the other clock), inside `area`: at `wanted` when it covers
/// none; else just below or above one of them, `gap` px apart, or beside it,
/// the nearest such place that covers none. `wanted` when there is none.
PixelRect AvoidOthers(const PixelRect& wanted, const PixelRect& area,
                      const std::vector<PixelRect>& others, int gap);

}  // namespace gameclock
