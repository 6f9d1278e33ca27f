// The row-and-column model of the pendant's button panels: where a button goes, how many rows fit in a
// screen area, which display indexes make up the current page, and which button a press hits.
#pragma once
#include <cstdint>
#include <vector>

struct GridMetrics {
    int32_t buttonWidth = 0;
    int32_t buttonHeight = 0;
    int32_t horizontalGap = 0;
    int32_t verticalGap = 0;
    int32_t leftMargin = 0;
    int32_t topMargin = 0;
};

struct GridPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Top-left corner of the button at (column, row).
GridPoint PlaceInGrid(const GridMetrics& grid, int32_t column, int32_t row);

// Rows of buttons that fit in an area: (area height - top offset) / (button height + vertical gap),
// 0 when nothing fits or the row pitch is not positive.
int32_t RowsPerPage(int32_t areaHeight, int32_t topOffset, int32_t buttonHeight, int32_t verticalGap);

// Display indexes [first, end) of a page. A start at or past the end of the list moves to its last
// index; a negative start gives the empty range {-1, -1}.
struct PageRange {
    int32_t first = -1;
    int32_t end = -1;
};
PageRange PageRangeOf(int32_t rowsPerPage, int32_t page, int32_t displayedCount);

// What the page queries need of each displayed button.
struct ButtonLook {
    bool hasWindow = true;
    bool selected = false;
    bool pressed = false;
};

// The first selected button of the page; when none is, the page's first index, which the caller marks
// selected (*markFirst = true). -1 when nothing is displayed or the page has no valid start.
int32_t SelectedOnPage(const std::vector<ButtonLook>& displayed, int32_t rowsPerPage, int32_t page,
                       bool* markFirst);
// The first pressed button of the page, or -1.
int32_t PressedOnPage(const std::vector<ButtonLook>& displayed, int32_t rowsPerPage, int32_t page);

// A windowless button as the hit test sees it.
struct HitBox {
    bool present = true; // false for an empty slot of the list
    bool used = true;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Index of the first present, used button from `first` on whose box holds (x, y), both edges included;
// -1 when none does.
int32_t HitTest(const std::vector<HitBox>& buttons, int32_t first, int32_t x, int32_t y);
