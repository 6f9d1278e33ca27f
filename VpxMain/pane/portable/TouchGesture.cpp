#include "VpxMain/pane/portable/TouchGesture.h"

#include <cstdlib>

namespace {

TouchGesture g_current;

bool IsSideways(int32_t direction) { return direction == TOUCH_RIGHT || direction == TOUCH_LEFT; }

} // namespace

TouchGesture& CurrentTouchGesture() { return g_current; }

void ResetTouchGesture(TouchGesture& gesture) { gesture = TouchGesture{}; }

int DetectTouchDirection(TouchGesture& g, int32_t x, int32_t y, int32_t& out) {
    out = g.direction;
    if (g.direction != TOUCH_DIRECTION_UNDECIDED) return 0;
    int32_t dx = g.downX - x, dy = g.downY - y;
    int32_t decided;
    bool canScroll;
    if (std::abs(dy) < std::abs(dx)) {
        if (std::abs(dx) <= TOUCH_MOVE_THRESHOLD) return 2;
        decided = dx < 0 ? TOUCH_RIGHT : TOUCH_LEFT; // dx < 0: the finger moved right
        canScroll = g.canScrollSideways != 0;
    } else {
        if (std::abs(dy) <= TOUCH_MOVE_THRESHOLD) return 2;
        decided = dy < 0 ? TOUCH_DOWN : TOUCH_UP;
        canScroll = g.canScrollVertically != 0;
    }
    g.moved = 1;
    out = decided;
    // A flick the content cannot follow leaves the direction open, so that a later move can still lock
    // the other axis.
    if (!canScroll) return 1;
    g.direction = decided;
    return 0;
}

int OnTouchMove(TouchGesture& g, uint8_t slot, int32_t x, int32_t y) {
    if (slot != g.slot) return 2;
    int32_t out = 0;
    int result = DetectTouchDirection(g, x + g.offsetX, y + g.offsetY, out);
    g.lastX = x + g.offsetX;
    g.lastY = y + g.offsetY;
    return result;
}

int UpdateTouchPoint(TouchGesture& g, uint8_t slot, int32_t x, int32_t y) {
    if (slot != g.slot) return -1;
    g.lastX = x + g.offsetX;
    g.lastY = y + g.offsetY;
    return 0;
}

TouchDelta TouchScrollDelta(TouchGesture& g, int32_t x, int32_t y) {
    TouchDelta d{g.downX - (x + g.offsetX), g.downY - (y + g.offsetY)};
    if (IsSideways(g.direction)) {
        if (std::abs(d.dy) <= TOUCH_MOVE_THRESHOLD)
            d.dy = 0;
        else
            g.direction = TOUCH_FREE;
    } else if (g.direction == TOUCH_UP || g.direction == TOUCH_DOWN) {
        if (std::abs(d.dx) > TOUCH_MOVE_THRESHOLD)
            g.direction = TOUCH_FREE;
        else
            d.dx = 0;
    }
    return d;
}

int32_t TouchColumnAt(const TouchGrid& grid, int32_t x, bool clamp) {
    if (grid.cellWidth <= 0) return 0;
    int32_t column = x / grid.cellWidth - 1;
    return clamp && column < 0 ? 0 : column;
}

int32_t TouchRowAt(const TouchGrid& grid, int32_t y, bool clamp) {
    if (grid.pitch <= 0) return 0;
    int32_t row = y / grid.pitch - grid.spacing / grid.pitch;
    return clamp && row < 0 ? 0 : row;
}

TouchScroll TouchScrollCells(const TouchGesture& g, const TouchGrid& grid, int32_t x, int32_t y) {
    TouchScroll scroll;
    if (!IsTouchGestureActive(g) || !g.window || !g.font) return scroll;
    if (grid.cellWidth <= 0 || grid.pitch <= 0) return scroll;
    int32_t c0 = TouchColumnAt(grid, g.downX, false), r0 = TouchRowAt(grid, g.downY, false);
    int32_t c1 = TouchColumnAt(grid, x + g.offsetX, false), r1 = TouchRowAt(grid, y + g.offsetY, false);
    auto dc = static_cast<int16_t>(c1 - c0);
    auto dr = static_cast<int16_t>(r1 - r0);
    if (g.direction == TOUCH_FREE) {
        bool stuckLeft = dc > 0 && g.viewColumn == 0;
        bool stuckRight = dc < 0 && g.viewColumn + g.visibleColumns >= g.width;
        if (std::abs(dr) >= std::abs(dc) && (stuckLeft || stuckRight)) dc = 0;
    } else if (IsSideways(g.direction)) {
        dr = 0;
    } else {
        dc = 0;
    }
    // Texts that all end inside the view scroll at most 8 columns at once.
    if (g.width == 200 && g.longestText < g.viewColumn + g.visibleColumns && dc < -8) dc = -8;
    scroll.columns = dc;
    scroll.lines = dr;
    scroll.send = dc != 0 || dr != 0;
    return scroll;
}

int32_t TouchVisibleColumns(int32_t regionWidth, const TouchGrid& grid) {
    return grid.cellWidth > 0 ? regionWidth / grid.cellWidth : 0;
}
