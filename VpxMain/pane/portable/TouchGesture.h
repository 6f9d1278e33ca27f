// The gesture record of a finger (or the mouse) on a controller-drawn window, and the rules that tell a
// tap from a drag: the direction is decided after a move of more than 30 pixels and then locked, and a
// release turns into a touched cell or a scroll by whole columns and lines. One record is current for
// the whole program; the windows fill it at touch-down.
#pragma once

#include <cstdint>

constexpr int32_t TOUCH_DIRECTION_UNDECIDED = 0xFFFF;
constexpr int32_t TOUCH_MOVE_THRESHOLD = 30;
constexpr uint8_t TOUCH_NO_SLOT = 255;

enum : int32_t {
    TOUCH_FREE = 0, // both axes
    TOUCH_UP = 1,
    TOUCH_RIGHT = 2,
    TOUCH_DOWN = 3,
    TOUCH_LEFT = 4,
};

struct TouchGesture {
    uint8_t slot = TOUCH_NO_SLOT;
    uint8_t kind = 0; // window kind under the finger, 0 = none
    int32_t downX = 0, downY = 0;
    uint8_t cellFlag = 0; // sent with a touched cell (1 for a double click)
    uint8_t touchMode = 0;
    uint8_t viewColumn = 255, viewLine = 255, viewLines = 0;
    int32_t visibleColumns = 0;
    int32_t ringCount = 0;
    int32_t width = 0;
    int32_t longestText = 0; // the longest stored text when the width is 200, else 0
    int32_t canScrollSideways = 0;
    int32_t canScrollVertically = 0;
    // The window and its font for measuring cells, kept as opaque handles.
    uintptr_t window = 0;
    uintptr_t font = 0;
    int32_t bold = 0;
    int32_t lastX = 0, lastY = 0;
    int32_t offsetX = 0, offsetY = 0; // added to every later point
    int32_t direction = 0;
    int32_t moved = 0;
    int32_t keyHeld = 0; // a pendant key was down at touch-down
};

// The program-wide current record.
TouchGesture& CurrentTouchGesture();
void ResetTouchGesture(TouchGesture& gesture);
inline bool IsTouchGestureActive(const TouchGesture& g) { return g.slot != TOUCH_NO_SLOT && g.kind != 0; }

// The direction decision for a point: 0 a drag locked in a direction that scrolls, 1 a flick in a
// direction that cannot scroll (reported in `out`, the record stays undecided), 2 not yet a move.
int DetectTouchDirection(TouchGesture& gesture, int32_t x, int32_t y, int32_t& out);
// A move of the gesture's slot: the decision for point + offset, which becomes the last point; 2 for
// another slot.
int OnTouchMove(TouchGesture& gesture, uint8_t slot, int32_t x, int32_t y);
// 0, or -1 for another slot: the last point becomes point + offset.
int UpdateTouchPoint(TouchGesture& gesture, uint8_t slot, int32_t x, int32_t y);

// The pixel offset of the finger from its start, down point - (point + offset); a locked direction
// zeroes the other axis while it wanders no more than the threshold, and is released beyond it.
struct TouchDelta {
    int32_t dx = 0, dy = 0;
    bool operator==(const TouchDelta&) const = default;
};
TouchDelta TouchScrollDelta(TouchGesture& gesture, int32_t x, int32_t y);

// The character grid a gesture is measured on (the window's font): a cell width or pitch of 0 measures
// nothing, so no cell and no scroll come of it.
struct TouchGrid {
    int32_t cellWidth = 0;
    int32_t pitch = 0;
    int32_t spacing = 0;
};
// The grid's column and row of a point; clamped ones are not below 0.
int32_t TouchColumnAt(const TouchGrid& grid, int32_t x, bool clamp);
int32_t TouchRowAt(const TouchGrid& grid, int32_t y, bool clamp);

// The scroll a release at (x, y) asks for, in whole columns and lines; `send` is false when the gesture
// holds no window or both deltas are 0.
struct TouchScroll {
    bool send = false;
    int16_t columns = 0;
    int16_t lines = 0;
    bool operator==(const TouchScroll&) const = default;
};
TouchScroll TouchScrollCells(const TouchGesture& gesture, const TouchGrid& grid, int32_t x, int32_t y);

// Visible columns of a region width on a grid (0 when the cell width is 0).
int32_t TouchVisibleColumns(int32_t regionWidth, const TouchGrid& grid);
