// Where alarm popups stand: the corner for each taskbar edge, the cascade,
// the lack of room, the popups following a changed screen, and how long a
// popup stays.
#include "core/popupcascade.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace gameclock {

void PrintTo(const PixelRect& r, std::ostream* os) {
    *os << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

namespace {

const PixelRect kScreen{0, 0, 1920, 1080};
// The clocks' popups: 195 x 110, 16 and 2 px from the edges, 2 px apart; 9 px
// every 25 ms, 15 s shown.
constexpr PopupLayout kLayout{{195, 110}, 16, 2, 2};
constexpr PopupTiming kTiming{9, std::chrono::milliseconds(25), std::chrono::milliseconds(15000)};

// A screen of 1920 x 1080 with a 40 px taskbar on `edge`.
ScreenAreas TaskbarAt(TaskbarEdge edge) {
    switch (edge) {
        case TaskbarEdge::kBottom:
            return {kScreen, {0, 0, 1920, 1040}};
        case TaskbarEdge::kTop:
            return {kScreen, {0, 40, 1920, 1040}};
        case TaskbarEdge::kLeft:
            return {kScreen, {40, 0, 1880, 1080}};
        case TaskbarEdge::kRight:
            return {kScreen, {0, 0, 1880, 1080}};
        case TaskbarEdge::kNone:
            break;
    }
    return {kScreen, kScreen};
}

// A bare screen of `width` x `height` with no taskbar, as Xvfb gives.
ScreenAreas Bare(int width, int height) {
    return {{0, 0, width, height}, {0, 0, width, height}};
}

// The tops of the places of `count` popups placed one after the other; -1
// for one that finds no room.
std::vector<int> PlaceTops(PopupCascade& cascade, int count) {
    std::vector<int> tops;
    for (int i = 0; i < count; ++i) {
        const auto place = cascade.Place(kLayout);
        tops.push_back(place ? place->rect.y : -1);
    }
    return tops;
}

TEST(TaskbarEdgeTest, FoundFromTheWorkArea) {
    struct Case {
        const char* name;
        PixelRect screen;
        PixelRect available;
        TaskbarEdge edge;
    };
    const Case cases[] = {
        {"bottom", kScreen, {0, 0, 1920, 1040}, TaskbarEdge::kBottom},
        {"top", kScreen, {0, 40, 1920, 1040}, TaskbarEdge::kTop},
        {"left", kScreen, {40, 0, 1880, 1080}, TaskbarEdge::kLeft},
        {"right", kScreen, {0, 0, 1880, 1080}, TaskbarEdge::kRight},
        {"no taskbar", kScreen, kScreen, TaskbarEdge::kNone},
        {"empty work area", kScreen, {}, TaskbarEdge::kNone},
        {"work area outside the screen", kScreen, {-10, 0, 1920, 1040}, TaskbarEdge::kNone},
        {"dock wider than the menu bar", kScreen, {64, 27, 1856, 1053}, TaskbarEdge::kLeft},
        {"second screen to the right, taskbar at the top",
         {1920, 0, 1280, 1024},
         {1920, 30, 1280, 994},
         TaskbarEdge::kTop},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindTaskbarEdge(c.screen, c.available), c.edge) << c.name;
    }
}

TEST(PopupCascadeTest, ThreeStackAwayFromEachTaskbarEdge) {
    struct Case {
        TaskbarEdge edge;
        std::vector<PixelRect> places;
    };
    // 1920 - 16 - 195 = 1709; each popup 110 + 2 px beyond the one before.
    const Case cases[] = {
        {TaskbarEdge::kBottom,
         {{1709, 928, 195, 110}, {1709, 816, 195, 110}, {1709, 704, 195, 110}}},
        {TaskbarEdge::kTop, {{1709, 42, 195, 110}, {1709, 154, 195, 110}, {1709, 266, 195, 110}}},
        {TaskbarEdge::kLeft, {{56, 968, 195, 110}, {56, 856, 195, 110}, {56, 744, 195, 110}}},
        {TaskbarEdge::kRight,
         {{1669, 968, 195, 110}, {1669, 856, 195, 110}, {1669, 744, 195, 110}}},
        {TaskbarEdge::kNone,  // bottom-right of the whole screen
         {{1709, 968, 195, 110}, {1709, 856, 195, 110}, {1709, 744, 195, 110}}},
    };
    for (const Case& c : cases) {
        PopupCascade cascade;
        cascade.Follow(TaskbarAt(c.edge));
        std::vector<PixelRect> places;
        for (int i = 0; i < 3; ++i) {
            const auto place = cascade.Place(kLayout);
            ASSERT_TRUE(place);
            EXPECT_EQ(place->edge, c.edge);
            places.push_back(place->rect);
        }
        EXPECT_EQ(places, c.places) << static_cast<int>(c.edge);
        EXPECT_EQ(cascade.OpenCount(), 3);
        EXPECT_EQ(cascade.Offset(), 3 * 112);
    }
}

TEST(PopupCascadeTest, OffsetRestartsOnlyWhenNoneIsOpen) {
    PopupCascade cascade;
    cascade.Follow(TaskbarAt(TaskbarEdge::kBottom));
    const auto a = cascade.Place(kLayout);
    const auto b = cascade.Place(kLayout);
    ASSERT_TRUE(a && b);
    // The lower popup closes while the upper stays: the next one still stacks
    // beyond both, it does not fill the gap.
    cascade.Closed(a->id);
    EXPECT_EQ(cascade.OpenCount(), 1);
    const auto c = cascade.Place(kLayout);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->rect.y, 704);
    // All closed: the next one starts at the corner again.
    cascade.Closed(b->id);
    cascade.Closed(c->id);
    EXPECT_EQ(cascade.OpenCount(), 0);
    const auto d = cascade.Place(kLayout);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->rect.y, 928);
    // A popup closed twice, or one never placed, frees nothing more.
    cascade.Closed(d->id);
    cascade.Closed(d->id);
    cascade.Closed(12345);
    EXPECT_EQ(cascade.OpenCount(), 0);
}

