/*
 * Computes where a menu bar and its drop-downs place their entries, how many of them show at once,
 * and where keys or scrolling lead. No state is kept: LayoutBar and LayoutDropDown return structs
 * that the placing functions take back, so they must run first and their valid flag be checked.
 * Bar entries and the bar's first shown entry count from 1, while drop-down items, slots and first
 * index count from 0, with -1 there for a drop-down that does not page.
 */
#include "ui/menus/portable/PullDownRules.h"
#include "ui/base/portable/PendantKeyCodes.h"

#include <algorithm>

namespace {

int32_t Divide(int32_t a, int32_t b) { return b > 0 ? a / b : 0; }

// The editor's drop-down starts this far left of its bar entry, so that its strip covers the entry's frame.
constexpr int32_t kEditorDropDownShift = 3;

} // namespace

BarLayout LayoutBar(const BarSettings& s, int32_t n, int32_t textWidth, int32_t scrollWidth) {
    BarLayout out;
    out.top = s.fromBottom ? s.screenHeight - s.height - s.offset : s.offset;
    out.buttonHeight = s.height - 2 * s.vMargin;
    out.buttonWidth = (s.width - s.gap) / 4 - s.gap;
    if (n < 1) return out;
    // Shares the width evenly, then pages if the caption does not fit strictly inside: 640 wide,
    // margins and gaps 5, and 8 entries give 595 / 8 = 74, too small for text 80. Buttons become
    // 90 wide, and with 30-wide scroll buttons 565 / 95 = 5 fit.
    int32_t w = (s.width - 2 * s.hMargin - (n - 1) * s.gap) / n;
    if (w < 1) return out;
    if (textWidth + 2 * s.hMargin < w) {
        out.buttonWidth = w;
        out.fit = s.width / w;
    } else {
        out.paging = true;
        out.buttonWidth = textWidth + 2 * s.hMargin;
        out.fit = Divide(s.width - 3 * s.gap - 2 * scrollWidth, out.buttonWidth + s.gap);
        if (out.fit < 1) return out;
    }
    out.valid = true;
    return out;
}

BarSizing SizeEditorBar(int32_t width, int32_t n, int32_t gap) {
    BarSizing out;
    if (n < 1) return out;
    out.entryWidth = (width - (n + 1) * gap) / n;
    // Splits what the rounding leaves over between both ends: 640 wide, 7 entries and gap 4 give
    // width 86 and margin (640 - 602 - 24) / 2 = 7.
    out.leftMargin = (width - n * out.entryWidth - (n - 1) * gap) / 2;
    return out;
}

int32_t BarButtonX(const BarSettings& s, const BarLayout& layout, int32_t slot) {
    return s.hMargin + slot * (layout.buttonWidth + s.gap);
}

BarKeyMove MoveOnBar(uint32_t key, int32_t current, int32_t n, int32_t first, int32_t fit) {
    BarKeyMove out;
    out.first = first;
    if (current < 1 || current > n) return out;
    int32_t step = key == kKeyLeft ? -1 : key == kKeyRight ? 1 : 0;
    if (step == 0) return out;
    // Turned to 0-based for the wrap and back: Left from 1 of 8 gives (0 - 1 + 8) % 8 + 1 = 8.
    // With fit 5, first then becomes 4.
    out.target = (current - 1 + step + n) % n + 1;
    if (fit >= 1 && fit < n) {
        if (out.target < first) out.first = out.target;
        if (out.target >= first + fit) out.first = out.target - fit + 1;
    }
    return out;
}

int32_t BarScrollButtonX(const BarSettings& s, int32_t scrollWidth, bool forward) {
    int32_t x = s.width - s.hMargin - scrollWidth;
    return forward ? x : x - s.gap - scrollWidth;
}

int32_t ScrollBar(int32_t first, int32_t step, int32_t n, int32_t fit) {
    // std::clamp needs its low bound no higher than its high one, so last is at least 1 even if
    // all entries fit.
    int32_t last = std::max(1, n - fit + 1);
    return std::clamp(first + step, 1, last);
}

int32_t DropDownHeightLimit(int32_t screenHeight, int32_t barButtonWidth, int32_t rowGap,
                            int32_t stripHeight) {
    return screenHeight - barButtonWidth - rowGap - stripHeight;
}

int32_t DropDownWidth(const DropDownSettings& s, int32_t k) {
    return s.itemWidth * k + 2 * s.leftMargin + (k - 1) * s.columnGap;
}

