// The launcher menus' geometry and caption rule: how a bar divides its rectangle, where a pop-up menu goes
// around a point, and how a caption too wide for its button is shortened.
#pragma once
#include "ui/widgets/portable/CaptionLayout.h"

#include <cstdint>
#include <string>
#include <string_view>

struct LauncherRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const LauncherRect&, const LauncherRect&) = default;
};

// A button's cell: type 1 divides the rectangle's width among the shown buttons, other types use cells
// of 80 x 42. No cell (0 x 0) without a shown button.
struct LauncherCell {
    int32_t width = 0;
    int32_t height = 0;
};
LauncherCell LauncherCellSize(int32_t type, const LauncherRect& panel, int32_t shownButtons);

// The rectangle of a pop-up menu with its bottom edge at y, centred on x, kept inside the parent's
// screen rectangle; the grid's extent is the largest column and row of all its buttons.
LauncherRect LauncherShowAtRect(int32_t x, int32_t y, int32_t largestColumn, int32_t largestRow,
                                const LauncherRect& parent);

// The caption unchanged when narrower than width, else its longest beginning followed by "..." that is,
// else "..." alone.
std::u16string LauncherCaption(std::u16string_view caption, int32_t width, ITextMeasurer& measurer);
