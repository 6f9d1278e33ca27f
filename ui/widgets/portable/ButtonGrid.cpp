/*
 * Does the arithmetic of a button panel on plain numbers and lists, without touching a window.
 * RowsPerPage supplies the page size, PageRangeOf turns it and a page number into display indexes,
 * and the two page queries search that range. HitTest works on its own list of boxes, independent
 * of pages.
 */
#include "ui/widgets/portable/ButtonGrid.h"

#include <algorithm>

GridPoint PlaceInGrid(const GridMetrics& g, int32_t column, int32_t row) {
    return {column * (g.buttonWidth + g.horizontalGap) + g.leftMargin,
            row * (g.buttonHeight + g.verticalGap) + g.topMargin};
}

int32_t RowsPerPage(int32_t areaHeight, int32_t topOffset, int32_t buttonHeight, int32_t verticalGap) {
    int64_t pitch = static_cast<int64_t>(buttonHeight) + verticalGap;
    if (pitch <= 0) return 0;
    // An area of 400 with offset 20 and a pitch of 60 + 4 holds 380 / 64 = 5 rows; a partly
    // visible row does not count.
    int64_t rows = (static_cast<int64_t>(areaHeight) - topOffset) / pitch;
    return rows > 0 ? static_cast<int32_t>(std::min<int64_t>(rows, INT32_MAX)) : 0;
}

PageRange PageRangeOf(int32_t rowsPerPage, int32_t page, int32_t displayedCount) {
    int64_t start = static_cast<int64_t>(rowsPerPage) * page;
    int64_t end = std::min<int64_t>(start + rowsPerPage, displayedCount);
    if (start < 0 || displayedCount <= 0) return {};
    // With 7 buttons and 3 rows, page 1 is [3, 6) and page 2 is [6, 7). Page 3 would start at 9
    // and falls back to [6, 7), so the last button remains reachable.
    if (start >= displayedCount) start = displayedCount - 1;
    return {static_cast<int32_t>(start), static_cast<int32_t>(std::max(end, start))};
}

int32_t SelectedOnPage(const std::vector<ButtonLook>& displayed, int32_t rowsPerPage, int32_t page,
                       bool* markFirst) {
    if (markFirst) *markFirst = false;
    int32_t count = static_cast<int32_t>(displayed.size());
    if (count == 0) return -1;
    PageRange range = PageRangeOf(rowsPerPage, page, count);
    if (range.first < 0) return -1;
    for (int32_t i = range.first; i < range.end; ++i)
        if (displayed[static_cast<size_t>(i)].hasWindow && displayed[static_cast<size_t>(i)].selected)
            return i;
    if (markFirst) *markFirst = true;
    return range.first;
}

int32_t PressedOnPage(const std::vector<ButtonLook>& displayed, int32_t rowsPerPage, int32_t page) {
    int32_t count = static_cast<int32_t>(displayed.size());
    if (count == 0) return -1;
    PageRange range = PageRangeOf(rowsPerPage, page, count);
    // An invalid range is {-1, -1}, for which the loop does not run.
    for (int32_t i = std::max(range.first, 0); i < range.end; ++i)
        if (displayed[static_cast<size_t>(i)].hasWindow && displayed[static_cast<size_t>(i)].pressed)
            return i;
    return -1;
}

int32_t HitTest(const std::vector<HitBox>& buttons, int32_t first, int32_t x, int32_t y) {
    int64_t px = x, py = y;
    for (size_t i = static_cast<size_t>(std::max(first, 0)); i < buttons.size(); ++i) {
        const HitBox& b = buttons[i];
        if (!b.present || !b.used) continue;
        // Because both edges count, a box at x 10 of width 50 holds 10 to 60. Where two boxes
        // share an edge, the lower index wins.
        if (b.x <= px && px <= static_cast<int64_t>(b.x) + b.width && b.y <= py &&
            py <= static_cast<int64_t>(b.y) + b.height)
            return static_cast<int32_t>(i);
    }
    return -1;
}
