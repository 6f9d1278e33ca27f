// The instruction-list menu's arithmetic: arrows on the top panel and in a paging sub-menu, where a
// sub-menu opens, and how a sub item's caption is fitted into two lines.
#include "ui/menus/portable/InstMenuRules.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kSpace = 0x20;

TEST(InstMenuKeys, ArrowsWalkTheColumnsAndWrap) {
    // 7 items in 3 rows: columns of 3, 3, 1.
    struct Case {
        uint32_t key;
        int32_t from, to;
    } cases[] = {
        {kRight, 0, 3}, {kRight, 3, 6}, {kRight, 6, 1},  {kRight, 5, 0}, {kRight, 4, 2},
        {kLeft, 0, 5},  {kLeft, 1, 6},  {kLeft, 2, 4},   {kLeft, 6, 3},  {kUp, 0, 6},
        {kDown, 6, 0},  {kDown, 2, 3},  {kSpace, 2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveOnInstMenu(c.key, c.from, 7, 3), c.to) << "key " << c.key << " from " << c.from;
    // Full columns (6 in 3 rows) and a single column.
    EXPECT_EQ(MoveOnInstMenu(kLeft, 1, 6, 3), 3);
    EXPECT_EQ(MoveOnInstMenu(kRight, 5, 6, 3), 0);
    EXPECT_EQ(MoveOnInstMenu(kRight, 0, 1, 1), 0);
    // No rows, no items or a current index outside the list move nothing.
    EXPECT_EQ(MoveOnInstMenu(kDown, 0, 7, 0), -1);
    EXPECT_EQ(MoveOnInstMenu(kDown, 0, 0, 3), -1);
    EXPECT_EQ(MoveOnInstMenu(kDown, 7, 7, 3), -1);
}

TEST(InstMenuKeys, TopPanelSizes) {
    EXPECT_EQ(InstMenuRows(200, 3, 40, 7), 4);
    EXPECT_EQ(InstMenuRows(200, 3, 40, 2), 2); // at most n
    EXPECT_EQ(InstMenuRows(30, 3, 40, 7), 0);  // not even one button
    EXPECT_EQ(InstMenuRows(200, 0, 0, 7), 0);  // no pitch
    EXPECT_EQ(InstMenuColumns(7, 3), 3);
    EXPECT_EQ(InstMenuColumns(7, 0), 0);
    EXPECT_EQ(InstMenuWidth(80, 3, 5, 3), 80 * 3 + 10 + 6);
}

InstSubSettings Sub(int32_t areaHeight) {
    InstSubSettings s;
    s.areaHeight = areaHeight;
    s.buttonWidth = 100;
    s.buttonHeight = 40;
    s.columnGap = 3;
    s.rowGap = 3;
    s.columnOffset = 5;
    s.topOffset = 5;
    return s;
}

TEST(InstSubMenu, OpensLeftPagesAndFitsTheMenu) {
    // (187 - 15) / 43 = 4 rows; 3 columns fit left of x 400 (321 wide), 4 would not (424).
    InstSubLayout l = LayoutInstSubMenu(Sub(187), 20, 400, 150, 4, 300);
    ASSERT_TRUE(l.valid);
    EXPECT_TRUE(l.paging);
    EXPECT_EQ(l.columns, 5);
    EXPECT_EQ(l.visible, 3);
    EXPECT_EQ(l.rows, 3); // one row gives way to the scroll buttons
    EXPECT_EQ(l.perPage, 9);
    EXPECT_EQ(l.width, 321);
    EXPECT_EQ(l.x, 400 - 321);
    EXPECT_EQ(l.height, 4 * 40 + 10 + 9);
    EXPECT_EQ(l.y, 300 - l.height); // would reach past the menu's bottom
    EXPECT_EQ(InstSubPreviousPlace(Sub(187), l).y, 3 * 43 + 5);
    EXPECT_EQ(InstSubNextPlace(Sub(187), l).x, 2 * 103 + 5 + 100 - 40);
    EXPECT_EQ(InstSubItemPlace(Sub(187), l, 4).x, 5 + 103);
    EXPECT_EQ(InstSubItemPlace(Sub(187), l, 4).y, 5 + 43);

    InstSubLayout single = LayoutInstSubMenu(Sub(187), 3, 400, 150, 4, 400);
    ASSERT_TRUE(single.valid);
    EXPECT_FALSE(single.paging);
    EXPECT_EQ(single.height, 3 * 40 + 10 + 6);
    EXPECT_EQ(single.y, 150);

    // Not one column left of the item: one column at the parent's left edge.
    InstSubLayout none = LayoutInstSubMenu(Sub(187), 3, 50, 150, 4, 400);
    ASSERT_TRUE(none.valid);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.visible, 1);
    // No row, and a paging sub-menu whose only row holds the scroll buttons: nothing placed.
    EXPECT_FALSE(LayoutInstSubMenu(Sub(40), 3, 400, 150, 4, 400).valid);
    EXPECT_FALSE(LayoutInstSubMenu(Sub(60), 20, 400, 150, 4, 400).valid);
    EXPECT_FALSE(LayoutInstSubMenu(Sub(187), 0, 400, 150, 4, 400).valid);
}

