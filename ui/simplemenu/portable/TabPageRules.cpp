/*
 * Works out pixel rectangles and key moves purely from its arguments, with no window or state.
 * LayoutTabPage has to run first for a page, because TabItemRect reads the grid and button height
 * from its result. MoveOnTabPage answers with a target and a tab step and leaves applying them to
 * its caller.
 */
#include "ui/simplemenu/portable/TabPageRules.h"
#include "ui/base/portable/PendantKeyCodes.h"

namespace {

constexpr int32_t kGap = 4;
constexpr int32_t kColumnStep = 4; // Left and Right move by four items whatever the rows per column

} // namespace

TabPageLayout LayoutTabPage(int32_t width, int32_t height, int32_t rows, int32_t buttonWidth) {
    TabPageLayout out;
    if (rows < 1) return out;
    TabRect r{10, 12, width - 10, height - kTabRowHeight - 10};
    // One row more than asked is divided off, and the spare one holds separator and buttons. For
    // height 480 and 5 rows, 418 / 6 gives 69, so the grid runs from 12 to 357 and h is (345 - 16)
    // / 5 = 65.
    int32_t rowHeight = (r.bottom - r.top) / (rows + 1);
    r.bottom = r.top + rowHeight * rows;
    int32_t h = ((r.bottom - r.top) - (rows - 1) * kGap) / rows;
    if (rowHeight < 1 || h < 1 || buttonWidth < 1) return out;
    out.grid = r;
    out.buttonHeight = h;
    out.separator = {r.left, r.bottom + 6, r.right, r.bottom + 8};
    int32_t y = out.separator.bottom + 6;
    int32_t fifth = (r.right - r.left - 4) / 5;
    // The 56 is the 6 above the buttons, the tab row's 40 and a margin of 10, so both buttons end
    // at height - 50.
    int32_t buttonsHeight = height - out.separator.bottom - 56;
    out.registerButton = {r.left, y, r.left + fifth * 3, y + buttonsHeight};
    out.editButton = {r.right - fifth * 2, y, r.right, y + buttonsHeight};
    out.valid = true;
    return out;
}

TabRect TabItemRect(const TabPageLayout& page, int32_t rows, int32_t buttonWidth, int32_t k) {
    if (rows < 1) return {};
    int32_t x = page.grid.left + (k / rows) * (buttonWidth + kGap);
    int32_t y = page.grid.top + (k % rows) * (page.buttonHeight + kGap);
    return {x, y, x + buttonWidth, y + page.buttonHeight};
}

int32_t TabWidth(int32_t width, int32_t tabs) { return tabs > 0 ? width / tabs : 0; }

TabRect TabCaptionRect(int32_t tabWidth, int32_t index, int32_t height, int32_t cx, int32_t cy) {
    int32_t left = tabWidth * index + (tabWidth - cx) / 2;
    int32_t top = height + (kTabRowHeight - cy) / 2 - kTabRowHeight;
    return {left, top, left + cx, top + cy};
}

TabKeyMove MoveOnTabPage(uint32_t key, int32_t c, int32_t n, bool withButtons) {
    TabKeyMove out;
    if (n < 0 || c < 0) return out;
    if (key == kKeyLeft || key == kKeyRight) {
        int32_t d = key == kKeyLeft ? -1 : 1;
        if (c < n) {
            // With 10 items, Right from 7 would reach 11, so the index stays 7 and tabStep is +1.
            int32_t next = c + kColumnStep * d;
            if (next < 0 || next >= n) {
                out.target = c;
                out.tabStep = d;
            } else {
                out.target = next;
            }
            return out;
        }
        if (withButtons && c == n && d == 1) {
            out.target = n + 1;
        } else if (withButtons && c == n + 1 && d == -1) {
            out.target = n;
        } else {
            // An empty page without buttons also lands here, so Left and Right still lead off it.
            out.target = c;
            out.tabStep = d;
        }
        return out;
    }
    if (key == kKeyUp || key == kKeyDown) {
        int32_t m = withButtons ? n + 2 : n;
        if (m < 1) return out;
        int32_t next = c + (key == kKeyUp ? -1 : 1);
        if (next >= m) next = 0;
        if (next < 0) next = m - 1;
        out.target = next;
    }
    return out;
}