DropDownLayout LayoutDropDown(const DropDownSettings& s, int32_t n, int32_t anchorX, int32_t anchorY) {
    DropDownLayout out;
    if (n < 1) return out;
    int32_t rows = Divide(s.heightLimit - s.topMargin, s.itemHeight + s.rowGap);
    if (rows < 1) return out;
    int32_t columns = (n - 1) / rows + 1;
    int32_t shown = columns;
    // The editor's drop-downs count the screen's width only, not the room right of the anchor.
    int32_t room = s.editorPlacement ? 0 : anchorX;
    if (room + DropDownWidth(s, columns) > s.screenWidth) {
        // At least one column: opening moves a drop-down too wide for the anchor flush to the right.
        shown = 1;
        for (int32_t k = 2; k <= columns && room + DropDownWidth(s, k) <= s.screenWidth; ++k) shown = k;
    }
    out.rows = rows;
    out.columns = columns;
    out.shown = shown;
    out.width = DropDownWidth(s, shown);
    int32_t bodyRows = columns == 1 ? n : rows;
    // Counted with the full rows; paging below hands the last of them to the page buttons, so the
    // height still covers them.
    out.height = s.stripHeight + 2 * s.topMargin + bodyRows * s.itemHeight + (bodyRows - 1) * s.rowGap;
    out.x = s.editorPlacement ? anchorX - kEditorDropDownShift : anchorX;
    out.y = s.fromBottom ? anchorY - out.height : anchorY;
    if (shown < columns) {
        if (rows - 1 < 1) return DropDownLayout{};
        out.paging = true;
        out.rows = rows - 1;
        out.slots = shown * out.rows;
    }
    out.valid = true;
    return out;
}

DropDownPoint DropDownItemPlace(const DropDownSettings& s, const DropDownLayout& layout, int32_t slot) {
    int32_t column = layout.rows > 0 ? slot / layout.rows : 0;
    int32_t row = layout.rows > 0 ? slot % layout.rows : 0;
    // The height counts the strip either way; when opening upwards from a bottom bar the items
    // start at the top edge and the strip's space lies below them.
    int32_t top = (s.fromBottom ? 0 : s.stripHeight) + s.topMargin;
    return {s.leftMargin + (s.itemWidth + s.columnGap) * column, top + (s.itemHeight + s.rowGap) * row};
}

DropDownPoint DropDownPageUpPlace(const DropDownSettings& s, const DropDownLayout& layout) {
    int32_t top = (s.fromBottom ? 0 : s.stripHeight) + s.topMargin;
    return {s.leftMargin, top + (s.itemHeight + s.rowGap) * layout.rows};
}

DropDownPoint DropDownPageDownPlace(const DropDownSettings& s, const DropDownLayout& layout) {
    DropDownPoint p = DropDownPageUpPlace(s, layout);
    p.x = s.leftMargin + (s.itemWidth + s.columnGap) * (layout.shown - 1) + s.itemWidth - s.itemHeight;
    return p;
}

int32_t DropDownOpenX(const DropDownSettings& s, const DropDownLayout& layout, int32_t anchorX) {
    if (s.editorPlacement) return layout.x;
    // A drop-down that would cross the right edge is moved back: anchor 500 and width 200 on a 640
    // screen give 440.
    if (anchorX + layout.width <= s.screenWidth) return anchorX - s.leftMargin;
    return s.screenWidth - layout.width;
}

// Up and Down wrap, while Left from the first column, and Right where the list ends, set leave
// instead of a target.
DropDownKeyMove MoveInDropDown(uint32_t key, int32_t current, int32_t n, int32_t rows, int32_t first,
                               int32_t slots) {
    DropDownKeyMove out;
    out.first = first;
    if (n < 1 || rows < 1 || current < 0 || current >= n) return out;
    bool paged = first != -1;
    switch (key) {
    case kKeyUp:
    case kKeyDown: {
        int32_t target = key == kKeyUp ? (current - 1 + n) % n : (current + 1) % n;
        if (paged && (target < first || target > first + slots - 1)) {
            if (target == 0)
                out.first = 0;
            else if (target == n - 1)
                out.first = (n + rows - 1) / rows * rows - slots;
            else
                out.first = first + (key == kKeyUp ? -rows : rows);
        }
        out.target = target;
        return out;
    }
    case kKeyLeft: {
        if (n < rows || current < rows) {
            out.leave = true;
            return out;
        }
        out.target = current - rows;
        if (paged && out.target < first) out.first = first - rows;
        return out;
    }
    case kKeyRight: {
        if (n < rows) {
            out.leave = true;
            return out;
        }
        int32_t target = current + rows;
        if (!paged) {
            if (target < n)
                out.target = target;
            else
                out.leave = true;
            return out;
        }
        // Scrolls by one column while items remain beyond the page: with 10 items, 3 rows, 6 slots
        // and first 3, item 8 would reach 11, so first becomes 6 and the target is cut to the last
        // item, 9.
        if (target >= first + slots) {
            if (first + slots >= n) {
                out.leave = true;
                return out;
            }
            out.first = first + rows;
        }
        out.target = std::min(target, n - 1);
        return out;
    }
    default:
        return out;
    }
}

std::u16string CutBarText(const std::u16string& text, int32_t width, ITextMeasurer& measurer) {
    if (measurer.Measure(text).cx < width) return text;
    // Starts with the whole text plus dots and drops one character a pass; at k = 0 the dots are
    // returned whatever their width.
    for (size_t k = text.size() + 1; k-- > 0;) {
        std::u16string cut = text.substr(0, k) + u"...";
        if (measurer.Measure(cut).cx < width || k == 0) return cut;
    }
    return u"...";
}
