// The launcher menus' tables and geometry: the bar's cells, a pop-up kept inside its parent, and the
// "..." cut of a caption too wide for its button.
#include "ui/launchermenu/portable/LauncherItemDef.h"
#include "ui/launchermenu/portable/LauncherRules.h"

#include <gtest/gtest.h>

namespace {

// Every character is 10 pixels wide.
class FixedMeasurer : public ITextMeasurer {
public:
    // Counts UTF-16 units, so the three dots cost 30 pixels and each expected cut can be worked
    // out without a font.
    TextExtent Measure(std::u16string_view text) override {
        return {static_cast<int32_t>(text.size()) * 10, 12};
    }
};

TEST(LauncherTables, TypesAndTheirButtons) {
    struct Case {
        int32_t type;
        std::vector<int32_t> ids;
    } cases[] = {
        {1, {1, 2, 3}},        {2, {4}}, {3, {5, 9}}, {4, {5, 6, 7, 8, 9}},
        {5, {10, 11, 12, 13}}, {0, {}},  {6, {}},     {-1, {}},
    };
    for (const Case& c : cases) {
        // Gathered in table order, so a reordered row fails the comparison as well as a missing
        // one.
        std::vector<int32_t> ids;
        for (const LauncherItemDef& row : LauncherItems(c.type)) ids.push_back(row.id);
        EXPECT_EQ(ids, c.ids) << c.type;
    }
    // The bar: "Main Menu" selected and shown, "Simple Menu" shown, "I/F Panel" hidden until asked for.
    auto bar = LauncherItems(1);
    EXPECT_EQ(bar[0].state, 1);
    EXPECT_EQ(bar[1].shown, 1);
    EXPECT_EQ(bar[2].shown, 0);
    EXPECT_EQ(bar[2].column, 2);
    EXPECT_EQ(LauncherItems(5)[3].row, 1);
}

TEST(LauncherLayout, CellsAndPopupPlaces) {
    LauncherRect bar{0, 438, 240, 480};
    EXPECT_EQ(LauncherCellSize(1, bar, 2).width, 120);
    EXPECT_EQ(LauncherCellSize(1, bar, 2).height, 42);
    EXPECT_EQ(LauncherCellSize(1, bar, 3).width, 80);
    // Type 4 does not split the bar by its five columns: 240 / 5 would give 48.
    EXPECT_EQ(LauncherCellSize(4, bar, 5).width, 80);
    // A count of zero must give width 0, not a division by zero.
    EXPECT_EQ(LauncherCellSize(1, bar, 0).width, 0);

    LauncherRect parent{100, 50, 740, 530};
    struct Case {
        const char* name;
        // Columns and rows are the last zero-based indexes, not counts: 1 and 0 make two 80-pixel
        // cells by one of 42, so 160 by 42.
        int32_t x, y, columns, rows;
        LauncherRect expected;
    } cases[] = {
        {"centred on x, bottom at y", 400, 300, 1, 0, {320, 258, 480, 300}},
        {"near the left shifts right", 120, 300, 4, 0, {100, 258, 500, 300}},
        {"near the top shifts down", 400, 70, 1, 1, {320, 50, 480, 134}},
        {"near the right shifts left", 720, 300, 4, 0, {340, 258, 740, 300}},
    };
    // A shift keeps the size: 400 wide centred on 120 would start at -80, so it moves to the
    // parent's left edge and spans 100 to 500.
    for (const Case& c : cases)
        EXPECT_EQ(LauncherShowAtRect(c.x, c.y, c.columns, c.rows, parent), c.expected) << c.name;
}

TEST(LauncherCaption, CutWithDotsOnlyWhenTooWide) {
    FixedMeasurer m;
    struct Case {
        std::u16string caption;
        int32_t width;
        std::u16string shown;
    } cases[] = {
        {u"Main Menu", 120, u"Main Menu"}, {u"Main Menu", 90, u"Main ..."}, {u"Main Menus", 91, u"Main M..."},
        {u"Main Menu", 30, u"..."},        {u"Main Menu", 5, u"..."},       {u"", 5, u""},
    };
    // Text must be narrower than the width, not equal: 90 pixels in 90 is cut to "Main ..." (80),
    // while 91 admits the 90 of "Main M...". The dots stay even where they do not fit.
    for (const Case& c : cases) EXPECT_EQ(LauncherCaption(c.caption, c.width, m), c.shown) << c.width;
}

} // namespace