TEST(PopupCascadeTest, NoRoomIsNotShown) {
    // A 400 px high screen with a 40 px taskbar: 360 px of work area hold
    // three popups (3 * 112 - 2 + 2 = 336 px) but not four.
    for (TaskbarEdge edge :
         {TaskbarEdge::kBottom, TaskbarEdge::kTop, TaskbarEdge::kLeft, TaskbarEdge::kRight}) {
        ScreenAreas screen = TaskbarAt(edge);
        screen.geometry.height = 400;
        screen.available.height =
            edge == TaskbarEdge::kTop || edge == TaskbarEdge::kBottom ? 360 : 400;
        PopupCascade cascade;
        cascade.Follow(screen);
        for (int i = 0; i < 3; ++i) {
            const auto place = cascade.Place(kLayout);
            ASSERT_TRUE(place);
            EXPECT_TRUE(screen.available.Contains(place->rect));
        }
        EXPECT_FALSE(cascade.Place(kLayout)) << static_cast<int>(edge);
        EXPECT_EQ(cascade.OpenCount(), 3);
        EXPECT_EQ(cascade.Offset(), 3 * 112);
    }

    // The first popup shows even where it does not fit.
    PopupCascade tiny;
    tiny.Follow(Bare(100, 50));
    EXPECT_TRUE(tiny.Place(kLayout));
    EXPECT_FALSE(tiny.Place(kLayout));

    // Nothing is placed before the cascade knows its screen.
    PopupCascade headless;
    EXPECT_FALSE(headless.Place(kLayout));
    EXPECT_EQ(headless.OpenCount(), 0);
}

