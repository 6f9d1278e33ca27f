/*
 * Turns sizes and item counts into grid positions, and arrow keys into item indices, for a panel
 * and its sub-menus, with no state kept between calls. Items run down each column and on into the
 * next, so a sideways step is one column's worth of rows. A sub-menu is laid out first, since its
 * rows and visible columns place its items and scroll buttons.
 */
#include "ui/menus/portable/InstMenuRules.h"

#include <algorithm>

namespace {

constexpr uint32_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

// C++ remainders take the dividend's sign, so n is added to bring a step below 0 round: Mod(-1, 5)
// is 4.
int32_t Mod(int32_t a, int32_t n) { return ((a % n) + n) % n; }

} // namespace

int32_t InstMenuRows(int32_t menuHeight, int32_t rowGap, int32_t buttonHeight, int32_t displayed) {
    if (buttonHeight + rowGap <= 0) return 0;
    int32_t rows = (menuHeight - rowGap) / (buttonHeight + rowGap);
    return std::max(0, std::min(rows, displayed));
}

int32_t InstMenuColumns(int32_t displayed, int32_t rows) {
    return rows < 1 || displayed < 1 ? 0 : (displayed - 1) / rows + 1;
}

int32_t InstMenuWidth(int32_t buttonWidth, int32_t columns, int32_t leftMargin, int32_t columnGap) {
    if (columns < 1) return 0;
    return buttonWidth * columns + 2 * leftMargin + (columns - 1) * columnGap;
}

// Sideways wraps shift by one row, so repeated presses reach every item. With n = 7 and 3 rows,
// item 6 stands alone in the last column: Left takes 0 to 5, 1 to 6 and 2 to 4, and Right undoes
// each.
int32_t MoveOnInstMenu(uint32_t key, int32_t c, int32_t n, int32_t rows) {
    if (n < 1 || rows < 1 || c < 0 || c >= n) return -1;
    int32_t R = std::min(rows, n), r = n % R;
    switch (key) {
    case kUp:
        return Mod(c - 1, n);
    case kDown:
        return Mod(c + 1, n);
    case kLeft:
        if (c >= R) return c - R;
        if (c == 0) return n - r - 1;
        if (c > r) return Mod(c + n - 1 - r - R, n);
        return Mod(c + n - 1 - r, n);
    case kRight:
        if (c + R < n) return c + R;
        if (c == n - r - 1) return 0;
        return c % R + 1;
    default:
        return -1;
    }
}

InstSubLayout LayoutInstSubMenu(const InstSubSettings& s, int32_t n, int32_t anchorX, int32_t anchorY,
                                int32_t menuTop, int32_t menuBottom) {
    InstSubLayout l;
    if (n < 1 || s.buttonHeight + s.rowGap <= 0) return l;
    int32_t rows = (s.areaHeight - 3 * s.topOffset) / (s.buttonHeight + s.rowGap);
    if (rows < 1) return l;
    int32_t columns = (n - 1) / rows + 1;
    auto width = [&](int32_t j) {
        return s.tabWidth + 2 * s.columnOffset + j * s.buttonWidth + (j - 1) * s.columnGap;
    };
    int32_t visible = 0;
    for (int32_t j = 1; j <= columns; ++j)
        if (anchorX - width(j) >= 0) visible = j;
    l.columns = columns;
    l.visible = std::max(visible, 1);
    l.width = width(l.visible);
    // Nothing fits left of the top item: the one column starts at the parent's left edge.
    l.x = visible > 0 ? anchorX - l.width : 0;
    // Uses the row count from before paging gives one up, so the scroll buttons fit inside this
    // height.
    l.height = columns == 1 ? s.buttonHeight * n + 2 * s.topOffset + (n - 1) * s.rowGap
                            : s.buttonHeight * rows + 2 * s.topOffset + (rows - 1) * s.rowGap;
    l.y = anchorY;
    if (l.y + l.height >= menuBottom) l.y = menuBottom - l.height;
    if (l.y < 0) l.y = menuTop;
    l.paging = l.visible < columns;
    l.rows = l.paging ? rows - 1 : rows;
    // A page needs a row of items besides the scroll buttons' row.
    if (l.rows < 1) return InstSubLayout{};
    l.perPage = l.rows * l.visible;
    l.valid = true;
    return l;
}

InstSubPoint InstSubItemPlace(const InstSubSettings& s, const InstSubLayout& l, int32_t slot) {
    if (l.rows < 1) return {};
    return {s.columnOffset + slot / l.rows * (s.buttonWidth + s.columnGap),
            s.topOffset + slot % l.rows * (s.buttonHeight + s.rowGap)};
}

InstSubPoint InstSubPreviousPlace(const InstSubSettings& s, const InstSubLayout& l) {
    return {s.columnOffset, (s.buttonHeight + s.rowGap) * l.rows + s.topOffset};
}

