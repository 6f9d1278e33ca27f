/*
 * Works out which stored lines a pane paints and how far its picture may scroll. WalkPaneLines
 * takes the ring from the buffer-control record, wraps indices at the kind's limit and asks
 * IsLineDrawn about each candidate. DecideScrolledView picks the picture and uses up the caller's
 * bits, so a second call can answer differently. PlanPaneScroll turns the same kind of record into
 * pixel limits.
 */
#include "VpxMain/pane/portable/PaneDrawRules.h"

#include "VpxMain/pane/portable/CMultiDataMng.h"

#include <algorithm>

namespace {

// Reduces a line by the limit once when it reaches it, as the controller's byte arithmetic does.
uint8_t Wrap(uint32_t line, uint32_t limit) {
    // One subtraction brings 65 to 5 at limit 60, but leaves 130 at 70.
    if (line >= limit) line -= limit;
    return static_cast<uint8_t>(line);
}

int32_t RowToY(const ScrollGrid& g, int32_t row) { return row * g.pitch + g.spacing; }

} // namespace

uint8_t ClampPlaneLines(uint8_t kind, uint8_t count) {
    int limit = CMultiDataMng::LineLimit(kind);
    return static_cast<uint8_t>(std::min<int>(count, std::max(limit, 0)));
}

bool LineInRange(uint8_t line, uint8_t start, uint8_t end) {
    if (start < end) return start <= line && line <= end;
    return !(end < line && line < start);
}

bool IsLineDrawn(uint8_t kind, int mode, uint8_t line, uint8_t ringStart, uint8_t ringEnd, uint32_t ringCount,
                 uint8_t updateByte8) {
    if (kind != WINAREA_KIND_MAIN || mode != 0 || (updateByte8 & 0x80)) return true;
    return ringCount != 0 && LineInRange(line, ringStart, ringEnd);
}

LineWalk WalkPaneLines(uint8_t kind, int mode, const PaneRegion& region, const WinAreaBuffControl& control,
                       uint8_t updateByte8) {
    LineWalk walk;
    const int limit = CMultiDataMng::LineLimit(kind);
    if (limit <= 0) return walk;
    const uint8_t ringStart = static_cast<uint8_t>(control.ringStart);
    // Start 50 and count 20 give 69, wrapped to 9 at limit 60. An empty ring from 10 ends at 9
    // just as a full one does, so IsLineDrawn has to test ringCount too.
    const uint8_t ringEnd =
        Wrap(static_cast<uint8_t>(ringStart + static_cast<uint8_t>(control.ringCount) - 1),
             static_cast<uint32_t>(limit));
    uint32_t first, count;
    if (mode == 0) {
        first = region.firstLine;
        count = ClampPlaneLines(kind, region.lineCount);
        walk.columnShift = region.firstColumn;
        walk.lineShift = region.firstLine;
    } else {
        first = ringStart;
        // A longer ring only visits the same lines again.
        count = std::min<uint32_t>(control.ringCount, static_cast<uint32_t>(limit));
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t line = Wrap(first + i, static_cast<uint32_t>(limit));
        // The row is the loop index, so a line left out keeps its row empty and later lines stay
        // in place.
        if (IsLineDrawn(kind, mode, line, ringStart, ringEnd, control.ringCount, updateByte8))
            walk.rows.push_back({static_cast<int32_t>(i), line});
    }
    return walk;
}

ScrolledView DecideScrolledView(uint8_t kind, uint8_t touchMode, PaneScrollBits& bits, uint8_t windowFlags) {
    ScrolledView view;
    if (kind != WINAREA_KIND_MAIN) return view;
    const uint8_t bit = kind;
    // The order of the tests is the priority: new data under flag 0x01 beats even touchMode 1,
    // which in turn beats new data without that flag.
    if ((bits.newData & bit) && (windowFlags & 0x01)) {
        view.resetTouch = true;
    } else if (touchMode == 1) {
        view.use = 1;
    } else if ((bits.scrollHeld & bit) && !(windowFlags & 0x04)) {
        view.use = 1;
    } else if (bits.newData & bit) {
        view.use = 0;
    } else if (bits.scrollChanged & bit) {
        view.use = 1;
    }
    bits.scrollChanged &= static_cast<uint8_t>(~bit);
    bits.newData &= static_cast<uint8_t>(~bit);
    // scrollHeld outlives the paint unless flag 0x01 or 0x04 is set.
    if (windowFlags & 0x05) bits.scrollHeld &= static_cast<uint8_t>(~bit);
    return view;
}

ScrollPlan PlanPaneScroll(const ScrollGrid& g, const WinAreaBuffControl& c, int32_t bufferWidth,
                          int32_t longestText) {
    ScrollPlan plan;
    if (g.cellWidth <= 0 || g.pitch <= 0) return plan;
    const int32_t viewColumn = c.viewColumn, viewLine = c.viewLine, viewLines = c.viewLines;
    const int32_t ringStart = static_cast<uint8_t>(c.ringStart);
    const int32_t ringCount = static_cast<int32_t>(std::min<uint32_t>(c.ringCount, 60));
    const int32_t ringPosition = viewLine >= ringStart ? viewLine - ringStart : viewLine + 60 - ringStart;
    plan.originX = viewColumn * g.cellWidth + g.marginX;
    plan.originY = RowToY(g, ringPosition) + g.marginY - g.spacing;
    const int32_t v = bufferWidth / g.cellWidth;
    const int32_t leftColumn = std::max(0, viewColumn - v);
    const int32_t w = static_cast<int32_t>(std::min<uint32_t>(c.width, 200));
    int32_t rightColumn;
    // With viewColumn 10 and v 40, a width of 100 allows a full view further, to column 50, while
    // 80 stops at 40, where the view's right edge meets the width.
    if (w == 200 && longestText < viewColumn + v)
        rightColumn = viewColumn + 8;
    else if (w < viewColumn + v)
        rightColumn = viewColumn;
    else if (viewColumn + 2 * v < w)
        rightColumn = viewColumn + v;
    else
        rightColumn = viewColumn + (w - (viewColumn + v));
    int32_t yEnd = g.marginY, yView = g.marginY;
    if (viewLines < ringCount) {
        yEnd = RowToY(g, ringCount - viewLines) + g.marginY - g.spacing;
        yView = RowToY(g, viewLines) + g.marginY - g.spacing;
    }
    plan.left = leftColumn * g.cellWidth + g.marginX;
    plan.top = std::max(0, plan.originY - yView);
    plan.right = rightColumn * g.cellWidth + g.marginX;
    // With pitch 20, no margins, 10 view lines and 25 ring lines, yEnd is 300 and yView 200, so an
    // origin of 240 may move between 40 and 300.
    plan.bottom = std::min(plan.originY + yView, yEnd);
    plan.valid = true;
    return plan;
}
