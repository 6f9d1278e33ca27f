// The window-free rules of the controller-drawn panes: the gesture record (tap, drag, lock, scroll by
// cells), the line walk over the ring, the choice of the scrolled view and the scroll range.
#include "VpxMain/pane/portable/PaneDrawRules.h"
#include "VpxMain/pane/portable/TouchGesture.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

namespace {

TouchGesture Gesture(bool sideways, bool vertically) {
    TouchGesture g;
    g.slot = 1;
    g.kind = 2;
    g.downX = 200;
    g.downY = 200;
    g.direction = TOUCH_DIRECTION_UNDECIDED;
    g.canScrollSideways = sideways;
    g.canScrollVertically = vertically;
    g.window = 1;
    g.font = 1;
    return g;
}

TEST(TouchGesture, DirectionIsDecidedBeyondThirtyPixelsAndLocked) {
    const struct {
        const char* name;
        bool sideways, vertically;
        int32_t x, y;
        int result;
        int32_t out, direction, moved;
    } cases[] = {
        {"30 right is not a move", true, true, 230, 200, 2, TOUCH_DIRECTION_UNDECIDED,
         TOUCH_DIRECTION_UNDECIDED, 0},
        {"31 right locks right", true, true, 231, 210, 0, TOUCH_RIGHT, TOUCH_RIGHT, 1},
        {"31 left locks left", true, true, 169, 190, 0, TOUCH_LEFT, TOUCH_LEFT, 1},
        {"30 down is not a move", true, true, 200, 230, 2, TOUCH_DIRECTION_UNDECIDED,
         TOUCH_DIRECTION_UNDECIDED, 0},
        {"31 down locks down", true, true, 205, 231, 0, TOUCH_DOWN, TOUCH_DOWN, 1},
        {"31 up locks up", true, true, 200, 169, 0, TOUCH_UP, TOUCH_UP, 1},
        {"a diagonal counts as vertical", true, true, 240, 240, 0, TOUCH_DOWN, TOUCH_DOWN, 1},
        {"a flick right that cannot scroll", false, true, 240, 200, 1, TOUCH_RIGHT, TOUCH_DIRECTION_UNDECIDED,
         1},
        {"a flick up that cannot scroll", true, false, 200, 150, 1, TOUCH_UP, TOUCH_DIRECTION_UNDECIDED, 1},
    };
    for (const auto& c : cases) {
        TouchGesture g = Gesture(c.sideways, c.vertically);
        int32_t out = -7;
        EXPECT_EQ(DetectTouchDirection(g, c.x, c.y, out), c.result) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
        EXPECT_EQ(g.direction, c.direction) << c.name;
        EXPECT_EQ(g.moved, c.moved) << c.name;
    }

    // An undecided flick leaves the other axis open; a locked direction stays whatever follows.
    TouchGesture g = Gesture(false, true);
    int32_t out = 0;
    EXPECT_EQ(OnTouchMove(g, 1, 240, 200), 1);
    EXPECT_EQ(OnTouchMove(g, 1, 200, 240), 0);
    EXPECT_EQ(g.direction, TOUCH_DOWN);
    EXPECT_EQ(DetectTouchDirection(g, 400, 200, out), 0);
    EXPECT_EQ(out, TOUCH_DOWN);
    EXPECT_EQ((std::pair{g.lastX, g.lastY}), (std::pair{200, 240}));
    // Another slot's moves are not this gesture's.
    EXPECT_EQ(OnTouchMove(g, 2, 0, 0), 2);
    EXPECT_EQ(UpdateTouchPoint(g, 2, 0, 0), -1);
    g.offsetX = 5;
    EXPECT_EQ(UpdateTouchPoint(g, 1, 10, 20), 0);
    EXPECT_EQ((std::pair{g.lastX, g.lastY}), (std::pair{15, 20}));
}

TEST(TouchGesture, ScrollDeltaKeepsTheLockUntilTheOtherAxisWandersTooFar) {
    const struct {
        int32_t direction, x, y;
        TouchDelta delta;
        int32_t directionAfter;
    } cases[] = {
        {TOUCH_RIGHT, 260, 230, {-60, 0}, TOUCH_RIGHT},
        {TOUCH_LEFT, 140, 169, {60, 31}, TOUCH_FREE},
        {TOUCH_DOWN, 230, 260, {0, -60}, TOUCH_DOWN},
        {TOUCH_UP, 169, 140, {31, 60}, TOUCH_FREE},
        {TOUCH_FREE, 250, 120, {-50, 80}, TOUCH_FREE},
        {TOUCH_DIRECTION_UNDECIDED, 250, 120, {-50, 80}, TOUCH_DIRECTION_UNDECIDED},
    };
    for (const auto& c : cases) {
        TouchGesture g = Gesture(true, true);
        g.direction = c.direction;
        EXPECT_EQ(TouchScrollDelta(g, c.x, c.y), c.delta) << c.direction;
        EXPECT_EQ(g.direction, c.directionAfter) << c.direction;
    }
    // The offset counts as part of every later point.
    TouchGesture g = Gesture(true, true);
    g.offsetX = 10;
    g.offsetY = -10;
    EXPECT_EQ(TouchScrollDelta(g, 150, 150), (TouchDelta{40, 60}));
}

TEST(TouchGesture, ReleaseScrollsByWholeCells) {
    const TouchGrid grid{10, 20, 2};
    const struct {
        const char* name;
        int32_t direction, x, y;
        int32_t viewColumn, visible, width, longest;
        TouchScroll scroll;
    } cases[] = {
        {"free drag", TOUCH_FREE, 240, 260, 3, 40, 100, 0, {true, 4, 3}},
        {"locked sideways drops lines", TOUCH_RIGHT, 240, 260, 3, 40, 100, 0, {true, 4, 0}},
        {"locked up and down drops columns", TOUCH_DOWN, 240, 260, 3, 40, 100, 0, {true, 0, 3}},
        {"undecided drops columns", TOUCH_DIRECTION_UNDECIDED, 240, 200, 3, 40, 100, 0, {}},
        {"right at the left edge scrolls no columns", TOUCH_FREE, 240, 280, 0, 40, 100, 0, {true, 0, 4}},
        {"left at the right edge scrolls no columns", TOUCH_FREE, 170, 140, 60, 40, 100, 0, {true, 0, -3}},
        {"texts inside the view: at most 8 columns", TOUCH_LEFT, 80, 200, 0, 40, 200, 30, {true, -8, 0}},
        {"longer texts scroll the whole drag", TOUCH_LEFT, 80, 200, 0, 40, 200, 60, {true, -12, 0}},
        {"a release within its cell sends nothing", TOUCH_FREE, 205, 205, 3, 40, 100, 0, {}},
    };
    for (const auto& c : cases) {
        TouchGesture g = Gesture(true, true);
        g.direction = c.direction;
        g.viewColumn = static_cast<uint8_t>(c.viewColumn);
        g.visibleColumns = c.visible;
        g.width = c.width;
        g.longestText = c.longest;
        EXPECT_EQ(TouchScrollCells(g, grid, c.x, c.y), c.scroll) << c.name;
    }
    // No window, no gesture, or a grid measured as nothing: no scroll, and no division by zero.
    TouchGesture g = Gesture(true, true);
    g.direction = TOUCH_FREE;
    EXPECT_FALSE(TouchScrollCells(g, TouchGrid{0, 20, 2}, 400, 400).send);
    EXPECT_FALSE(TouchScrollCells(g, TouchGrid{10, 0, 0}, 400, 400).send);
    EXPECT_EQ(TouchVisibleColumns(300, TouchGrid{0, 0, 0}), 0);
    EXPECT_EQ(TouchColumnAt(TouchGrid{0, 0, 0}, 50, true), 0);
    EXPECT_EQ(TouchRowAt(TouchGrid{10, 0, 0}, 50, true), 0);
    g.window = 0;
    EXPECT_FALSE(TouchScrollCells(g, grid, 400, 400).send);
    ResetTouchGesture(g);
    EXPECT_FALSE(IsTouchGestureActive(g));
    EXPECT_EQ((std::tuple{g.slot, g.viewColumn, g.viewLine, g.viewLines}), (std::tuple{255, 255, 255, 0}));
    // A tap's cell: one less than the column under x, clamped at 0.
    EXPECT_EQ(TouchColumnAt(grid, 5, true), 0);
    EXPECT_EQ(TouchColumnAt(grid, 5, false), -1);
    EXPECT_EQ(TouchColumnAt(grid, 57, true), 4);
    EXPECT_EQ(TouchRowAt(grid, 45, true), 2);
}

WinAreaBuffControl Ring(uint32_t start, uint32_t count) {
    WinAreaBuffControl c;
    c.ringStart = start;
    c.ringCount = count;
    return c;
}

std::vector<DrawnRow> Rows(uint8_t kind, int mode, PaneRegion region, WinAreaBuffControl control,
                           uint8_t update = 0) {
    return WalkPaneLines(kind, mode, region, control, update).rows;
}

TEST(PaneDrawRules, LineWalkWrapsTheRingAndKeepsRows) {
    const std::vector<DrawnRow> wrapped = {{0, 58}, {1, 59}, {2, 0}, {3, 1}};
    EXPECT_EQ(Rows(2, 1, {}, Ring(58, 4)), wrapped);
    EXPECT_EQ(Rows(2, 0, {0, 58, 4}, Ring(58, 4)), wrapped);
    // Window drawing of the main pane shows only lines in the ring; bit 7 of update byte 8 shows all.
    EXPECT_EQ(Rows(2, 0, {0, 57, 3}, Ring(58, 4)), (std::vector<DrawnRow>{{1, 58}, {2, 59}}));
    EXPECT_EQ(Rows(2, 0, {0, 57, 3}, Ring(58, 4), 0x80).size(), 3u);
    EXPECT_TRUE(Rows(2, 0, {0, 0, 5}, Ring(0, 0)).empty());
    EXPECT_EQ(Rows(2, 0, {0, 0, 5}, Ring(0, 0), 0x80).size(), 5u);
    // Other kinds draw every line of the region, at most their limit.
    EXPECT_EQ(Rows(1, 0, {0, 0, 255}, Ring(0, 0)), (std::vector<DrawnRow>{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(Rows(4, 0, {0, 2, 4}, Ring(0, 0)), (std::vector<DrawnRow>{{0, 2}, {1, 3}, {2, 0}, {3, 1}}));
    // A ring longer than the kind visits each line once.
    EXPECT_EQ(Rows(2, 1, {}, Ring(0, 100000)).size(), 60u);
    LineWalk walk = WalkPaneLines(2, 0, {7, 9, 1}, Ring(9, 1), 0);
    EXPECT_EQ((std::pair{walk.columnShift, walk.lineShift}), (std::pair{7, 9}));
    EXPECT_EQ(WalkPaneLines(2, 1, {7, 9, 1}, Ring(9, 1), 0).columnShift, 0);

    const struct {
        uint8_t line, start, end;
        bool in;
    } ranges[] = {{5, 3, 8, true},  {9, 3, 8, false},   {2, 3, 8, false}, {59, 58, 1, true},
                  {0, 58, 1, true}, {30, 58, 1, false}, {30, 7, 7, true}};
    for (const auto& r : ranges)
        EXPECT_EQ(LineInRange(r.line, r.start, r.end), r.in) << int(r.line) << " " << int(r.start);
    const struct {
        uint8_t kind, count, clamped;
    } counts[] = {{1, 255, 3}, {2, 61, 60}, {2, 12, 12}, {4, 5, 4}, {8, 9, 4}};
    for (const auto& c : counts) EXPECT_EQ(ClampPlaneLines(c.kind, c.count), c.clamped) << int(c.kind);
}

TEST(PaneDrawRules, ScrolledViewFollowsTheFrameBits) {
    const struct {
        const char* name;
        uint8_t touchMode, changed, fresh, held, flags;
        int use;
        bool reset;
        uint8_t heldAfter;
    } cases[] = {
        {"new data under window flag 0 resets the drag", 1, 2, 2, 2, 0x01, 0, true, 0},
        {"a drag shows the buffer", 1, 0, 2, 0, 0, 1, false, 0},
        {"a held scroll stays", 0, 0, 2, 2, 0, 1, false, 2},
        {"flag 4 lets a held scroll go", 0, 0, 2, 2, 0x04, 0, false, 0},
        {"new data shows the pane's picture", 0, 2, 2, 0, 0, 0, false, 0},
        {"a changed scroll shows the buffer", 0, 2, 0, 0, 0, 1, false, 0},
        {"nothing set", 0, 0, 0, 0, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        PaneScrollBits bits{c.changed, c.fresh, c.held};
        ScrolledView view = DecideScrolledView(2, c.touchMode, bits, c.flags);
        EXPECT_EQ(view.use, c.use) << c.name;
        EXPECT_EQ(view.resetTouch, c.reset) << c.name;
        EXPECT_EQ((std::tuple{bits.scrollChanged, bits.newData, bits.scrollHeld}),
                  (std::tuple<uint8_t, uint8_t, uint8_t>{0, 0, c.heldAfter}))
            << c.name;
    }
    PaneScrollBits bits{4, 4, 4};
    EXPECT_EQ(DecideScrolledView(4, 1, bits, 0).use, 0);
    EXPECT_EQ(bits.scrollChanged, 4);
}

TEST(PaneDrawRules, ScrollPlanBoundsTheOriginByTheRing) {
    const ScrollGrid grid{10, 20, 2, 0, 0};
    WinAreaBuffControl c = Ring(10, 30);
    c.width = 80;
    c.viewColumn = 5;
    c.viewLine = 12;
    c.viewLines = 10;
    EXPECT_EQ(PlanPaneScroll(grid, c, 400, 0), (ScrollPlan{true, 50, 40, 0, 0, 400, 240}));
    // A view line before the ring start lies past the wrap; texts inside the view scroll 8 columns.
    c.ringStart = 50;
    c.viewLine = 2;
    c.width = 200;
    EXPECT_EQ(PlanPaneScroll(grid, c, 400, 30), (ScrollPlan{true, 50, 240, 0, 40, 130, 400}));
    // A view that holds the whole ring cannot move up or down; the margins of the kind apply.
    c.viewLines = 30;
    c.width = 20;
    EXPECT_EQ(PlanPaneScroll(ScrollGrid{10, 20, 2, 5, 8}, c, 400, 0),
              (ScrollPlan{true, 55, 248, 5, 240, 55, 8}));
    EXPECT_FALSE(PlanPaneScroll(ScrollGrid{0, 20, 2, 0, 0}, c, 400, 0).valid);
    EXPECT_FALSE(PlanPaneScroll(ScrollGrid{10, 0, 0, 0, 0}, c, 400, 0).valid);
}

} // namespace