InstSubPoint InstSubNextPlace(const InstSubSettings& s, const InstSubLayout& l) {
    return {(s.buttonWidth + s.columnGap) * (l.visible - 1) + s.columnOffset + s.buttonWidth - s.buttonHeight,
            (s.buttonHeight + s.rowGap) * l.rows + s.topOffset};
}

// F below 0 means no paging, and m.page then stays -1. Page starts move by whole columns. The
// examples below take n = 10, R = 3 and V = 2, so r = 1 and P = 6.
InstSubMove MoveInInstSubMenu(uint32_t key, int32_t c, int32_t n, int32_t R, int32_t F, int32_t V) {
    InstSubMove m;
    if (n < 2 || R < 1 || V < 1 || c < 0 || c >= n) return m;
    int32_t r = n % R, P = R * V;
    bool paging = F >= 0;
    switch (key) {
    case kUp:
    case kDown: {
        int32_t d = key == kDown ? 1 : -1;
        m.target = Mod(c + d, n);
        if (!paging || (m.target >= F && m.target <= F + P - 1)) return m;
        // Wrapping shows the first or last page, the latter being n rounded up to whole columns
        // less P: 12 - 6 = 6.
        if (m.target == 0)
            m.page = 0;
        else if (m.target == n - 1)
            m.page = (r == 0 ? n : n + R - r) - P;
        else
            m.page = F + d * R;
        return m;
    }
    case kLeft:
        if (n < R) {
            m.target = Mod(c - 1, n);
            return m;
        }
        if (!paging) {
            m.target = MoveOnInstMenu(kLeft, c, n, R);
            return m;
        }
        if (c - R >= F) {
            m.target = c - R;
        } else if (c >= R) {
            m.target = c - R;
            m.page = F - R;
        } else {
            // Wraps one row up into the last column, or to the last item if that row is empty: 1
            // and 2 both go to 9. The page becomes 6.
            if (r == 0)
                m.target = c == 0 ? n - 1 : c + n - R - 1;
            else
                m.target = (c == 0 || c > r) ? n - 1 : Mod(c + n - 1 - r, n);
            m.page = r > 0 ? n - r - (V - 1) * R : n - V * R;
        }
        return m;
    case kRight: {
        if (n < R) {
            m.target = Mod(c + 1, n);
            return m;
        }
        bool wraps = false;
        if (c + R < n) {
            m.target = c + R;
        } else if (c == n - r - 1) {
            m.target = 0;
            wraps = true;
        } else {
            m.target = c % R + 1;
            wraps = true;
        }
        if (!paging) return m;
        if (c + R < n) {
            if (c + R >= F + P && F + P < n && P < n) m.page = F + R;
        } else if (c < n - r && r > 0) {
            // A last full column without a right neighbour leads to the last item, replacing the
            // wrap chosen above: 7 goes to 9, and F = 3 moves to 6.
            m.target = n - 1;
            if (F + P < n) m.page = F + R;
        } else if (wraps) {
            m.page = 0;
        }
        return m;
    }
    default:
        return m;
    }
}

int32_t InstSubPageOf(int32_t current, int32_t n, int32_t rows, int32_t V) {
    if (rows < 1 || n < 1) return 0;
    int32_t first = std::max(current, 0) / rows * rows;
    // Stops the page where the last V columns fill it: item 9 of 10, in rows of 3 with V = 2,
    // gives first 9 but last 6, so 6.
    int32_t last = ((n + rows - 1) / rows - V) * rows;
    return std::max(0, std::min(first, last));
}

FittedCaption FitInstCaption(std::u16string_view caption, int32_t available, IWrapMeasurer& measurer) {
    FittedCaption out;
    TextExtent whole = measurer.Measure(caption);
    if (whole.cx <= available) {
        out.text = caption;
        return out;
    }
    out.oneLine = false;
    std::u16string text(caption);
    int32_t limit = 2 * whole.cy;
    if (measurer.WrappedHeight(text, available) > limit) {
        // Drops one more character per pass; at k = 0 the dots alone are kept, fitting or not.
        for (size_t k = caption.size(); k-- > 0;) {
            text = std::u16string(caption.substr(0, k)) + u"...";
            if (measurer.WrappedHeight(text, available) <= limit) break;
        }
    }
    std::u16string split;
    int32_t first = 0, step = 0;
    bool broken = false;
    for (size_t i = 0; i < text.size(); ++i) {
        split.push_back(text[i]);
        if (broken) continue;
        int32_t w = measurer.Measure(split).cx;
        if (i == 0) first = w;
        // The second character's width is the allowance for the next one: at 10 each with 45
        // available, the line breaks after the fourth, as 40 + 10 >= 45.
        if (i == 1) step = w - first;
        if (w + step >= available) {
            split.push_back(u'\n');
            broken = true;
        }
    }
    out.text = split;
    return out;
}
