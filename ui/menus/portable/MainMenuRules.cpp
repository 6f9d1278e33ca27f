/*
 * Works out where a top column and its sub-menus put their buttons, how they page when items
 * outnumber the slots, and which item a navigation key reaches. Nothing is stored between calls:
 * the caller passes settings, counts and the current page or first index, and gets the new ones
 * back. Row counts come first, and a count below 1 ends a layout with valid still false, so that
 * flag must be read before the other fields. Sub-menu items run down the columns, and scrolling
 * goes by whole columns.
 */
#include "ui/menus/portable/MainMenuRules.h"
#include "ui/base/portable/PendantKeyCodes.h"

#include <algorithm>

namespace {

int32_t Divide(int32_t a, int32_t b) { return b > 0 ? a / b : 0; }

} // namespace

int32_t TopColumnRows(const TopColumnSettings& s) {
    int32_t rows = Divide(s.height - s.topMargin, s.buttonHeight + s.gap - 1);
    return rows >= 1 ? rows : 0;
}

int32_t LastTopPage(int32_t displayed, int32_t rows) {
    if (rows <= 0 || displayed <= 0) return 0;
    // Pages count from 0, so an exact multiple needs one off: 12 items in rows of 6 end on page 1,
    // 13 on page 2.
    return displayed / rows - (displayed % rows == 0 ? 1 : 0);
}

TopColumnPage LayoutTopColumn(const TopColumnSettings& s, int32_t n, int32_t page) {
    TopColumnPage out;
    int32_t rows = TopColumnRows(s);
    if (rows < 1) return out;
    out.topMargin = s.topMargin;
    out.buttonHeight = s.buttonHeight;
    if (n > rows) {
        out.paging = true;
        if (out.topMargin > 4) out.topMargin = 3;
        // Either the buttons shrink or a row is given up to make room for the scroll buttons. By
        // default 6 rows shrink to (394 - 58) / 6 - 1 = 55 high.
        if (s.buttonHeight > s.shrinkLimit) {
            out.buttonHeight =
                rows > 0 ? (s.height - (s.gap * rows + 2 * out.topMargin + s.scrollSide)) / rows - 1 : 0;
        } else {
            rows -= 1;
        }
    }
    if (rows < 1 || out.buttonHeight < 1) return out;
    out.rows = rows;
    if (page < 0) page = 0;
    // Needs the final row count, so it follows the paging step. Page 5 of 12 items in 6 rows
    // becomes 2, which is empty, then 1.
    if (n < page * rows) page = n / rows;
    if (page * rows >= n) page = std::max(page - 1, 0);
    out.page = page;
    out.upEnabled = page > 0;
    out.downEnabled = page < LastTopPage(n, rows);
    out.valid = true;
    return out;
}

int32_t TopButtonY(const TopColumnPage& page, int32_t gap, int32_t index) {
    if (page.rows <= 0) return page.topMargin;
    return (index % page.rows) * (page.buttonHeight + gap) + page.topMargin;
}

EditorTopColumn LayoutEditorTopColumn(const EditorTopColumnSettings& s, int32_t n) {
    EditorTopColumn out;
    int32_t rows = Divide(s.height - s.margin, s.buttonHeight + s.gap);
    if (rows < 1) return out;
    out.margin = s.margin;
    out.buttonHeight = s.buttonHeight;
    out.gap = s.gap;
    if (rows < n && rows > 1) {
        out.paging = true;
        // Taken with the margin as set, before it is capped at 4; this gap lasts only in the
        // shrinking branch.
        out.gap = (s.height - 2 * s.margin - s.buttonHeight * rows) / (rows - 1);
        if (out.margin > 4) out.margin = 4;
        if (s.shrinkBelow < s.buttonHeight) {
            if (out.gap > 3) out.gap = 3;
            out.buttonHeight = (s.height - out.gap * rows - 2 * out.margin - s.pageSide) / rows;
        } else {
            const auto spread = [&](int32_t r) {
                return (s.height - (s.pageSide + 2 * out.margin) - out.buttonHeight * r) / (r + 1);
            };
            out.gap = spread(rows);
            // Without room for gaps one row is dropped: height 400, margin 4, side 40 and six
            // 60-high buttons give -8 / 7 = -1, and five give 52 / 6 = 8.
            if (out.gap <= 0) out.gap = spread(--rows);
        }
    } else if (rows < n) {
        out.paging = true;
        if (out.margin > 4) out.margin = 4;
    }
    if (out.buttonHeight < 1) return out;
    out.rows = rows;
    out.valid = true;
    return out;
}

