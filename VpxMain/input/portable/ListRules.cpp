/*
 * Computes the size, position, text lines and paging of a pop-up list without touching a window.
 * SizeList gives a dialog rectangle around the list, whose width and height PlaceList and
 * PlaceTagList keep while choosing a position inside the owner. SplitListText supplies the lines
 * and the longest length, and PageList moves the selection by a page.
 */
#include "VpxMain/input/portable/ListRules.h"

#include <algorithm>

ListSize SizeList(int32_t maxLength, int32_t count, int32_t cellWidth, int32_t cellHeight,
                  const std::optional<ListRect>& anchor, const std::optional<ListRect>& available) {
    ListSize size;
    int32_t width = std::max(maxLength, 0) * cellWidth + 4;
    if (anchor) width = std::max(width, anchor->Width());
    int32_t height = std::max(count, 0) * cellHeight + 4;
    // The 10 is the dialog's margin of five above and below. With ten rows of 16 the height is
    // 164; an available height of 100 leaves (100 - 14) / 16 = 5 rows and a height of 84. One row
    // is kept even when none fits.
    if (available && cellHeight > 0 && available->Height() < height + 10) {
        // Whole rows only, so that no row shows cut off at the bottom.
        int32_t rows = std::max((available->Height() - 10 - 4) / cellHeight, 1);
        height = rows * cellHeight + 4;
    }
    size.list = {4, 4, 4 + width, 4 + height};
    size.dialog = {size.list.left - 5, size.list.top - 5, size.list.right + 5, size.list.bottom + 5};
    size.visibleRows = cellHeight > 0 ? height / cellHeight : 0;
    return size;
}

namespace {

ListRect MovedTo(const ListRect& r, int32_t left, int32_t top) {
    return {left, top, left + r.Width(), top + r.Height()};
}

} // namespace

ListRect PlaceList(int32_t mode, const ListRect& dialog, int32_t ownerWidth, int32_t ownerHeight,
                   const std::optional<ListRect>& anchor) {
    ListRect r = dialog;
    switch (mode) {
    case LIST_BOTTOM_HALF:
        r = MovedTo(r, ownerWidth / 2, ownerHeight - r.Height());
        break;
    case LIST_TOP_RIGHT:
        r = MovedTo(r, ownerWidth - r.Width(), 0);
        break;
    case LIST_JOB_STACK:
        // Returns at once, so the bottom-edge correction below does not apply to this mode.
        return MovedTo(r, ownerWidth - 4 - r.Width(), (ownerHeight - r.Height()) / 2);
    case LIST_AT_ANCHOR:
        if (!anchor) return r;
        // Undoes the dialog's five-pixel margin, so the list itself lands on the anchor's corner.
        r = MovedTo(r, anchor->left - 5, anchor->top - 5);
        break;
    default:
        return r;
    }
    // An anchored list that would run off the bottom opens upwards instead, its last edge level
    // with the anchor's. If that passes the top, it is set against the owner's bottom; a dialog
    // taller than the owner then keeps a negative top.
    if (r.bottom > ownerHeight) {
        int32_t bottom = (anchor && mode == LIST_AT_ANCHOR ? anchor->bottom : r.top) + 5;
        r = MovedTo(r, r.left, bottom - r.Height());
        if (r.top < 0) r = MovedTo(r, r.left, ownerHeight - r.Height());
    }
    return r;
}

std::optional<ListRect> PlaceTagList(const ListRect& dialog, const ListRect& menu, int32_t ownerHeight) {
    if (menu.left < 0 || menu.top < 0) return std::nullopt;
    int32_t width = dialog.Width(), height = dialog.Height();
    int32_t top = menu.top;
    if (top + height > ownerHeight) {
        top = menu.bottom - height;
        if (top < 0) top = ownerHeight - height;
    }
    // The left side of the menu is preferred: a menu at 100 and a width of 120 give -20, so the
    // list goes to the right.
    int32_t left = menu.left - width;
    if (left < 0) left = menu.right;
    return ListRect{left, top, left + width, top + height};
}

ListText SplitListText(std::string_view text, uint32_t count) {
    ListText result;
    if (size_t end = text.find('\0'); end != std::string_view::npos) text = text.substr(0, end);
    size_t at = 0;
    while (at < text.size() && result.lines.size() < count) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        // Blank lines are skipped without using up the count, which also makes a CR LF pair act as
        // one break. Longer lines are cut at 40 characters.
        if (end > at) {
            std::string_view line = text.substr(at, std::min<size_t>(end - at, 40));
            result.lines.push_back(line);
            result.maxLength = std::max(result.maxLength, static_cast<int32_t>(line.size()));
        }
        at = end + 1;
    }
    return result;
}

ListPage PageList(bool forward, int32_t selected, int32_t top, int32_t visible, int32_t count) {
    ListPage page{selected, top};
    if (visible <= 0 || count <= 0) return page;
    // The first step goes to the last visible row, the next one scrolls. With 12 rows, 5 visible
    // and the top at 0, selection 2 goes to 4, then 9 (top 5), then 11 (top 7), and stays there.
    if (forward) {
        int32_t candidate = std::min(top + visible - 1, count - 1);
        if (candidate == selected) {
            candidate = std::min(selected + visible, count - 1);
            page.top = std::max(candidate - visible + 1, 0);
        }
        page.selected = candidate;
    } else {
        // Going back mirrors this: to the top visible row first, then up a page, stopping at row
        // 0.
        if (top == selected) page.top = std::max(top - visible, 0);
        page.selected = page.top;
    }
    return page;
}
