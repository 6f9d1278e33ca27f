// The selection lists' sizes, places, job-stack lines and Shift paging.
#include "VpxMain/input/portable/ListRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// List geometry, text splitting and paging are checked as plain calculations on numbers and
// rectangles, without a window. SizeList yields a list rectangle and a dialog 5 larger on each
// side; PlaceList and PlaceTagList move a dialog of given size within its owner. SplitListText
// cuts a text into lines and reports the longest, and PageList works out the cursor and top row
// for a Shift step. The tests share no state and can run in any order.
TEST(ListRules, SizeFollowsItemsAnchorAndAvailableSpace) {
    struct Case {
        const char* name;
        int32_t maxLength, count;
        std::optional<ListRect> anchor, available;
        ListRect list;
        int32_t visible;
    } cases[] = {
        {"items", 10, 5, {}, {}, {4, 4, 4 + 94, 4 + 84}, 5},
        {"anchor wider", 2, 3, ListRect{0, 0, 120, 20}, {}, {4, 4, 124, 4 + 52}, 3},
        {"anchor narrower", 10, 3, ListRect{0, 0, 20, 20}, {}, {4, 4, 98, 56}, 3},
        {"space enough", 10, 5, {}, ListRect{0, 0, 300, 94}, {4, 4, 98, 88}, 5},
        // 84 + 10 > 93: cut to (93 - 14) / 16 = 4 whole rows
        {"cut to whole rows", 10, 5, {}, ListRect{0, 0, 300, 93}, {4, 4, 98, 4 + 68}, 4},
        {"no room keeps one row", 10, 5, {}, ListRect{0, 0, 300, 5}, {4, 4, 98, 4 + 20}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 9 per character and 16 per row, plus 4 each way, 10 characters by 5 rows give 94 x
        // 84. An anchor 120 wide beats 2 * 9 + 4 = 22, but one of 20 does not narrow 94. A space
        // of 94 just holds 84 + 10.
        ListSize size = SizeList(c.maxLength, c.count, 9, 16, c.anchor, c.available);
        EXPECT_EQ(size.list, c.list);
        EXPECT_EQ(size.dialog,
                  (ListRect{c.list.left - 5, c.list.top - 5, c.list.right + 5, c.list.bottom + 5}));
        EXPECT_EQ(size.visibleRows, c.visible);
    }
    // A row height of 0 must not be divided by; the answer is no visible rows.
    EXPECT_EQ(SizeList(10, 5, 0, 0, {}, ListRect{0, 0, 10, 10}).visibleRows, 0);
}

TEST(ListRules, PlacementByMode) {
    // It starts at -1 because SizeList puts the list at 4 and the dialog 5 outside it. Cases that
    // place nothing expect this rectangle unchanged.
    const ListRect dialog{-1, -1, 99, 59}; // 100 x 60
    const ListRect field{200, 100, 260, 118};
    struct Case {
        const char* name;
        int32_t mode;
        int32_t ownerHeight;
        std::optional<ListRect> anchor;
        ListRect expected;
    } cases[] = {
        {"bottom half", LIST_BOTTOM_HALF, 300, {}, {320, 240, 420, 300}},
        {"top right", LIST_TOP_RIGHT, 300, {}, {540, 0, 640, 60}},
        {"top right in a low owner stands on its bottom", LIST_TOP_RIGHT, 40, {}, {540, -20, 640, 40}},
        {"at the field", LIST_AT_ANCHOR, 300, field, {195, 95, 295, 155}},
        {"past the bottom: ends 5 below the field", LIST_AT_ANCHOR, 140, field, {195, 63, 295, 123}},
        {"too high: on the owner's bottom",
         LIST_AT_ANCHOR,
         50,
         ListRect{200, 10, 260, 28},
         {195, -10, 295, 50}},
        {"no anchor stays", LIST_AT_ANCHOR, 300, {}, dialog},
        {"unplaced", LIST_UNPLACED, 300, field, dialog},
        {"job stack", LIST_JOB_STACK, 300, {}, {536, 120, 636, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At a field the dialog starts 5 above it: 100 - 5 = 95, ending at 155. An owner 140 high
        // cannot hold that, so it ends at 118 + 5 = 123 instead. If that too would start above 0,
        // as 33 - 60 does, it stands on the owner's bottom: 50 - 60 = -10.
        EXPECT_EQ(PlaceList(c.mode, dialog, 640, c.ownerHeight, c.anchor), c.expected);
    }
}

TEST(ListRules, TagListOpensLeftOfTheMenuElseRight) {
    const ListRect dialog{0, 0, 120, 80};
    struct Case {
        const char* name;
        ListRect menu;
        int32_t ownerHeight;
        std::optional<ListRect> expected;
    } cases[] = {
        {"left of the menu", {400, 42, 640, 300}, 400, ListRect{280, 42, 400, 122}},
        {"no room left: right of it", {100, 42, 200, 300}, 400, ListRect{200, 42, 320, 122}},
        {"past the bottom: ends with the menu", {400, 350, 640, 380}, 400, ListRect{280, 300, 400, 380}},
        {"above 0: on the owner's bottom", {400, 50, 640, 60}, 100, ListRect{280, 20, 400, 100}},
        {"menu left of the owner", {-1, 42, 100, 300}, 400, std::nullopt},
        {"menu above the owner", {400, -1, 640, 300}, 400, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Left of the menu is 400 - 120 = 280; a menu at 100 leaves no room, so the list starts at
        // its right edge, 200. Going down, 350 + 80 passes 400, so the list ends at the menu's
        // 380. A menu with a negative left or top gets no place.
        EXPECT_EQ(PlaceTagList(dialog, c.menu, c.ownerHeight), c.expected);
    }
}

TEST(ListRules, JobStackTextSplitsIntoNonEmptyLines) {
    std::string longLine(50, 'x');
    struct Case {
        const char* name;
        // The case with a zero byte gives its length, 6, because a plain literal would stop at the
        // zero and lose the C that must be ignored.
        std::string text;
        uint32_t count;
        std::vector<std::string> lines;
        int32_t maxLength;
    } cases[] = {
        {"empty line skipped", "A\r\n\r\nB", 3, {"A", "B"}, 1},
        {"count limits", "AB\r\nC\r\nD", 2, {"AB", "C"}, 2},
        {"count above the lines", "A\nB", 100, {"A", "B"}, 1},
        {"lone CR and LF", "\rA\r\rBC\n", 5, {"A", "BC"}, 2},
        {"40 bytes of a line", longLine, 1, {std::string(40, 'x')}, 40},
        {"zero ends the text", std::string("A\r\nB\0C", 6), 5, {"A", "B"}, 1},
        {"nothing", "", 3, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListText text = SplitListText(c.text, c.count);
        // Stops here on a wrong number of lines, since the loop below indexes both lists by the
        // expected count.
        ASSERT_EQ(text.lines.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(text.lines[i], c.lines[i]);
        // The longest line is measured after cutting and among the lines taken: 40 for the 50-byte
        // one, 0 when there is none.
        EXPECT_EQ(text.maxLength, c.maxLength);
    }
}

TEST(ListRules, ShiftPaging) {
    struct Case {
        const char* name;
        bool forward;
        int32_t selected, top, visible, count;
        ListPage expected;
    } cases[] = {
        {"down to the last visible row", true, 1, 0, 5, 20, {4, 0}},
        {"down on the last visible row scrolls a page", true, 4, 0, 5, 20, {9, 5}},
        {"down near the end stops at the last item", true, 17, 13, 5, 20, {19, 15}},
        {"down in a short list", true, 0, 0, 5, 3, {2, 0}},
        {"up to the top row", false, 7, 5, 5, 20, {5, 5}},
        {"up on the top row pages back", false, 5, 5, 5, 20, {0, 0}},
        {"up not below 0", false, 3, 3, 5, 20, {0, 0}},
        {"no visible rows", true, 3, 0, 0, 20, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From the last visible row the cursor moves on by a page: 4 + 5 = 9. Near the end 17 + 5
        // is held at 19, with top 20 - 5 = 15 so that the page stays full. With no visible rows,
        // nothing moves.
        ListPage page = PageList(c.forward, c.selected, c.top, c.visible, c.count);
        EXPECT_EQ(page.selected, c.expected.selected);
        EXPECT_EQ(page.top, c.expected.top);
    }
}

} // namespace