int32_t EditorTopPanelLeft(int32_t offset, int32_t parentWidth, int32_t panelWidth, bool fromRight) {
    return fromRight ? parentWidth - offset - panelWidth : offset;
}

// Up and Down wrap inside the page; Left and Right stop at the ends of the list and target the new
// page's first item. A page past the end yields no target.
TopKeyMove MoveOnTopColumn(uint32_t key, int32_t current, int32_t n, int32_t rows, int32_t page) {
    TopKeyMove move;
    move.page = page;
    if (n <= 0 || rows <= 0) return move;
    int32_t first = page * rows;
    int32_t last = std::min(first + rows - 1, n - 1);
    if (first > last) return move;
    if (current < first || current > last) current = first;
    switch (key) {
    case kKeyUp:
        move.target = current == first ? last : current - 1;
        break;
    case kKeyDown:
        move.target = current >= last ? first : current + 1;
        break;
    case kKeyLeft:
        if (first - rows < 0) break;
        move.page = page - 1;
        move.target = first - rows;
        move.pageTurn = true;
        break;
    case kKeyRight:
        if (first + rows >= n) break;
        move.page = page + 1;
        move.target = first + rows;
        move.pageTurn = true;
        break;
    default:
        break;
    }
    return move;
}

int32_t SubMenuRows(const SubMenuSettings& s) {
    int32_t rows = Divide(s.heightLimit - s.topMargin, s.itemHeight + s.rowGap);
    return rows >= 1 ? rows : 0;
}

int32_t SubMenuWidth(const SubMenuSettings& s, int32_t k) {
    return s.strip + 2 * s.leftMargin + k * s.itemWidth + (k - 1) * s.columnGap;
}

SubMenuLayout LayoutSubMenu(const SubMenuSettings& s, int32_t n, int32_t x, int32_t y, int32_t panelTop,
                            int32_t panelBottom) {
    SubMenuLayout out;
    int32_t rows = SubMenuRows(s);
    if (n <= 0 || rows < 1) return out;
    int32_t columns = (n - 1) / rows + 1;
    int32_t shown = 0;
    for (int32_t k = 1; k <= columns; ++k) {
        int32_t w = SubMenuWidth(s, k);
        // The first misfit ends the search. Opening right from x = 200 with the default sizes, two
        // columns reach 522 and three 677, past 640, so shown is 2.
        bool fits =
            s.rightToLeft ? w <= x || (s.editorLeftFit && w <= 2 * x - s.rightLimit) : x + w <= s.rightLimit;
        if (!fits) break;
        shown = k;
    }
    // A column wider than the screen still shows one column.
    if (shown == 0) shown = 1;
    out.width = SubMenuWidth(s, shown);
    out.x = s.rightToLeft ? x - out.width : x;
    if (columns == 1)
        out.height = n * s.itemHeight + 2 * s.topMargin + (n - 1) * s.rowGap;
    else
        out.height = std::min(rows * s.itemHeight + 2 * s.topMargin + (rows - 1) * s.rowGap, s.heightLimit);
    if (y + out.height >= panelBottom) y = panelBottom - out.height;
    if (y < 0) y = panelTop;
    out.y = y;
    out.columns = columns;
    out.shown = shown;
    // The height above already counts the row given up here, which leaves space for the scroll
    // buttons.
    if (shown < columns) {
        rows -= 1;
        out.paging = true;
        if (rows < 1) return out;
    }
    out.rows = rows;
    out.valid = true;
    return out;
}

SubMenuPoint SubMenuItemPlace(const SubMenuSettings& s, const SubMenuLayout& layout, int32_t slot) {
    if (layout.rows <= 0) return {};
    int32_t column = slot / layout.rows, row = slot % layout.rows;
    int32_t x = s.leftMargin + column * (s.itemWidth + s.columnGap) + (s.rightToLeft ? 0 : s.strip);
    return {x, s.topMargin + row * (s.itemHeight + s.rowGap)};
}

