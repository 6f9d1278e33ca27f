// The main menu's arithmetic: how the top column places and pages its buttons, how a sub-menu lays out
// its columns beside its top button, and where the navigation keys of both go. Every divisor comes from
// settings the controller and the presets may choose: a layout whose rows come out below 1 is refused
// (valid = false) and the caller leaves its window as it was.
#pragma once
#include <cstdint>

// The top column.
struct TopColumnSettings {
    int32_t height = 394;      // 105
    int32_t topMargin = 6;     // 120
    int32_t buttonHeight = 58; // 122
    int32_t gap = 2;           // 124
    int32_t scrollSide = 40;   // 117
    int32_t shrinkLimit = 47;  // 129: paging shrinks the buttons only above it
};

struct TopColumnPage {
    bool valid = false;
    bool paging = false;
    int32_t rows = 0;
    int32_t buttonHeight = 0;
    int32_t topMargin = 0; // paging turns a margin above 4 into 3
    int32_t page = 0;      // the page index clamped to the list
    bool upEnabled = false;
    bool downEnabled = false;
};

// Rows that fit: (height - top margin) / (button height + gap - 1); 0 when below 1.
int32_t TopColumnRows(const TopColumnSettings& s);
TopColumnPage LayoutTopColumn(const TopColumnSettings& s, int32_t displayed, int32_t page);
// The last page of a list of n items in pages of rows.
int32_t LastTopPage(int32_t displayed, int32_t rows);
// y of display index i.
int32_t TopButtonY(const TopColumnPage& page, int32_t gap, int32_t index);

// The ladder editor's top column: rows by (height - margin) / (button height + gap), and a paging layout
// that spreads the rows over the height. One row pages a button at a time with the set gap (the spread
// would divide by rows - 1); no row shows no button (valid = false).
struct EditorTopColumnSettings {
    int32_t height = 0;       // 105
    int32_t margin = 0;       // 119: above the first button and below the last
    int32_t buttonHeight = 0; // 121
    int32_t gap = 0;          // 123
    int32_t pageSide = 0;     // 117: the square page buttons
    int32_t shrinkBelow = 0;  // 128: paging shrinks the buttons when this is below their height
};

struct EditorTopColumn {
    bool valid = false;
    bool paging = false;
    int32_t rows = 0;
    int32_t buttonHeight = 0;
    int32_t gap = 0; // the gap used, which the panel keeps as its new 123
    int32_t margin = 0;
};

EditorTopColumn LayoutEditorTopColumn(const EditorTopColumnSettings& s, int32_t displayed);
// The panel's left edge: the offset from the parent's left, or from its right edge.
int32_t EditorTopPanelLeft(int32_t offset, int32_t parentWidth, int32_t panelWidth, bool fromRight);

// A navigation key on the top column: the target index, and the page it lies on. No target (-1) for
// any other key, an empty list, or a page move that is not possible.
struct TopKeyMove {
    int32_t target = -1;
    int32_t page = 0;
    bool pageTurn = false; // the target is the new page's current item, which the panel knows
};
TopKeyMove MoveOnTopColumn(uint32_t key, int32_t current, int32_t displayed, int32_t rows, int32_t page);

// A sub-menu.
struct SubMenuSettings {
    int32_t strip = 5;         // 201
    int32_t rightToLeft = 0;   // 203
    int32_t rightLimit = 640;  // 206
    int32_t heightLimit = 394; // 207: the top panel's height
    int32_t itemWidth = 150;   // 222
    int32_t itemHeight = 50;   // 223
    int32_t leftMargin = 6;    // 226
    int32_t topMargin = 6;     // 227
    int32_t columnGap = 5;     // 230
    int32_t rowGap = 3;        // 231
    // The editor's fit to the left: columns wider than x still fit up to 2 x - 206.
    bool editorLeftFit = false;
};

struct SubMenuLayout {
    bool valid = false;
    int32_t rows = 0;    // rows per column; one fewer while paging (the freed row holds the scroll buttons)
    int32_t columns = 0; // columns needed
    int32_t shown = 0;   // columns shown
    bool paging = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// (207 - 227) / (223 + 231), 0 when below 1.
int32_t SubMenuRows(const SubMenuSettings& s);
int32_t SubMenuWidth(const SubMenuSettings& s, int32_t columns);
// n displayed items at the anchor (x, y): the top button's edge facing the sub-menu, its top minus 227;
// the sub-menu is kept between panelTop and panelBottom, the top panel's edges.
SubMenuLayout LayoutSubMenu(const SubMenuSettings& s, int32_t displayed, int32_t x, int32_t y,
                            int32_t panelTop, int32_t panelBottom);

struct SubMenuPoint {
    int32_t x = 0;
    int32_t y = 0;
};
// Item slot k of the shown columns (column k / rows, row k mod rows).
SubMenuPoint SubMenuItemPlace(const SubMenuSettings& s, const SubMenuLayout& layout, int32_t slot);
// The scroll buttons' row top, and the x of page-up and page-down (squares of the item height).
SubMenuPoint SubMenuPageUpPlace(const SubMenuSettings& s, const SubMenuLayout& layout);
SubMenuPoint SubMenuPageDownPlace(const SubMenuSettings& s, const SubMenuLayout& layout);

// A navigation key in a sub-menu (items numbered column by column): the target and the first visible
// index. No target (-1) for other keys, a current index outside the list, or fewer than 2 items.
struct SubKeyMove {
    int32_t target = -1;
    int32_t first = 0;
};
SubKeyMove MoveInSubMenu(uint32_t key, int32_t current, int32_t displayed, int32_t rows, int32_t first,
                         int32_t shownColumns);
// The focus after a scroll to first: brought into the visible slots, always inside the list.
int32_t FocusAfterScroll(int32_t focus, int32_t displayed, int32_t rows, int32_t first, int32_t slots);