TEST(PopupCascadeTest, ElevenAtOnceOnXvfbScreens) {
    struct Case {
        const char* name;
        ScreenAreas screen;
        int shown;
    };
    // (768 - 2 - 110) / 112 = 5.9: six popups; 1024 px high: nine.
    const Case cases[] = {
        {"1024 x 768", Bare(1024, 768), 6},
        {"1280 x 1024", Bare(1280, 1024), 9},
        {"640 x 480", Bare(640, 480), 4},
        {"work area exactly six high", Bare(800, 6 * 112), 6},
        {"one pixel short of six", Bare(800, 6 * 112 - 1), 5},
    };
    for (const Case& c : cases) {
        PopupCascade cascade;
        cascade.Follow(c.screen);
        int shown = 0;
        for (int i = 0; i < 11; ++i) {
            shown += cascade.Place(kLayout) ? 1 : 0;
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(cascade.OpenCount(), c.shown) << c.name;
    }
}

// The open popups after a change of screen: each row starts with `open`
// popups placed one after the other on `before` (and `closed_first` of the
// oldest closed again), then the screen becomes `after`.
struct FollowCase {
    const char* name;
    ScreenAreas before;
    int open;
    int closed_first;
    ScreenAreas after;
    std::vector<std::optional<PixelRect>> places;  // per open popup; nullopt: closes
    int offset;                                    // the next popup's offset
    std::vector<int> next_tops;                    // two more popups placed; -1: no room
};

TEST(PopupCascadeTest, OpenPopupsFollowTheScreen) {
    using R = PixelRect;
    const FollowCase cases[] = {
        {"shrunk 1024 x 768 to 640 x 480 (xrandr): all three fit again",
         Bare(1024, 768),
         3,
         0,
         Bare(640, 480),
         {R{429, 368, 195, 110}, R{429, 256, 195, 110}, R{429, 144, 195, 110}},
         336,
         {32, -1}},
        {"grown 1024 x 768 to 1600 x 1200: back at the corner, not mid-screen",
         Bare(1024, 768),
         3,
         0,
         Bare(1600, 1200),
         {R{1389, 1088, 195, 110}, R{1389, 976, 195, 110}, R{1389, 864, 195, 110}},
         336,
         {752, 640}},
        {"shrunk with six open: the two that no longer fit close",
         Bare(1024, 768),
         6,
         0,
         Bare(640, 480),
         {R{429, 368, 195, 110}, R{429, 256, 195, 110}, R{429, 144, 195, 110}, R{429, 32, 195, 110},
          std::nullopt, std::nullopt},
         448,
         {-1, -1}},
        {"lower popups closed before: the others keep their places in the cascade",
         Bare(1024, 768),
         3,
         1,
         Bare(640, 480),
         {R{429, 256, 195, 110}, R{429, 144, 195, 110}},
         336,
         {32, -1}},
        {"too small for any but the lowest: it stays, as a first popup would",
         Bare(1024, 768),
         2,
         0,
         Bare(320, 100),
         {R{109, -12, 195, 110}, std::nullopt},
         112,
         {-1, -1}},
        {"taskbar moved from the bottom to the top: they stack down from the top",
         TaskbarAt(TaskbarEdge::kBottom),
         2,
         0,
         TaskbarAt(TaskbarEdge::kTop),
         {R{1709, 42, 195, 110}, R{1709, 154, 195, 110}},
         224,
         {266, 378}},
        {"another screen became the primary one, to the right of the first",
         Bare(1024, 768),
         2,
         0,
         {{1024, 0, 1280, 1024}, {1024, 0, 1280, 1024}},
         {R{2093, 912, 195, 110}, R{2093, 800, 195, 110}},
         224,
         {688, 576}},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        PopupCascade cascade;
        cascade.Follow(c.before);
        std::vector<PopupCascade::PopupId> ids;
        for (int i = 0; i < c.open; ++i) {
            const auto place = cascade.Place(kLayout);
            ASSERT_TRUE(place);
            ids.push_back(place->id);
        }
        for (int i = 0; i < c.closed_first; ++i) {
            cascade.Closed(ids[static_cast<std::size_t>(i)]);
        }
        ids.erase(ids.begin(), ids.begin() + c.closed_first);

        const std::vector<PopupCascade::Move> moves = cascade.Follow(c.after);
        ASSERT_EQ(moves.size(), c.places.size());
        int still_open = 0;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            EXPECT_EQ(moves[i].id, ids[i]);
            EXPECT_EQ(moves[i].rect, c.places[i]) << "popup " << i;
            EXPECT_EQ(moves[i].edge, cascade.Edge());
            still_open += moves[i].rect ? 1 : 0;
        }
        EXPECT_EQ(cascade.OpenCount(), still_open);
        EXPECT_EQ(cascade.Offset(), c.offset);
        EXPECT_EQ(PlaceTops(cascade, 2), c.next_tops);
    }
}

TEST(PopupCascadeTest, SameScreenMovesNothing) {
    PopupCascade cascade;
    EXPECT_TRUE(cascade.Follow(Bare(1024, 768)).empty());
    PlaceTops(cascade, 2);
    EXPECT_TRUE(cascade.Follow(Bare(1024, 768)).empty());
    EXPECT_EQ(cascade.OpenCount(), 2);
    // A change that leaves every place as it was moves nothing either: a
    // taller screen with the taskbar at the top keeps the top-right corner.
    PopupCascade top;
    top.Follow(TaskbarAt(TaskbarEdge::kTop));
    PlaceTops(top, 2);
    ScreenAreas taller = TaskbarAt(TaskbarEdge::kTop);
    taller.geometry.height += 100;
    taller.available.height += 100;
    EXPECT_TRUE(top.Follow(taller).empty());
}