TEST(InstSubMenu, ArrowsTurnThePages) {
    // 20 items, 4 rows of items, 2 visible columns: pages of 8.
    struct Case {
        const char* why;
        uint32_t key;
        int32_t from, first, to, page;
    } cases[] = {
        {"down within the page", kDown, 2, 0, 3, -1},
        {"down off the page", kDown, 7, 0, 8, 4},
        {"up from the first to the last page", kUp, 0, 0, 19, 12},
        {"down from the last to the first page", kDown, 19, 12, 0, 0},
        {"up off the page", kUp, 4, 4, 3, 0},
        {"right within the page", kRight, 0, 0, 4, -1},
        {"right off the page", kRight, 5, 0, 9, 4},
        {"right wraps to the first row and page", kRight, 17, 12, 2, 0},
        {"left within the page", kLeft, 9, 4, 5, -1},
        {"left off the page", kLeft, 4, 4, 0, 0},
        {"left from the first item", kLeft, 0, 0, 19, 12},
        {"left from the first column", kLeft, 2, 0, 17, 12},
    };
    for (const Case& c : cases) {
        InstSubMove m = MoveInInstSubMenu(c.key, c.from, 20, 4, c.first, 2);
        EXPECT_EQ(m.target, c.to) << c.why;
        EXPECT_EQ(m.page, c.page) << c.why;
    }
    // 7 items in 3 rows, without paging: the top panel's Left; and a single column wraps.
    EXPECT_EQ(MoveInInstSubMenu(kLeft, 2, 7, 3, -1, 3).target, 4);
    EXPECT_EQ(MoveInInstSubMenu(kLeft, 0, 2, 3, -1, 1).target, 1);
    EXPECT_EQ(MoveInInstSubMenu(kDown, 0, 1, 3, -1, 1).target, -1); // fewer than 2 items
    EXPECT_EQ(MoveInInstSubMenu(kDown, 0, 5, 0, -1, 1).target, -1); // no rows
    EXPECT_EQ(InstSubPageOf(13, 20, 4, 2), 12);
    EXPECT_EQ(InstSubPageOf(19, 21, 4, 2), 16); // the last page ends with the list
    EXPECT_EQ(InstSubPageOf(3, 20, 4, 2), 0);
}

// 10 pixels a character, 16 high; word wrap breaks anywhere.
struct FixedWrap : IWrapMeasurer {
    TextExtent Measure(std::u16string_view text) override {
        return {static_cast<int32_t>(text.size()) * 10, 16};
    }
    int32_t WrappedHeight(std::u16string_view text, int32_t width) override {
        int32_t perLine = std::max(1, width / 10);
        return static_cast<int32_t>((text.size() + perLine - 1) / perLine) * 16;
    }
};

TEST(InstSubCaption, FitsIntoTwoLines) {
    struct Case {
        std::u16string caption, text;
        bool oneLine;
    } cases[] = {
        {u"ABCDEF", u"ABCDEF", true},
        {u"ABCDEFGHIJ", u"ABCDE\nFGHIJ", false},
        {u"ABCDEFGHIJKLMNOPQRS", u"ABCDE\nFGHI...", false},
    };
    for (const Case& c : cases) {
        FixedWrap m;
        FittedCaption f = FitInstCaption(c.caption, 60, m);
        EXPECT_EQ(f.oneLine, c.oneLine);
        EXPECT_TRUE(f.text == c.text) << std::string(c.caption.begin(), c.caption.end());
    }
}

} // namespace