SubMenuPoint SubMenuPageUpPlace(const SubMenuSettings& s, const SubMenuLayout& layout) {
    return {s.leftMargin + (s.rightToLeft ? 0 : s.strip),
            layout.rows * (s.itemHeight + s.rowGap) + s.topMargin};
}

SubMenuPoint SubMenuPageDownPlace(const SubMenuSettings& s, const SubMenuLayout& layout) {
    int32_t x = s.leftMargin + (layout.shown - 1) * (s.itemWidth + s.columnGap) + s.itemWidth - s.itemHeight;
    return {x + (s.rightToLeft ? 0 : s.strip), layout.rows * (s.itemHeight + s.rowGap) + s.topMargin};
}

SubKeyMove MoveInSubMenu(uint32_t key, int32_t cur, int32_t n, int32_t rows, int32_t first, int32_t shown) {
    SubKeyMove move;
    move.first = first;
    if (n < 2 || rows <= 0 || cur < 0 || cur >= n) return move;
    int32_t slots = shown * rows;
    // Start of the last page: 14 items, 6 rows and 2 columns give 18 - 12 = 6.
    int32_t lastPage = (n + rows - 1) / rows * rows - slots;
    auto visible = [&](int32_t i) { return i >= move.first && i < move.first + slots; };
    int32_t d = n % rows;
    switch (key) {
    case kKeyUp:
    case kKeyDown: {
        bool up = key == kKeyUp;
        move.target = up ? (cur - 1 + n) % n : (cur + 1) % n;
        if (!visible(move.target)) {
            if (move.target == 0)
                move.first = 0;
            else if (move.target == n - 1)
                move.first = lastPage;
            else
                move.first += up ? -rows : rows;
        }
        break;
    }
    case kKeyLeft:
        if (n < rows) {
            move.target = (cur + n - 1) % n;
        } else if (cur >= rows) {
            move.target = cur - rows;
            if (move.target < move.first) move.first -= rows;
        } else {
            if (cur == 0) {
                move.target = n - 1;
            } else {
                // One row up in the last column: with 14 items in 6 rows, 1 goes to 12 and 3 would
                // reach 14, so it takes 13.
                int32_t candidate = (n - 1) / rows * rows + cur - 1;
                move.target = candidate <= n - 1 ? candidate : n - 1;
            }
            move.first = d > 0 ? n - d - (shown - 1) * rows : n - shown * rows;
        }
        break;
    case kKeyRight:
        if (n < rows) {
            move.target = (cur + 1) % n;
        } else if (cur + rows < n) {
            move.target = cur + rows;
            if (move.target >= move.first + slots && move.first + slots < n) move.first += rows;
        } else if (d > 0 && cur < n - d) {
            // The column to the right is too short for this row, so the last item stands in: 9
            // goes to 13.
            move.target = n - 1;
            if (!visible(move.target) && move.first + slots < n) move.first += rows;
        } else {
            int32_t next = cur % rows + 1;
            // From the last column Right goes one row down in the first, and 0 follows the final
            // item of a full column.
            move.target = next < n && !(d == 0 && cur == n - 1) ? next : 0;
            move.first = 0;
        }
        break;
    default:
        return move;
    }
    // Other keys return earlier with first untouched; here it is held to a valid index.
    move.first = std::clamp(move.first, 0, std::max(n - 1, 0));
    return move;
}

// Shifts the focus by one column at most, keeping its row where the list allows, so it suits a
// scroll of one column: with 6 rows and first 6, focus 2 becomes 8.
int32_t FocusAfterScroll(int32_t focus, int32_t n, int32_t rows, int32_t first, int32_t slots) {
    if (n <= 0) return 0;
    focus = std::clamp(focus, 0, n - 1);
    if (focus < first)
        focus = std::min(focus + rows, n - 1);
    else if (focus >= first + slots)
        focus -= rows;
    return focus >= 0 && focus < n ? focus : 0;
}
