// The window-free rules of drawing a controller-drawn pane: which stored lines a drawing walks and in
// which rows, whether the main pane shows its own picture or the shared kind buffer at the scroll
// offset, and the scroll range a drag may move that buffer's origin through.
#pragma once
#include "VpxMain/pane/portable/WinAreaRecords.h"

#include <cstdint>
#include <vector>

// A plane's line count of the draw command, at most its kind's limit (3, 60, 4, 4): a count of 255
// would make a title 255 pitches high.
uint8_t ClampPlaneLines(uint8_t kind, uint8_t count);

// A line lies in start..end; a wrapped range (start >= end) admits every line but those strictly
// between end and start, so a range whose start equals its end admits every line.
bool LineInRange(uint8_t line, uint8_t start, uint8_t end);

// Whether a walked line is drawn: every kind but the main pane draws every line; the main pane in
// window drawing (mode 0) without bit 7 of update byte 8 draws only lines of a non-empty ring.
bool IsLineDrawn(uint8_t kind, int mode, uint8_t line, uint8_t ringStart, uint8_t ringEnd, uint32_t ringCount,
                 uint8_t updateByte8);

// The plane group of the draw command: first column, first line (a ring index), line count.
struct PaneRegion {
    uint8_t firstColumn = 0;
    uint8_t firstLine = 0;
    uint8_t lineCount = 0;
};
struct DrawnRow {
    int32_t row;
    uint8_t line;
    bool operator==(const DrawnRow&) const = default;
};
struct LineWalk {
    int32_t columnShift = 0;
    int32_t lineShift = 0;
    std::vector<DrawnRow> rows;
};
// The rows a drawing of a kind visits: mode 0 walks the region's lines from its first column, any other
// mode the whole ring with absolute columns; lines wrap at the kind's limit.
LineWalk WalkPaneLines(uint8_t kind, int mode, const PaneRegion& region, const WinAreaBuffControl& control,
                       uint8_t updateByte8);

// The frame's kind bits that decide what the main pane's paint copies.
struct PaneScrollBits {
    uint8_t scrollChanged = 0;
    uint8_t newData = 0;
    uint8_t scrollHeld = 0;
};
struct ScrolledView {
    int use = 0;             // 1: the shared kind buffer at the scroll offset, 0: the pane's own picture
    bool resetTouch = false; // new data replaced the picture under a drag: the gesture ends
};
// Consumes the kind's bits as the paint reads them. Only the main pane (kind 2) can answer 1.
ScrolledView DecideScrolledView(uint8_t kind, uint8_t touchMode, PaneScrollBits& bits, uint8_t windowFlags);

// Where the main pane's view lies in the shared kind-2 buffer that holds the whole ring, and the range
// its origin may move through under a finger.
struct ScrollGrid {
    int32_t cellWidth = 0;
    int32_t pitch = 0;
    int32_t spacing = 0;
    int32_t marginX = 0;
    int32_t marginY = 0;
};
struct ScrollPlan {
    bool valid = false; // false for a grid of no width or pitch: nothing scrolls
    int32_t originX = 0, originY = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScrollPlan&) const = default;
};
ScrollPlan PlanPaneScroll(const ScrollGrid& grid, const WinAreaBuffControl& control, int32_t bufferWidth,
                          int32_t longestText);
