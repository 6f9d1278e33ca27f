// The pull-down bar's arithmetic: where the bar and its buttons go (paging when "－..." does not fit a
// button), how a drop-down lays out its columns under its bar button, and where the keys of both go.
// Every divisor comes from settings the controller and the presets may choose: a layout whose button
// width or rows come out below 1 is refused (valid = false) and the caller leaves its window as it was.
#pragma once
#include "ui/widgets/portable/CaptionLayout.h"

#include <cstdint>
#include <string>

struct BarSettings {
    int32_t fromBottom = 0;     // 101
    int32_t offset = 0;         // 102
    int32_t left = 0;           // 103
    int32_t width = 338;        // 105
    int32_t height = 43;        // 106
    int32_t screenHeight = 480; // 113
    int32_t gap = 0;            // 122
    int32_t vMargin = 2;        // 123
    int32_t hMargin = 1;        // 124
};

struct BarLayout {
    bool valid = false;
    int32_t top = 0; // the bar's top on the screen
    int32_t buttonWidth = 0;
    int32_t buttonHeight = 0;
    bool paging = false;
    int32_t fit = 0; // buttons shown at once
};

// n top items; textWidth is the width of "－..." in the bar's font, scrollWidth that of "<<".
BarLayout LayoutBar(const BarSettings& s, int32_t items, int32_t textWidth, int32_t scrollWidth);
// The ladder editor's bar sizes its entries itself, so that they share the whole bar and are centred:
// entry width (width - (n + 1) x gap) / n and the left margin that centres them; both 0 without entries.
// LayoutBar then arranges them with that margin.
struct BarSizing {
    int32_t entryWidth = 0;
    int32_t leftMargin = 0;
};
BarSizing SizeEditorBar(int32_t width, int32_t items, int32_t gap);
// x of the k-th shown button (from 0); y is the vertical margin.
int32_t BarButtonX(const BarSettings& s, const BarLayout& layout, int32_t slot);

// Left and Right on the bar: the next index with wrap-around (1-based), and the first visible index
// when the move leaves the shown buttons. No target (0) for other keys or an index outside 1 to n.
struct BarKeyMove {
    int32_t target = 0;
    int32_t first = 1;
};
BarKeyMove MoveOnBar(uint32_t key, int32_t current, int32_t items, int32_t first, int32_t fit);
// x of "<<" (forward false) and ">>" in paging mode: side by side at the bar's right end, each as wide as
// "<<".
int32_t BarScrollButtonX(const BarSettings& s, int32_t scrollWidth, bool forward);
// "<<" (step -1) and ">>" (+1) in paging mode: the first visible index moved by one, kept in the list.
int32_t ScrollBar(int32_t first, int32_t step, int32_t items, int32_t fit);

struct DropDownSettings {
    int32_t fromBottom = 0;    // 101
    int32_t screenWidth = 640; // 112
    int32_t stripWidth = 338;  // 203: the bar button's width
    int32_t stripHeight = 5;   // 204
    int32_t heightLimit = 388; // 205
    int32_t itemWidth = 120;   // 222
    int32_t itemHeight = 45;   // 223
    int32_t columnGap = 3;     // 225
    int32_t rowGap = 3;        // 226
    int32_t leftMargin = 4;    // 251
    int32_t topMargin = 4;     // 252
    // The editor's placement: the left edge 3 pixels left of the anchor, the columns limited by the
    // screen's width alone, and no move when opened.
    bool editorPlacement = false;
};

// 205 for a bar: the screen height less the bar button width, the row gap and the strip height.
int32_t DropDownHeightLimit(int32_t screenHeight, int32_t barButtonWidth, int32_t rowGap,
                            int32_t stripHeight);

struct DropDownLayout {
    bool valid = false;
    int32_t rows = 0;    // rows per column; one fewer while paging (the freed row holds the scroll buttons)
    int32_t columns = 0; // columns needed
    int32_t shown = 0;   // columns shown
    bool paging = false;
    int32_t slots = 0; // items visible at once while paging
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};
// n displayed items hanging from the anchor (the bar button's left edge and its bottom edge, or its
// top edge when the bar opens upwards: the drop-down's bottom then lies at the anchor).
DropDownLayout LayoutDropDown(const DropDownSettings& s, int32_t items, int32_t anchorX, int32_t anchorY);
int32_t DropDownWidth(const DropDownSettings& s, int32_t columns);

struct DropDownPoint {
    int32_t x = 0;
    int32_t y = 0;
};
// Slot k of the shown columns (column k / rows, row k mod rows).
DropDownPoint DropDownItemPlace(const DropDownSettings& s, const DropDownLayout& layout, int32_t slot);
// The scroll row: page-up's and page-down's places (squares of the item height).
DropDownPoint DropDownPageUpPlace(const DropDownSettings& s, const DropDownLayout& layout);
DropDownPoint DropDownPageDownPlace(const DropDownSettings& s, const DropDownLayout& layout);
// x when opened: the strip under the bar button, or flush with the screen's right edge.
int32_t DropDownOpenX(const DropDownSettings& s, const DropDownLayout& layout, int32_t anchorX);

// A navigation key in a drop-down (items numbered column by column; first is -1 while it never paged).
// leave: the key goes to the bar (the neighbouring top item); else target and the new first index.
// No target (-1) for other keys or a current index outside the list.
struct DropDownKeyMove {
    bool leave = false;
    int32_t target = -1;
    int32_t first = -1;
};
DropDownKeyMove MoveInDropDown(uint32_t key, int32_t current, int32_t items, int32_t rows, int32_t first,
                               int32_t slots);

// The editor's bar button text for a client width: the text when narrower, else the longest start of it
// followed by "..." that is narrower (down to "...").
std::u16string CutBarText(const std::u16string& text, int32_t width, ITextMeasurer& measurer);
