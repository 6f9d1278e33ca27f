// The button grid: placement, rows per page, page ranges and queries, and the hit test of windowless
// buttons.
#include "ui/widgets/portable/ButtonGrid.h"

#include <gtest/gtest.h>

namespace {

TEST(ButtonGrid, PlacesByColumnAndRow) {
    GridMetrics g{100, 40, 6, 4, 10, 20};
    GridPoint p = PlaceInGrid(g, 2, 3);
    EXPECT_EQ(p.x, 2 * 106 + 10);
    EXPECT_EQ(p.y, 3 * 44 + 20);
}

TEST(ButtonGrid, RowsPerPage) {
    struct {
        int32_t area, topOffset, height, gap, rows;
    } cases[] = {
        {480, 0, 40, 4, 10},                     // 480 / 44
        {480, 50, 40, 4, 9},                     // the top offset comes off first
        {43, 0, 40, 4, 0},                       // smaller than one row
        {44, 0, 40, 4, 1},    {480, 0, 0, 0, 0}, // no pitch: nothing
        {480, 0, 10, -20, 0},                    // negative pitch: nothing
        {10, 50, 40, 4, 0},                      // offset larger than the area
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowsPerPage(c.area, c.topOffset, c.height, c.gap), c.rows)
            << c.area << " " << c.topOffset << " " << c.height << " " << c.gap;
}

TEST(ButtonGrid, PageRanges) {
    struct {
        int32_t rows, page, count, first, end;
    } cases[] = {
        {4, 0, 10, 0, 4},    {4, 1, 10, 4, 8}, {4, 2, 10, 8, 10}, // the last page is cut
        {4, 3, 10, 9, 10},                                        // past the end: the last index
        {4, 9, 10, 9, 10},   {0, 0, 10, 0, 0},                    // no rows: an empty page at 0
        {4, -1, 10, -1, -1},                                      // negative start: empty
        {4, 0, 0, -1, -1},                                        // nothing displayed
    };
    for (const auto& c : cases) {
        PageRange r = PageRangeOf(c.rows, c.page, c.count);
        EXPECT_EQ(r.first, c.first) << c.rows << " " << c.page << " " << c.count;
        EXPECT_EQ(r.end, c.end) << c.rows << " " << c.page << " " << c.count;
    }
}

TEST(ButtonGrid, SelectedAndPressedOnPage) {
    std::vector<ButtonLook> shown(7);
    shown[1].selected = true;
    shown[5].selected = true;
    shown[6].pressed = true;
    shown[2].pressed = true;
    shown[2].hasWindow = false; // a button without a window never counts
    bool mark = false;
    EXPECT_EQ(SelectedOnPage(shown, 3, 0, &mark), 1);
    EXPECT_FALSE(mark);
    EXPECT_EQ(SelectedOnPage(shown, 3, 1, &mark), 5);
    EXPECT_EQ(SelectedOnPage(shown, 3, 2, &mark), 6); // page of index 6 only: none selected
    EXPECT_TRUE(mark);
    EXPECT_EQ(SelectedOnPage(shown, 3, 7, &mark), 6); // start past the end moves to the last index
    EXPECT_TRUE(mark);
    EXPECT_EQ(SelectedOnPage(shown, 3, -1, &mark), -1);
    EXPECT_FALSE(mark);
    EXPECT_EQ(SelectedOnPage({}, 3, 0, &mark), -1);

    EXPECT_EQ(PressedOnPage(shown, 3, 0), -1);
    EXPECT_EQ(PressedOnPage(shown, 3, 2), 6);
    EXPECT_EQ(PressedOnPage(shown, 3, -2), -1);
    EXPECT_EQ(PressedOnPage({}, 3, 0), -1);
}

TEST(ButtonGrid, HitTestIncludesBothEdgesAndTheEarlierButtonWins) {
    std::vector<HitBox> buttons(5);
    buttons[0] = {true, true, 0, 0, 100, 40};
    buttons[1] = {true, true, 100, 0, 100, 40}; // touches button 0 at x = 100
    buttons[2] = {false, true, 0, 50, 100, 40}; // empty slot
    buttons[3] = {true, false, 0, 50, 100, 40}; // not used
    buttons[4] = {true, true, 0, 50, 100, 40};
    struct {
        int32_t first, x, y, hit;
    } cases[] = {
        {0, 0, 0, 0},    {0, 100, 40, 0},                                   // right and bottom edges included
        {0, 101, 40, 1}, {0, 200, 0, 1},  {0, 201, 0, -1}, {0, 50, -1, -1}, // above every button
        {0, 50, 45, -1},                                                    // in the gap
        {0, 50, 60, 4},  // skips the empty and the unused slot
        {1, 50, 20, -1}, // the hit test starts at the first visible index
        {-3, 50, 20, 0}, {9, 50, 20, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitTest(buttons, c.first, c.x, c.y), c.hit) << c.first << " " << c.x << "," << c.y;
}

} // namespace
