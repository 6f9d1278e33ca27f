// The main menu's arithmetic: the top column's pages, a sub-menu's columns and place, and the keys of
// both, with the presets' figures.
#include "ui/menus/portable/MainMenuRules.h"

#include <gtest/gtest.h>

namespace {

// The Windows virtual-key codes of the arrows, written out because this test includes no Windows
// header.
constexpr uint32_t kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;

// Paging lowers the top margin from 6 to 3 and may shrink the buttons to make room for scrolling.
// Six standard buttons end at 6 + 6 * 58 + 5 * 2 = 364 unpaged, but at 3 + 6 * 55 + 5 * 2 = 343
// when paged.
TEST(TopColumn, PagesAndShrinksLikeThePresets) {
    struct Case {
        const char* name;
        int32_t buttonHeight, gap, items;
        bool valid, paging;
        int32_t rows, height, margin;
    } cases[] = {
        {"standard, 6 fit", 58, 2, 6, true, false, 6, 58, 6},
        {"standard, 7 page and shrink", 58, 2, 7, true, true, 6, 55, 3},
        {"small, 7 keep 47 and lose a row", 47, 2, 9, true, true, 7, 47, 3},
        {"large", 70, 2, 7, true, true, 5, 66, 3},
        {"zero pitch", 0, 1, 3, false, false, 0, 0, 0},
        {"negative pitch", -5, 2, 3, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TopColumnSettings s;
        s.buttonHeight = c.buttonHeight;
        s.gap = c.gap;
        TopColumnPage p = LayoutTopColumn(s, c.items, 0);
        EXPECT_EQ(p.valid, c.valid) << c.name;
        // A refused layout is checked for its flag alone; the zeros in those table rows are
        // fillers.
        if (!c.valid) continue;
        EXPECT_EQ(p.paging, c.paging) << c.name;
        EXPECT_EQ(p.rows, c.rows) << c.name;
        EXPECT_EQ(p.buttonHeight, c.height) << c.name;
        EXPECT_EQ(p.topMargin, c.margin) << c.name;
    }
}

TEST(TopColumn, PlacesPagesAndEnablesScrolling) {
    TopColumnSettings s;
    TopColumnPage p = LayoutTopColumn(s, 7, 0);
    EXPECT_EQ(TopButtonY(p, s.gap, 0), 3);
    // Margin 3, one button of 55 and the gap of 2 give 60. Item 6 is the first of the second page
    // and so starts at the margin again.
    EXPECT_EQ(TopButtonY(p, s.gap, 1), 60);
    EXPECT_EQ(TopButtonY(p, s.gap, 6), 3);
    EXPECT_FALSE(p.upEnabled);
    EXPECT_TRUE(p.downEnabled);
    p = LayoutTopColumn(s, 7, 1);
    EXPECT_EQ(p.page, 1);
    EXPECT_TRUE(p.upEnabled);
    EXPECT_FALSE(p.downEnabled);
    // A page past the list comes back to the last one; 12 items make exactly two pages.
    EXPECT_EQ(LayoutTopColumn(s, 7, 5).page, 1);
    EXPECT_EQ(LayoutTopColumn(s, 12, 2).page, 1);
    // A full last page must not be followed by an empty one: items 0 to 11 fill pages 0 and 1, and
    // only a thirteenth opens page 2.
    EXPECT_EQ(LastTopPage(12, 6), 1);
    EXPECT_EQ(LastTopPage(13, 6), 2);
    // The small preset in a column one button high: one item fits, paging would leave no row.
    TopColumnSettings tiny;
    tiny.height = 60;
    tiny.buttonHeight = 47;
    EXPECT_TRUE(LayoutTopColumn(tiny, 1, 0).valid);
    EXPECT_FALSE(LayoutTopColumn(tiny, 3, 0).valid);
    tiny.height = 5; // lower than its top margin
    EXPECT_FALSE(LayoutTopColumn(tiny, 1, 0).valid);
}

// Indices run over the whole list, not the page. Up and Down wrap within the page, so Down on item
// 6, alone on page 1, stays there. Right and Left go to the first item of the next or previous
// page, whatever the row: Right from 2 gives 6. With no page on that side the target is -1.
TEST(TopColumn, KeysWrapInsideThePageAndTurnPages) {
    struct Case {
        uint32_t key;
        int32_t current, items, page, target, newPage;
    } cases[] = {
        {kUp, 0, 7, 0, 5, 0},    {kUp, 3, 7, 0, 2, 0},    {kDown, 5, 7, 0, 0, 0},   {kDown, 6, 7, 1, 6, 1},
        {kLeft, 0, 7, 0, -1, 0}, {kRight, 2, 7, 0, 6, 1}, {kRight, 6, 7, 1, -1, 1}, {kLeft, 6, 7, 1, 0, 0},
        {0x20, 0, 7, 0, -1, 0},  {kUp, 0, 0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        TopKeyMove m = MoveOnTopColumn(c.key, c.current, c.items, 6, c.page);
        EXPECT_EQ(m.target, c.target) << c.key << " from " << c.current;
        if (c.target >= 0) EXPECT_EQ(m.page, c.newPage) << c.key << " from " << c.current;
    }
}

// The editor's values: margin 3, buttons 45 high, gap 3, threshold 47, page buttons 34.
TEST(TopColumn, EditorLayoutSpreadsThePagedRows) {
    // Six buttons with the set gap need 6 * 45 + 5 * 3 = 285 and cannot fit 259, so that column
    // pages. The page buttons leave 259 - 34 = 225, exactly five buttons with nothing for margins,
    // hence the negative gap and the fall to 4 rows. Shrunk to 40, five rows need 5 * 40 + 4 * 3 =
    // 212 and fit.
    struct Case {
        const char* name;
        int32_t height, displayed, buttonHeight, shrinkBelow;
        bool valid, paging;
        int32_t rows, height2, gap;
    } cases[] = {
        {"all fit: the set gap", 259, 5, 45, 47, true, false, 5, 45, 3},
        {"more than 5 at 259: the spread gap is -1, so 4 rows", 259, 6, 45, 47, true, true, 4, 45, 7},
        {"329 pages 6 rows", 329, 9, 45, 47, true, true, 6, 45, 2},
        {"threshold below the height shrinks the buttons", 259, 6, 45, 40, true, true, 5, 40, 3},
        {"one row pages one button with the set gap", 60, 3, 45, 47, true, true, 1, 45, 3},
        {"no row shows nothing", 40, 3, 45, 47, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Filled by position: a change in the order of the struct's members must be carried over
        // here.
        EditorTopColumnSettings s{c.height, 3, c.buttonHeight, 3, 34, c.shrinkBelow};
        EditorTopColumn t = LayoutEditorTopColumn(s, c.displayed);
        EXPECT_EQ(t.valid, c.valid) << c.name;
        if (!c.valid) continue;
        EXPECT_EQ(t.paging, c.paging) << c.name;
        EXPECT_EQ(t.rows, c.rows) << c.name;
        EXPECT_EQ(t.buttonHeight, c.height2) << c.name;
        EXPECT_EQ(t.gap, c.gap) << c.name;
    }
    // Placed from the right edge of a 640-pixel parent: a 62-pixel panel at 578.
    EXPECT_EQ(EditorTopPanelLeft(0, 640, 62, true), 578);
    // Without right anchoring the given left passes through unchanged, whatever the two widths.
    EXPECT_EQ(EditorTopPanelLeft(10, 640, 62, false), 10);
}

// Items fill a column from top to bottom before the next begins: ten in rows of seven make columns
// of 7 and 3. The width is 2 * 150 for the items, 5 between them, 6 on both sides and 5 more on
// the side of the top button, together 322.
TEST(SubMenu, TenStandardItemsMakeTwoColumnsBesideTheButton) {
    SubMenuSettings s;
    EXPECT_EQ(SubMenuRows(s), 7);
    SubMenuLayout l = LayoutSubMenu(s, 10, 116, 40, 43, 437);
    ASSERT_TRUE(l.valid);
    EXPECT_EQ(l.columns, 2);
    EXPECT_EQ(l.shown, 2);
    EXPECT_FALSE(l.paging);
    EXPECT_EQ(l.x, 116);
    // The panel's top of 43 does not pull this down: 40 + 380 = 420 stays above the bottom of 437,
    // so no correction takes place.
    EXPECT_EQ(l.y, 40);
    EXPECT_EQ(l.width, 322);
    EXPECT_EQ(l.height, 380);
    // Item 7 opens the second column, so it sits in row 0.
    SubMenuPoint p = SubMenuItemPlace(s, l, 7);
    EXPECT_EQ(p.x, 5 + 6 + 155);
    EXPECT_EQ(p.y, 6);
    // One column of three.
    l = LayoutSubMenu(s, 3, 116, 40, 43, 437);
    EXPECT_EQ(l.height, 3 * 50 + 12 + 6);
}

TEST(SubMenu, CorrectsThePlaceAndOpensLeftUpToTheScreenEdge) {
    SubMenuSettings s;
    // Near the foot: moved up to end at the panel's bottom.
    SubMenuLayout l = LayoutSubMenu(s, 5, 116, 300, 43, 437);
    // Five items are 5 * 50 + 12 + 4 * 3 = 274 high; from 300 they would end at 574, so the
    // sub-menu starts at 163.
    EXPECT_EQ(l.y, 437 - l.height);
    // Taller than the room above: the panel's top.
    s.heightLimit = 500;
    l = LayoutSubMenu(s, 9, 116, 300, 43, 437);
    // Nine rows are 486 high, and ending at 437 would put the start at -49, above the panel.
    EXPECT_EQ(l.y, 43);
    // To the left from x 400: two columns fit (322), three (477) would pass 0; the rest pages.
    s = SubMenuSettings{};
    s.rightToLeft = 1;
    l = LayoutSubMenu(s, 20, 400, 40, 43, 437);
    // Columns are counted with the full seven rows, before paging gives one to the scroll buttons;
    // six rows would need four columns.
    EXPECT_EQ(l.columns, 3);
    EXPECT_EQ(l.shown, 2);
    EXPECT_TRUE(l.paging);
    EXPECT_EQ(l.rows, 6);
    EXPECT_EQ(l.x, 400 - 322);
    // Opening to the left drops the extra 5 pixels before the first column.
    EXPECT_EQ(SubMenuItemPlace(s, l, 0).x, 6);
    // The editor's test: three columns (477) pass x 400 but not 2 x - 206 (500).
    s.rightLimit = 300;
    EXPECT_EQ(LayoutSubMenu(s, 20, 400, 40, 43, 437).shown, 2);
    s.editorLeftFit = true;
    EXPECT_EQ(LayoutSubMenu(s, 20, 400, 40, 43, 437).shown, 3);
    // The limit tested is now 2 * 400 - 324 = 476, one pixel short of the 477 that three columns
    // need.
    s.rightLimit = 324;
    EXPECT_EQ(LayoutSubMenu(s, 20, 400, 40, 43, 437).shown, 2);
    // l is still the layout made before rightLimit changed: two columns, six rows. The down button
    // is 50 wide and ends flush with the second column; the up button sits in the row below the
    // items.
    EXPECT_EQ(SubMenuPageDownPlace(s, l).x, 6 + 155 + 150 - 50);
    EXPECT_EQ(SubMenuPageUpPlace(s, l).y, 6 * 53 + 6);
    // To the right, against the screen's right edge.
    s.rightToLeft = 0;
    l = LayoutSubMenu(s, 20, 400, 40, 43, 437);
    EXPECT_EQ(l.shown, 1);
    // Opening to the right keeps the requested x and gives up columns instead.
    EXPECT_EQ(l.x, 400);
}

TEST(SubMenu, RowsBelowOneRefuseTheLayout) {
    SubMenuSettings s;
    s.heightLimit = 105 - 120; // a top panel lower than its margins
    EXPECT_FALSE(LayoutSubMenu(s, 3, 116, 40, 43, 437).valid);
    s = SubMenuSettings{};
    // With the gap of 3 this makes a row pitch of zero, which has to be refused before anything is
    // divided by it.
    s.itemHeight = -3;
    EXPECT_FALSE(LayoutSubMenu(s, 3, 116, 40, 43, 437).valid);
    s = SubMenuSettings{};
    s.heightLimit = 6 + 53; // one row, which paging would take
    EXPECT_FALSE(LayoutSubMenu(s, 30, 116, 40, 43, 437).valid);
    EXPECT_FALSE(LayoutSubMenu(SubMenuSettings{}, 0, 116, 40, 43, 437).valid);
}

// An index stands for row index % rows and column index / rows, and first is the index at the top
// of the leftmost visible column. Right from 8 in rows of 7 leaves row 1 of the last column and
// wraps to row 2 of the first, index 2. Left from 5 aims at row 4 of the last column, index 11,
// and is held to the last item, 9.
TEST(SubMenu, KeysFollowTheColumns) {
    // 10 items in columns of 7, both shown (14 slots); 16 in columns of 6 with 2 of 3 columns shown.
    struct Case {
        const char* name;
        uint32_t key;
        int32_t current, items, rows, first, shown, target, newFirst;
    } cases[] = {
        {"up wraps to the last", kUp, 0, 10, 7, 0, 2, 9, 0},
        {"down wraps to the first", kDown, 9, 10, 7, 0, 2, 0, 0},
        {"left from row 0 to the last item", kLeft, 0, 10, 7, 0, 2, 9, 0},
        {"left from row 2 to row 1 of the last column", kLeft, 2, 10, 7, 0, 2, 8, 0},
        {"left from row 5: the last column is short", kLeft, 5, 10, 7, 0, 2, 9, 0},
        {"right to the same row", kRight, 1, 10, 7, 0, 2, 8, 0},
        {"right onto the short last column", kRight, 4, 10, 7, 0, 2, 9, 0},
        {"right from the last column wraps a row down", kRight, 8, 10, 7, 0, 2, 2, 0},
        {"right from the last of a full column", kRight, 13, 14, 7, 0, 2, 0, 0},
        {"fewer than a column", kLeft, 0, 3, 7, 0, 1, 2, 0},
        {"up from 0 scrolls to the last page", kUp, 0, 16, 6, 0, 2, 15, 6},
        {"down from the last scrolls to 0", kDown, 15, 16, 6, 6, 2, 0, 0},
        {"down past the view scrolls a column", kDown, 11, 16, 6, 0, 2, 12, 6},
        {"right past the view scrolls a column", kRight, 8, 16, 6, 0, 2, 14, 6},
        {"left wraps to the last page", kLeft, 0, 16, 6, 0, 2, 15, 6},
        {"one item ignores arrows", kDown, 0, 1, 7, 0, 1, -1, 0},
        {"a current index outside the list", kDown, 12, 10, 7, 0, 2, -1, 0},
        {"enter is no move", 0x0D, 0, 10, 7, 0, 2, -1, 0},
    };
    for (const Case& c : cases) {
        SubKeyMove m = MoveInSubMenu(c.key, c.current, c.items, c.rows, c.first, c.shown);
        EXPECT_EQ(m.target, c.target) << c.name;
        // Without a target there is no move, so the first column is not compared.
        if (c.target >= 0) {
            EXPECT_EQ(m.first, c.newFirst) << c.name;
            EXPECT_LT(m.target, c.items) << c.name;
        }
    }
}

// Focus keeps its row and goes to the nearest visible column. With 0 to 11 in view, item 14 is in
// row 2 and becomes 8; with the view starting at 6, item 0 becomes 6. An index outside the list is
// first brought to its nearest end, as 40 to 15.
TEST(SubMenu, FocusFollowsAScroll) {
    EXPECT_EQ(FocusAfterScroll(0, 16, 6, 6, 12), 6);
    EXPECT_EQ(FocusAfterScroll(14, 16, 6, 0, 12), 8);
    EXPECT_EQ(FocusAfterScroll(40, 16, 6, 6, 12), 15);
    EXPECT_EQ(FocusAfterScroll(-3, 16, 6, 0, 12), 0);
}

} // namespace
