// The pull-down bar's arithmetic: the bar's buttons and paging, a drop-down's columns and place, and the
// keys of both, with the defaults and the figures of the presets.
#include "ui/menus/portable/PullDownRules.h"

#include <gtest/gtest.h>

namespace {

// The Windows virtual key codes, spelled out because the rules take plain numbers and this test
// needs no Windows header.
constexpr uint32_t kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kSpace = 0x20;

TEST(PullDownBar, ButtonsFitOrPage) {
    // The bar's width less a margin of 1 at each end and the gaps is shared out and rounded down.
    // With gap 2 that is (336 - 6) / 4 = 82, and the pitch of 84 gives the same places as without
    // a gap. 400 captions leave 336 / 400 = 0, and a gap of 200 leaves less than nothing, so both
    // are invalid.
    struct Case {
        const char* name;
        int32_t width, gap, items, textWidth;
        bool valid, paging;
        int32_t buttonWidth, fit;
        // Expected left edges; 0 ends the list, which works because the first button stands at 1.
        int32_t x[4];
    } cases[] = {
        {"defaults", 338, 0, 4, 40, true, false, 84, 4, {1, 85, 169, 253}},
        {"gap 2", 338, 2, 4, 40, true, false, 82, 4, {1, 85, 169, 253}},
        {"three captions widen", 338, 0, 3, 40, true, false, 112, 3, {1, 113, 225, 0}},
        {"text too wide pages", 338, 0, 4, 100, true, true, 102, 2, {1, 103, 0, 0}},
        {"text just fits exactly: pages", 338, 0, 4, 82, true, true, 84, 3, {1, 85, 169, 0}},
        {"too many captions: width 0", 338, 0, 400, 40, false, false, 0, 0, {0, 0, 0, 0}},
        {"gap eats the bar", 338, 200, 4, 40, false, false, 0, 0, {0, 0, 0, 0}},
        {"no captions", 338, 0, 0, 40, false, false, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        BarSettings s;
        s.width = c.width;
        s.gap = c.gap;
        BarLayout b = LayoutBar(s, c.items, c.textWidth, 30);
        EXPECT_EQ(b.valid, c.valid) << c.name;
        // Checked before the invalid cases are skipped: the height does not depend on the captions
        // and is filled in for them too.
        EXPECT_EQ(b.buttonHeight, 39) << c.name;
        if (!c.valid) continue;
        EXPECT_EQ(b.paging, c.paging) << c.name;
        EXPECT_EQ(b.buttonWidth, c.buttonWidth) << c.name;
        EXPECT_EQ(b.fit, c.fit) << c.name;
        for (int k = 0; k < 4 && c.x[k] != 0; ++k)
            EXPECT_EQ(BarButtonX(s, b, k), c.x[k]) << c.name << " " << k;
    }
    BarSettings bottom;
    bottom.fromBottom = 1;
    bottom.offset = 10;
    // A bar counted from the bottom gives its top edge: 480 - 43 - 10 = 427.
    EXPECT_EQ(LayoutBar(bottom, 4, 40, 30).top, 480 - 43 - 10);
}

// The editor's bar: the entries share the bar; an entry width of 0 or less shows none.
TEST(PullDownBar, EditorBarSharesItsWidth) {
    struct Case {
        const char* name;
        int32_t width, items;
        int32_t entryWidth, margin;
        bool valid;
        int32_t fit;
    } cases[] = {
        {"578 wide, 9 entries, gap 2", 578, 9, 62, 2, true, 9},
        {"no entries", 578, 0, 0, 0, false, 0},
        {"width 0", 0, 9, -2, 1, false, 0},
    };
    for (const Case& c : cases) {
        // Nine entries of 62 and eight gaps of 2 take 574 of 578, and half of the remaining 4 is
        // the margin. Fed back into LayoutBar, that margin gives (578 - 4 - 16) / 9 = 62, so both
        // functions must agree on the entry width.
        const BarSizing size = SizeEditorBar(c.width, c.items, 2);
        EXPECT_EQ(size.entryWidth, c.entryWidth) << c.name;
        EXPECT_EQ(size.leftMargin, c.margin) << c.name;
        BarSettings s;
        s.width = c.width;
        s.gap = 2;
        s.hMargin = size.leftMargin;
        // "－..." with the margins narrower than an entry: every entry is shown.
        const BarLayout bar = LayoutBar(s, c.items, 40, 20);
        EXPECT_EQ(bar.valid, c.valid) << c.name;
        if (!c.valid) continue;
        EXPECT_FALSE(bar.paging) << c.name;
        EXPECT_EQ(bar.buttonWidth, c.entryWidth) << c.name;
        EXPECT_EQ(bar.fit, c.fit) << c.name;
    }
}

TEST(PullDownBar, KeysWrapAndScrollTheShownButtons) {
    // Items and the first shown button count from 1, so a target of 0 means that the key moved
    // nothing. When the bar pages, the last page starts at items - fit + 1: four items with two
    // shown give 3.
    struct Case {
        const char* name;
        uint32_t key;
        int32_t current, items, first, fit;
        int32_t target, newFirst;
    } cases[] = {
        {"left on the first wraps to the last", kLeft, 1, 4, 1, 4, 4, 1},
        {"right on the last wraps to the first", kRight, 4, 4, 1, 4, 1, 1},
        {"right", kRight, 2, 4, 1, 4, 3, 1},
        {"space is not a move", kSpace, 2, 4, 1, 4, 0, 1},
        {"current outside the bar", kRight, 5, 4, 1, 4, 0, 1},
        {"paging: right past the shown scrolls one", kRight, 2, 4, 1, 2, 3, 2},
        {"paging: left wraps to the last page", kLeft, 1, 4, 1, 2, 4, 3},
        {"paging: right wraps to the first page", kRight, 4, 4, 3, 2, 1, 1},
    };
    for (const Case& c : cases) {
        BarKeyMove m = MoveOnBar(c.key, c.current, c.items, c.first, c.fit);
        EXPECT_EQ(m.target, c.target) << c.name;
        EXPECT_EQ(m.first, c.newFirst) << c.name;
    }
    // The start stays between 1 and items - fit + 1, here 3. In the last call more buttons fit
    // than there are items, and the start stays at 1.
    EXPECT_EQ(ScrollBar(1, -1, 4, 2), 1);
    EXPECT_EQ(ScrollBar(1, 1, 4, 2), 2);
    EXPECT_EQ(ScrollBar(3, 1, 4, 2), 3);
    EXPECT_EQ(ScrollBar(1, 1, 2, 4), 1);
    // "<<" and ">>" side by side at the right end of a 338-pixel bar (margin 1, gap 2).
    BarSettings s;
    s.gap = 2;
    // The right button ends at the margin, 338 - 1 - 20 = 317; the left one stands a gap and its
    // own width before it, 317 - 2 - 20 = 295.
    EXPECT_EQ(BarScrollButtonX(s, 20, true), 317);
    EXPECT_EQ(BarScrollButtonX(s, 20, false), 295);
}

TEST(PullDownDropDown, ColumnsPlaceAndPaging) {
    DropDownSettings s;
    s.stripWidth = 84;
    s.heightLimit = DropDownHeightLimit(480, 84, 3, 5);
    EXPECT_EQ(s.heightLimit, 388);

    // Ten items under the third bar button: two columns of eight, strip under the button.
    DropDownLayout ten = LayoutDropDown(s, 10, 169, 41);
    ASSERT_TRUE(ten.valid);
    // Eight rows take 8 * 45 + 7 * 3 = 381 of the 388 pixels; a ninth would bring it to 429.
    EXPECT_EQ(ten.rows, 8);
    EXPECT_EQ(ten.columns, 2);
    EXPECT_FALSE(ten.paging);
    EXPECT_EQ(ten.width, 251);
    EXPECT_EQ(ten.height, 394);
    EXPECT_EQ(ten.y, 41);
    // The window starts 4 to the left of the bar button, so that its items line up with the
    // button's edge.
    EXPECT_EQ(DropDownOpenX(s, ten, 169), 165);
    DropDownPoint ninth = DropDownItemPlace(s, ten, 8);
    EXPECT_EQ(ninth.x, 4 + 123);
    EXPECT_EQ(ninth.y, 5 + 4);
    EXPECT_EQ(DropDownItemPlace(s, ten, 7).y, 5 + 4 + 7 * 48);

    // One column: the height follows the items.
    DropDownLayout three = LayoutDropDown(s, 3, 1, 41);
    EXPECT_EQ(three.height, 5 + 8 + 3 * 45 + 2 * 3);

    // Under the last bar button 40 items need five columns; three fit from x 253, and the rest pages.
    DropDownLayout many = LayoutDropDown(s, 40, 253, 41);
    ASSERT_TRUE(many.valid);
    // Columns is what all items need at full height, 40 / 8 = 5; shown is what fits beside the
    // anchor. Three columns are 374 wide and fit into the 387 pixels right of 253, four would need
    // 497. Paging gives up one row for the scroll buttons, which leaves 7 rows and 3 * 7 = 21
    // slots.
    EXPECT_EQ(many.columns, 5);
    EXPECT_EQ(many.shown, 3);
    EXPECT_TRUE(many.paging);
    EXPECT_EQ(many.rows, 7);
    EXPECT_EQ(many.slots, 21);
    EXPECT_EQ(many.width, 3 * 120 + 8 + 2 * 3);
    EXPECT_EQ(DropDownOpenX(s, many, 253), 249);
    DropDownPoint up = DropDownPageUpPlace(s, many), down = DropDownPageDownPlace(s, many);
    EXPECT_EQ(up.x, 4);
    EXPECT_EQ(up.y, 5 + 4 + 48 * 7);
    // The down button is flush with the right edge of the last shown column, not with the last
    // column of the list.
    EXPECT_EQ(down.x, 4 + 123 * 2 + 120 - 45);

    // Too wide for even one column at the anchor: one column, opened flush to the right.
    DropDownLayout wide = LayoutDropDown(s, 20, 600, 41);
    ASSERT_TRUE(wide.valid);
    EXPECT_EQ(wide.shown, 1);
    // One column is 120 + 8 = 128 wide and would pass the screen from 600, so the anchor gives way
    // and the window opens at 512.
    EXPECT_EQ(DropDownOpenX(s, wide, 600), 640 - 128);

    // Opening upwards: the bottom at the anchor, no strip above the items.
    DropDownSettings upward = s;
    upward.fromBottom = 1;
    DropDownLayout u = LayoutDropDown(upward, 3, 1, 437);
    EXPECT_EQ(u.y, 437 - u.height);
    // The strip would be between the bar and the items, so opening upwards leaves the first item
    // only the margin of 4 above it.
    EXPECT_EQ(DropDownItemPlace(upward, u, 0).y, 4);
}

TEST(PullDownDropDown, EditorPlacementCountsTheScreenWidthOnly) {
    DropDownSettings s;
    s.editorPlacement = true;
    s.heightLimit = 388;
    struct Case {
        const char* name;
        int32_t items, anchorX;
        int32_t shown, x;
        bool paging;
    };
    // In this mode the anchor does not reduce the number of columns: 620 wide from x 250 runs past
    // 640 and still does not page, while the ordinary placement above pages from the same anchor.
    // The window starts 3 left of the anchor, so 600 gives 597.
    const Case cases[] = {
        // 40 items need five columns (620 wide): all fit the 640 screen even from x 253.
        {"five columns from the middle", 40, 253, 5, 250, false},
        {"one column near the right edge stays there", 3, 600, 1, 597, false},
        // Seven columns (866) pass the screen: five fit (620 <= 640), the rest pages.
        {"seven columns page by five", 7 * 7, 64, 5, 61, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DropDownLayout layout = LayoutDropDown(s, c.items, c.anchorX, 41);
        ASSERT_TRUE(layout.valid);
        EXPECT_EQ(layout.shown, c.shown);
        EXPECT_EQ(layout.paging, c.paging);
        EXPECT_EQ(layout.x, c.x);
        // Here the opening place is the one already in the layout; the two must not differ.
        EXPECT_EQ(DropDownOpenX(s, layout, c.anchorX), c.x);
    }
}

TEST(PullDownDropDown, RefusesLayoutsWithoutRows) {
    // The pitch is item height plus row gap and divides the height, so 0 and negative values must
    // be refused. In the last case one row fits, but 30 columns have to page, and the scroll row
    // takes that only row.
    struct Case {
        const char* name;
        int32_t heightLimit, itemHeight, rowGap, items, anchorX;
    } cases[] = {
        {"no items", 388, 45, 3, 0, 1},
        {"limit below the margin", 3, 45, 3, 2, 1},
        {"zero pitch", 388, 0, 0, 2, 1},
        {"negative pitch", 388, -10, 3, 2, 1},
        {"one row that paging would take", 60, 45, 3, 30, 500},
    };
    for (const Case& c : cases) {
        DropDownSettings s;
        s.heightLimit = c.heightLimit;
        s.itemHeight = c.itemHeight;
        s.rowGap = c.rowGap;
        EXPECT_FALSE(LayoutDropDown(s, c.items, c.anchorX, 41).valid) << c.name;
    }
}

TEST(PullDownDropDown, KeysMoveLeaveAndScroll) {
    // Items count from 0. A first of -1 stands for a drop-down that does not page, and a target of
    // -1 for no move, whether the key leaves or is ignored. With 30 items in columns of 7 and 14
    // slots, the last view starts at 21: columns 3 and 4, the latter with two items. Right from 25
    // would reach 32, so it stops at 29 while paged; without paging the same overshoot leaves the
    // drop-down.
    struct Case {
        const char* name;
        uint32_t key;
        int32_t current, items, rows, first, slots;
        bool leave;
        int32_t target, newFirst;
    } cases[] = {
        {"down", kDown, 0, 10, 8, -1, 0, false, 1, -1},
        {"down wraps", kDown, 9, 10, 8, -1, 0, false, 0, -1},
        {"up wraps", kUp, 0, 10, 8, -1, 0, false, 9, -1},
        {"one column: left leaves", kLeft, 2, 5, 8, -1, 0, true, -1, -1},
        {"one column: right leaves", kRight, 2, 5, 8, -1, 0, true, -1, -1},
        {"first column: left leaves", kLeft, 3, 10, 8, -1, 0, true, -1, -1},
        {"second column: left", kLeft, 9, 10, 8, -1, 0, false, 1, -1},
        {"right into the short column", kRight, 1, 10, 8, -1, 0, false, 9, -1},
        {"right past the short column leaves", kRight, 3, 10, 8, -1, 0, true, -1, -1},
        {"paged: down past the view scrolls a column", kDown, 13, 30, 7, 0, 14, false, 14, 7},
        {"paged: up to the last scrolls to the end", kUp, 0, 30, 7, 0, 14, false, 29, 21},
        {"paged: down to the first scrolls home", kDown, 29, 30, 7, 21, 14, false, 0, 0},
        {"paged: left before the view scrolls back", kLeft, 8, 30, 7, 7, 14, false, 1, 0},
        {"paged: right beyond the view scrolls on", kRight, 8, 30, 7, 0, 14, false, 15, 7},
        {"paged: right beyond the end goes to the last", kRight, 25, 30, 7, 14, 14, false, 29, 21},
        {"paged: right past the end inside the view", kRight, 24, 30, 7, 21, 14, false, 29, 21},
        {"paged: right with the end in view leaves", kRight, 28, 30, 7, 21, 14, true, -1, 21},
        {"paged: right inside the view", kRight, 1, 30, 7, 0, 14, false, 8, 0},
        {"space is not a move", kSpace, 1, 10, 8, -1, 0, false, -1, -1},
        {"current outside the list", kDown, 10, 10, 8, -1, 0, false, -1, -1},
    };
    for (const Case& c : cases) {
        DropDownKeyMove m = MoveInDropDown(c.key, c.current, c.items, c.rows, c.first, c.slots);
        EXPECT_EQ(m.leave, c.leave) << c.name;
        EXPECT_EQ(m.target, c.target) << c.name;
        EXPECT_EQ(m.first, c.newFirst) << c.name;
    }
}

// Every character 10 wide.
class FixedWidth : public ITextMeasurer {
public:
    // Gives widths that can be worked out by hand: "E..." is 40 and "DIS..." is 60.
    TextExtent Measure(std::u16string_view text) override {
        return {static_cast<int32_t>(10 * text.size()), 12};
    }
};

TEST(PullDownBar, EditorWindowTextIsCutToTheButton) {
    // The text has to be narrower than the button, not just as wide. "EDITS" is 50 in 50 and is
    // cut; "ED..." would be 50 again, so "E..." remains. In 65 pixels "DIS..." fits with 60, and
    // "DISP..." with 70 does not. The dots are the least that is returned, even at 30 in a width
    // of 20, and an empty text in width 0 gives them too.
    struct Case {
        const char* name;
        std::u16string text;
        int32_t width;
        std::u16string shown;
    } cases[] = {
        {"narrower stays", u"EDIT", 41, u"EDIT"},
        {"as wide is cut", u"EDITS", 50, u"E..."},
        {"longest start that fits", u"DISPLAY", 65, u"DIS..."},
        {"nothing fits", u"DISPLAY", 20, u"..."},
        {"empty text in no width", u"", 0, u"..."},
    };
    FixedWidth measurer;
    for (const auto& c : cases) EXPECT_EQ(CutBarText(c.text, c.width, measurer), c.shown) << c.name;
}

} // namespace
