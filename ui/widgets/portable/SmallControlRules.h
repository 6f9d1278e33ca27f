// The fixed rules of the small controls: the font sizes of each menu component, the start-handle
// picture of a narrow text selection, which colour triple a flat button shows, and the caret's cell
// rectangle.
#pragma once
#include <cstdint>

// Component types of the menu fonts.
enum ComponentType : int32_t {
    kComponentMainMenu = 0,
    kComponentPullDown = 1,
    kComponentInstList = 2,
    kComponentTabMenu = 3,
};

// Point size of the normal or bold font of size index 0-3 of a component type; 0 when the type has no
// row or the index is outside 0-3.
int32_t ComponentFontPoints(int32_t componentType, int32_t sizeIndex, bool bold);

// Icons of the text-selection marker.
inline constexpr int32_t kIconCursorEnd = 134;
inline constexpr int32_t kIconCursorStart = 135;
// The start handle's icon for a selection this many pixels wide, one that shows both handles; 0 when
// the selection is wide enough (over 34 pixels) for two separate handles.
int32_t NarrowSelectionIcon(int32_t selectionWidth);

// The colour triples of a flat button.
enum class FlatLook { Normal, Disabled, Pressed, Focus };
struct FlatButtonState {
    bool selected = false; // held down
    bool disabled = false;
    bool focused = false;
    bool focusColouring = false;
    bool toggle = false;
    bool checked = false;
};
FlatLook ChooseFlatLook(const FlatButtonState& state);

// The caret's rectangle on a character-cell grid. Cell origin (x of the column, y of the row) and cell
// size come from the grid; the margins from the window kind. With grow the caret is widened by (2, 1)
// for narrow carets, else (3, 3); a caret of no width only grows in height.
struct CaretCell {
    int32_t x = 0;
    int32_t y = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t widthInCells = 0;
    int32_t marginX = 0;
    int32_t marginY = 0;
};
struct CaretBox {
    int32_t left, top, right, bottom;
    friend bool operator==(const CaretBox&, const CaretBox&) = default;
};
CaretBox CaretRect(const CaretCell& cell, bool narrow, bool grow);
