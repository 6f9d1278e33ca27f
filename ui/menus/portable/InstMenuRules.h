// The instruction-list menu's arithmetic: how its top items fill columns from the right edge, how a
// sub-menu opens to the left of its top item and pages, where the arrow keys go in both, and how a sub
// item's caption is fitted into two lines. Every divisor is a size the caller chose: with no row, no
// item or a paging sub-menu without a row for items, nothing is placed or moved.
#pragma once
#include "ui/widgets/portable/CaptionLayout.h"

#include <cstdint>
#include <string>
#include <string_view>

// The top panel. Rows come out at most n; 0 when not even one button fits.
int32_t InstMenuRows(int32_t menuHeight, int32_t rowGap, int32_t buttonHeight, int32_t displayed);
int32_t InstMenuColumns(int32_t displayed, int32_t rows);
int32_t InstMenuWidth(int32_t buttonWidth, int32_t columns, int32_t leftMargin, int32_t columnGap);

// An arrow key on the top panel (items numbered down the columns): the new index, or -1 for another key,
// no rows or a current index outside the list.
int32_t MoveOnInstMenu(uint32_t key, int32_t current, int32_t displayed, int32_t rows);

struct InstSubSettings {
    int32_t areaHeight = 0; // the top panel's height
    int32_t buttonWidth = 0;
    int32_t buttonHeight = 0;
    int32_t columnGap = 0;
    int32_t rowGap = 0;
    int32_t columnOffset = 0;
    int32_t topOffset = 0;
    int32_t tabWidth = 5;
};

struct InstSubLayout {
    bool valid = false;
    int32_t rows = 0;    // item rows; one fewer than fit while paging (that row holds the scroll buttons)
    int32_t columns = 0; // columns needed
    int32_t visible = 0; // columns shown
    bool paging = false;
    int32_t perPage = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// n displayed items opening to the left of anchorX (the top item's left edge), from anchorY (its top
// minus the top offset), kept within the menu's top and bottom. When not even one column fits left of
// the anchor, one column is placed at x 0.
InstSubLayout LayoutInstSubMenu(const InstSubSettings& s, int32_t displayed, int32_t anchorX, int32_t anchorY,
                                int32_t menuTop, int32_t menuBottom);

struct InstSubPoint {
    int32_t x = 0;
    int32_t y = 0;
};
// Slot p of a page: column p / rows, row p mod rows.
InstSubPoint InstSubItemPlace(const InstSubSettings& s, const InstSubLayout& layout, int32_t slot);
// The scroll buttons' row, and the left edges of the previous- and next-page squares.
InstSubPoint InstSubPreviousPlace(const InstSubSettings& s, const InstSubLayout& layout);
InstSubPoint InstSubNextPlace(const InstSubSettings& s, const InstSubLayout& layout);

// An arrow key in a sub-menu. first is the first visible index (-1 while the sub-menu does not page);
// page is the first index of the page to show, or -1 when the page stays.
struct InstSubMove {
    int32_t target = -1;
    int32_t page = -1;
};
InstSubMove MoveInInstSubMenu(uint32_t key, int32_t current, int32_t displayed, int32_t rows, int32_t first,
                              int32_t visibleColumns);
// The first index of the page that holds the current item.
int32_t InstSubPageOf(int32_t current, int32_t displayed, int32_t rows, int32_t visibleColumns);

// Caption fitting of a sub item: one line when it fits the available width; otherwise two lines of
// twice the text height, shortened with "..." until it wraps into them, and split by a line feed after
// the first character whose prefix width plus one character reaches the available width.
class IWrapMeasurer : public ITextMeasurer {
public:
    // The height of the text word-wrapped to width.
    virtual int32_t WrappedHeight(std::u16string_view text, int32_t width) = 0;
};
struct FittedCaption {
    bool oneLine = true;
    std::u16string text;
};
FittedCaption FitInstCaption(std::u16string_view caption, int32_t available, IWrapMeasurer& measurer);