TEST(PopupCascadeTest, AllClosedByTheChangeStartAgainAtTheCorner) {
    PopupCascade cascade;
    cascade.Follow(Bare(1024, 768));
    const auto a = cascade.Place(kLayout);
    const auto b = cascade.Place(kLayout);
    ASSERT_TRUE(a && b);
    cascade.Closed(a->id);
    // Only the second remains, at offset 112; a screen 200 px high has no
    // room for it there.
    const auto moves = cascade.Follow(Bare(640, 200));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_FALSE(moves[0].rect);
    EXPECT_EQ(cascade.OpenCount(), 0);
    EXPECT_EQ(PlaceTops(cascade, 1), std::vector<int>{88});
}

TEST(PopupSlideTest, StepsAndLifetime) {
    std::vector<int> grow{1};
    while (grow.back() < 110) {
        grow.push_back(GrowDepth(grow.back(), 110, 9));
    }
    EXPECT_EQ(grow, (std::vector<int>{1, 10, 19, 28, 37, 46, 55, 64, 73, 82, 91, 100, 109, 110}));
    std::vector<int> shrink{110};
    for (int next = ShrinkDepth(110, 9); next > 0; next = ShrinkDepth(next, 9)) {
        shrink.push_back(next);
    }
    EXPECT_EQ(shrink, (std::vector<int>{110, 101, 92, 83, 74, 65, 56, 47, 38, 29, 20, 11, 2}));
    // A step of 0 would never end the slide.
    EXPECT_EQ(GrowDepth(5, 110, 0), 6);
    EXPECT_EQ(ShrinkDepth(5, 0), 4);

    struct Case {
        const char* name;
        PopupTiming timing;
        int depth;
        long long lifetime_ms;
    };
    using std::chrono::milliseconds;
    const Case cases[] = {
        // 13 steps in (1 to 110), 15 s, 13 steps out (110 to 2, then gone).
        {"the clocks' timing, sliding up", kTiming, 110, 13 * 25 + 15000 + 13 * 25},
        {"sliding from the side, 195 px wide", kTiming, 195, 22 * 25 + 15000 + 22 * 25},
        {"one pixel deep: shown at once, one step out", kTiming, 1, 15000 + 25},
        {"one step covers it all",
         {200, milliseconds(25), milliseconds(15000)},
         110,
         25 + 15000 + 25},
        {"a step of 0 counts as 1 px", {0, milliseconds(1), milliseconds(0)}, 10, 9 + 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PopupLifetime(c.timing, c.depth).count(), c.lifetime_ms) << c.name;
    }
}

TEST(TimedPopupCascadeTest, PopupsCloseAfterTheirLifetime) {
    // Passes ten seconds apart, each raising popups, as the alarm pass does
    // with alarms that fire every hour in turn.
    struct Step {
        long long at_ms;
        int popups;
        std::vector<int> tops;  // -1: no room
        int open_after;
    };
    const Step steps[] = {
        {0, 2, {656, 544}, 2},
        // 10 s on, both still stand: the next stacks above them.
        {10000, 1, {432}, 3},
        // 15.65 s after the first pass, the first two have gone; the third
        // still stands, so the next one goes above it, not at the corner.
        {20000, 1, {320}, 2},
        // Everything gone by 35.65 s: the offset starts again at 0.
        {40000, 5, {656, 544, 432, 320, 208}, 5},
        {40000, 2, {96, -1}, 6},
    };
    TimedPopupCascade cascade(Bare(1024, 768), kTiming, kLayout);
    for (const Step& step : steps) {
        std::vector<int> tops;
        for (int i = 0; i < step.popups; ++i) {
            const auto place = cascade.Show(step.at_ms);
            tops.push_back(place ? place->rect.y : -1);
        }
        EXPECT_EQ(tops, step.tops) << "at " << step.at_ms << " ms";
        EXPECT_EQ(cascade.OpenCount(), step.open_after) << "at " << step.at_ms << " ms";
    }
}

}  // namespace
}  // namespace gameclock
