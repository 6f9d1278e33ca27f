// The simple menu's page: the grid, separator, REGISTER and EDIT of the layout window's settings, tabs
// and their captions, and the arrow keys through the items, REGISTER and EDIT and across tabs.
#include "ui/simplemenu/portable/TabPageRules.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kSpace = 0x20;

TEST(TabPage, TheLayoutWindowsPage) {
    TabPageLayout page = LayoutTabPage(244, 394, 4, 110);
    ASSERT_TRUE(page.valid);
    EXPECT_EQ(page.grid, (TabRect{10, 12, 234, 276}));
    EXPECT_EQ(page.buttonHeight, 63);
    const TabRect items[] = {
        {10, 12, 120, 75}, {10, 79, 120, 142}, {10, 146, 120, 209}, {10, 213, 120, 276}, {124, 12, 234, 75}};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(TabItemRect(page, 4, 110, k), items[k]) << k;
    EXPECT_EQ(page.separator, (TabRect{10, 282, 234, 284}));
    EXPECT_EQ(page.registerButton, (TabRect{10, 290, 142, 344}));
    EXPECT_EQ(page.editButton, (TabRect{146, 290, 234, 344}));

    // Rows or heights that come out below 1 lay nothing out.
    EXPECT_FALSE(LayoutTabPage(244, 394, 0, 110).valid);
    EXPECT_FALSE(LayoutTabPage(244, 394, -3, 110).valid);
    EXPECT_FALSE(LayoutTabPage(244, 60, 4, 110).valid);
    EXPECT_FALSE(LayoutTabPage(244, 394, 400, 110).valid);
}

TEST(TabPage, TabsAndTheirCaptions) {
    EXPECT_EQ(TabWidth(244, 3), 81);
    EXPECT_EQ(TabWidth(244, 0), 0);
    // Centred in tab 1 of a 394-pixel page: the tab row is its bottom 40 pixels.
    EXPECT_EQ(TabCaptionRect(81, 1, 394, 41, 12), (TabRect{101, 368, 142, 380}));
}

TEST(TabPage, Keys) {
    struct Case {
        const char* name;
        uint32_t key;
        int32_t current, items;
        TabKeyMove expected;
    } cases[] = {
        {"Down from the last item goes to REGISTER", kDown, 7, 8, {8, 0}},
        {"then to EDIT", kDown, 8, 8, {9, 0}},
        {"then back to the first item", kDown, 9, 8, {0, 0}},
        {"Up from the first item goes to EDIT", kUp, 0, 8, {9, 0}},
        {"Right moves four items on", kRight, 1, 8, {5, 0}},
        {"Right on the last column changes the tab", kRight, 5, 8, {5, 1}},
        {"Left on the first column changes the tab", kLeft, 2, 8, {2, -1}},
        {"Right from REGISTER goes to EDIT", kRight, 8, 8, {9, 0}},
        {"Left from EDIT goes to REGISTER", kLeft, 9, 8, {8, 0}},
        {"Right from EDIT changes the tab", kRight, 9, 8, {9, 1}},
        {"Left from REGISTER changes the tab", kLeft, 8, 8, {8, -1}},
        {"an empty page cycles REGISTER and EDIT", kDown, 1, 0, {0, 0}},
        {"other keys do nothing", kSpace, 1, 8, {-1, 0}},
    };
    for (const Case& c : cases) {
        TabKeyMove m = MoveOnTabPage(c.key, c.current, c.items, true);
        EXPECT_EQ(m.target, c.expected.target) << c.name;
        EXPECT_EQ(m.tabStep, c.expected.tabStep) << c.name;
    }
    // A page without REGISTER and EDIT cycles through its items only; without items Up and Down do nothing.
    EXPECT_EQ(MoveOnTabPage(kDown, 7, 8, false).target, 0);
    EXPECT_EQ(MoveOnTabPage(kDown, 0, 0, false).target, -1);
}

} // namespace
