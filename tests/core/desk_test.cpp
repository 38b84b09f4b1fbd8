// The player's desk: a monitor's own work area from the panels' struts, a
// clock kept where it can be grabbed, the second clock started beside the
// first, and two programs' popups cascading together.
#include "core/desk.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace gameclock {

void PrintTo(const PixelRect& r, std::ostream* os) {
    *os << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

namespace {

// Two monitors side by side in one screen of 3840 x 1080; the left one is
// the primary.
constexpr PixelSize kScreen{3840, 1080};
constexpr PixelRect kLeft{0, 0, 1920, 1080};
constexpr PixelRect kRight{1920, 0, 1920, 1080};

Strut Bottom(int depth, int from, int to) {
    Strut s;
    s.bottom = depth;
    s.bottom_start_x = from;
    s.bottom_end_x = to;
    return s;
}
Strut Top(int depth, int from, int to) {
    Strut s;
    s.top = depth;
    s.top_start_x = from;
    s.top_end_x = to;
    return s;
}
Strut Left(int depth, int from, int to) {
    Strut s;
    s.left = depth;
    s.left_start_y = from;
    s.left_end_y = to;
    return s;
}
Strut Right(int depth, int from, int to) {
    Strut s;
    s.right = depth;
    s.right_start_y = from;
    s.right_end_y = to;
    return s;
}

TEST(MonitorWorkAreaTest, EachMonitorLosesOnlyItsOwnPanels) {
    struct Case {
        const char* name;
        std::vector<Strut> struts;
        PixelRect left;   // work area of the left monitor
        PixelRect right;  // and of the right one
    };
    const Case cases[] = {
        {"no panel", {}, kLeft, kRight},
        {"bottom panel on the left monitor", {Bottom(40, 0, 1919)}, {0, 0, 1920, 1040}, kRight},
        {"top panel on the left monitor", {Top(30, 0, 1919)}, {0, 30, 1920, 1050}, kRight},
        {"left panel on the left monitor", {Left(48, 0, 1079)}, {48, 0, 1872, 1080}, kRight},
        // The right edge of the screen is the right monitor's.
        {"right panel on the right monitor", {Right(60, 0, 1079)}, kLeft, {1920, 0, 1860, 1080}},
        {"bottom panel on the right monitor only",
         {Bottom(40, 1920, 3839)},
         kLeft,
         {1920, 0, 1920, 1040}},
        // Its depth from the screen's left edge spans the whole left monitor.
        {"left panel of the right monitor",
         {Left(1920 + 50, 0, 1079)},
         kLeft,
         {1970, 0, 1870, 1080}},
        {"a panel across both", {Bottom(40, 0, 3839)}, {0, 0, 1920, 1040}, {1920, 0, 1920, 1040}},
        {"the deepest of two on one edge",
         {Bottom(40, 0, 1919), Bottom(25, 0, 1919)},
         {0, 0, 1920, 1040},
         kRight},
        {"panels on every edge of the left monitor",
         {Bottom(40, 0, 1919), Top(30, 0, 1919), Left(48, 0, 1079)},
         {48, 30, 1872, 1010},
         kRight},
        {"the older strut, along the whole edge",
         {Strut::Full(0, 0, 0, 40, kScreen)},
         {0, 0, 1920, 1040},
         {1920, 0, 1920, 1040}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MonitorWorkArea(kLeft, kScreen, c.struts), c.left);
        EXPECT_EQ(MonitorWorkArea(kRight, kScreen, c.struts), c.right);
    }
}

TEST(MonitorWorkAreaTest, TaskbarEdgeOfTheMonitorsOwnArea) {
    // The popups' corner follows the panel of the primary monitor, whatever
    // the other monitor holds.
    const std::vector<Strut> other = {Bottom(40, 1920, 3839)};
    struct Case {
        Strut panel;
        TaskbarEdge edge;
    };
    for (const Case& c :
         {Case{Bottom(40, 0, 1919), TaskbarEdge::kBottom},
          Case{Top(40, 0, 1919), TaskbarEdge::kTop}, Case{Left(40, 0, 1079), TaskbarEdge::kLeft}}) {
        std::vector<Strut> struts = other;
        struts.push_back(c.panel);
        EXPECT_EQ(FindTaskbarEdge(kLeft, MonitorWorkArea(kLeft, kScreen, struts)), c.edge);
    }
    EXPECT_EQ(FindTaskbarEdge(kLeft, MonitorWorkArea(kLeft, kScreen, other)), TaskbarEdge::kNone);
}

// hourglow: 187 x 62, its game time drawn in about 130 x 27 px near the top.
constexpr PixelRect kGrab{28, 8, 130, 27};
constexpr PixelSize kLeast{24, 12};

TEST(KeepGrabbableTest, ADragLeavesTheTextsOnAMonitor) {
    const std::vector<PixelRect> monitors = {kLeft, kRight};
    struct Case {
        const char* name;
        PixelRect dropped;
        PixelRect kept;
    };
    const Case cases[] = {
        {"inside a monitor", {500, 500, 187, 62}, {500, 500, 187, 62}},
        {"half off the bottom, texts still shown", {500, 1040, 187, 62}, {500, 1040, 187, 62}},
        // The fault seen: 9 x 9 see-through pixels left at the corner.
        {"at the screen's bottom-right corner",
         {3840 - 9, 1080 - 9, 187, 62},
         {3840 - 28 - 24, 1080 - 8 - 12, 187, 62}},
        {"past the top-left corner", {-170, -50, 187, 62}, {-130 - 28 + 24, -8 - 27 + 12, 187, 62}},
        {"across the two monitors", {1850, 300, 187, 62}, {1850, 300, 187, 62}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelRect kept = KeepGrabbable(c.dropped, kGrab, monitors, kLeast);
        EXPECT_EQ(kept, c.kept);
        EXPECT_TRUE(IsGrabbable(kept, kGrab, monitors, kLeast));
    }
}

TEST(KeepGrabbableTest, MixedLayoutsDeadArea) {
    // A small monitor beside a large one, tops aligned: below the small one
    // lies an area no monitor shows.
    const std::vector<PixelRect> monitors = {{0, 0, 2560, 1440}, {2560, 0, 1280, 720}};
    const PixelRect dropped{3000, 1200, 187, 62};
    EXPECT_FALSE(IsGrabbable(dropped, kGrab, monitors, kLeast));
    const PixelRect kept = KeepGrabbable(dropped, kGrab, monitors, kLeast);
    EXPECT_TRUE(IsGrabbable(kept, kGrab, monitors, kLeast));
    EXPECT_EQ(kept.x, 3000);  // straight up into the small monitor
    EXPECT_EQ(kept.y + kGrab.y + kLeast.height, 720);
}

TEST(CentredTest, AsMuchRoomOnEachSideWhereverTheMonitorStands) {
    struct Case {
        const char* name;
        PixelRect area;
        PixelSize size;
        PixelRect centred;
    };
    const Case cases[] = {
        {"even room", {0, 0, 1024, 768}, {187, 62}, {418, 353, 187, 62}},
        {"odd room: the spare pixel right and below",
         {0, 0, 1001, 601},
         {10, 10},
         {495, 295, 10, 10}},
        // Halving the monitor's centre toward zero put it a pixel to the right.
        {"a monitor left of the primary, as centred as the primary",
         {-1920, 0, 1920, 1080},
         {494, 262},
         {-1207, 409, 494, 262}},
        {"the primary itself", {0, 0, 1920, 1080}, {494, 262}, {713, 409, 494, 262}},
        {"larger than the area: out by half on each side",
         {0, 0, 100, 40},
         {151, 60},
         {-25, -10, 151, 60}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Centred(c.area, c.size), c.centred) << c.name;
    }
}

TEST(BringBackTest, AClockWhoseMonitorWentComesInsideTheNearest) {
    struct Case {
        const char* name;
        PixelRect window;
        std::vector<PixelRect> areas;
        PixelRect back;
    };
    const Case cases[] = {
        {"its monitor is still there", {2500, 400, 187, 62}, {kLeft, kRight}, {2500, 400, 187, 62}},
        {"the right monitor removed", {2500, 400, 187, 62}, {kLeft}, {1920 - 187, 400, 187, 62}},
        {"the screen shrank under it",
         {1800, 1050, 187, 62},
         {{0, 0, 1024, 768}},
         {1024 - 187, 768 - 62, 187, 62}},
        {"back above the panel of the work area",
         {2500, 1060, 187, 62},
         {{0, 0, 1920, 1040}},
         {1920 - 187, 1040 - 62, 187, 62}},
        {"nearest of two", {100, 2000, 187, 62}, {kLeft, kRight}, {100, 1080 - 62, 187, 62}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BringBack(c.window, kGrab, c.areas, kLeast), c.back);
    }
}

TEST(AvoidOthersTest, TheSecondClockStartsBesideTheFirst) {
    const PixelRect area{0, 0, 1920, 1040};
    const PixelRect hourglow{866, 509, 187, 62};
    // quizglow, centred too, would cover it.
    const PixelRect quizglow{797, 515, 325, 50};
    const PixelRect placed = AvoidOthers(quizglow, area, {hourglow}, 4);
    EXPECT_FALSE(Overlaps(placed, hourglow));
    EXPECT_EQ(placed, (PixelRect{797, 509 + 62 + 4, 325, 50}));  // just below
    // Nothing to avoid: where it wanted.
    EXPECT_EQ(AvoidOthers(quizglow, area, {}, 4), quizglow);
    // No room below, at the bottom of the area: above.
    const PixelRect low{866, 1040 - 62, 187, 62};
    const PixelRect above = AvoidOthers({797, 1040 - 50, 325, 50}, area, {low}, 4);
    EXPECT_EQ(above, (PixelRect{797, 1040 - 62 - 4 - 50, 325, 50}));
}

constexpr PopupLayout kPopup{{195, 110}, 16, 2, 2};
const ScreenAreas kPrimary{kLeft, {0, 0, 1920, 1040}};

TEST(SharedCascadeTest, PopupsStandBeyondTheOtherProgramsPopups) {
    // What the other program has open: its first two popups at the corner.
    PopupCascade theirs;
    theirs.Follow(kPrimary);
    const PixelRect first = theirs.Place(kPopup)->rect;
    const PixelRect second = theirs.Place(kPopup)->rect;

    PopupCascade ours;
    ours.Follow(kPrimary);
    const auto place = ours.Place(kPopup, {first, second});
    ASSERT_TRUE(place);
    EXPECT_EQ(place->rect.y, second.y - 112);
    EXPECT_EQ(ours.Place(kPopup, {first, second})->rect.y, second.y - 224);
    // Their lower popup closed: ours keep stacking beyond their own.
    EXPECT_EQ(ours.Place(kPopup, {second})->rect.y, second.y - 336);

    // A foreign popup higher up leaves the corner free.
    PopupCascade fresh;
    fresh.Follow(kPrimary);
    EXPECT_EQ(fresh.Place(kPopup, {second})->rect.y, first.y);
}

TEST(SharedCascadeTest, NoRoomCountsTheOtherProgramsPopups) {
    // Six popups fill a 768 px high work area; the other program has them.
    const ScreenAreas screen{{0, 0, 1024, 768}, {0, 0, 1024, 768}};
    PopupCascade theirs;
    theirs.Follow(screen);
    std::vector<PixelRect> open;
    open.reserve(6);
    for (int i = 0; i < 6; ++i) {
        open.push_back(theirs.Place(kPopup)->rect);
    }
    PopupCascade ours;
    ours.Follow(screen);
    EXPECT_FALSE(ours.Place(kPopup, open));
    EXPECT_EQ(ours.OpenCount(), 0);
    // With the taskbar at the top they stack downwards, and so do ours.
    const ScreenAreas top{{0, 0, 1920, 1080}, {0, 40, 1920, 1040}};
    PopupCascade theirs_top;
    theirs_top.Follow(top);
    const PixelRect below_bar = theirs_top.Place(kPopup)->rect;
    PopupCascade ours_top;
    ours_top.Follow(top);
    EXPECT_EQ(ours_top.Place(kPopup, {below_bar})->rect.y, below_bar.y + 112);
}

}  // namespace
}  // namespace gameclock
