/*
 * Answers small display questions from fixed tables and ordered tests, without keeping state
 * between calls. The two table lookups scan up to an end row and return 0 when nothing matches.
 * The flat button's look is the first rule that applies, and the caret is plain arithmetic on its
 * cell.
 */
#include "ui/widgets/portable/SmallControlRules.h"

namespace {

struct FontRow {
    int32_t type;
    int32_t normal[4];
    int32_t bold[4];
};

// Points by size index; the table ends with type -1.
constexpr FontRow kFontRows[] = {
    {kComponentMainMenu, {14, 12, 10, 10}, {14, 12, 9, 9}},
    {kComponentPullDown, {12, 12, 10, 10}, {12, 11, 9, 9}},
    {kComponentInstList, {14, 12, 9, 9}, {14, 12, 9, 9}},
    {kComponentTabMenu, {14, 12, 11, 10}, {14, 12, 10, 9}},
    {-1, {}, {}},
};

struct HandleRow {
    int32_t width;
    int32_t icon;
};

// The first row at least as wide as the selection applies. 20 pixels reuse the 10-pixel picture.
constexpr HandleRow kHandleRows[] = {
    {8, 4546},  {10, 4547}, {12, 4548}, {14, 4549}, {16, 4550}, {18, 4551}, {20, 4547}, {22, 4553},
    {24, 4554}, {26, 4555}, {28, 4556}, {30, 4557}, {32, 4558}, {34, 4559}, {0, 0},
};

} // namespace

int32_t ComponentFontPoints(int32_t componentType, int32_t sizeIndex, bool bold) {
    if (sizeIndex < 0 || sizeIndex > 3) return 0;
    // Type -1 marks the end row, so asking for it also gives 0.
    for (const FontRow* row = kFontRows; row->type != -1; ++row)
        if (row->type == componentType) return bold ? row->bold[sizeIndex] : row->normal[sizeIndex];
    return 0;
}

int32_t NarrowSelectionIcon(int32_t selectionWidth) {
    // The widths must stay ascending, as the first match wins: 9 takes the row of 10 and gives
    // 4547, while 0 or less takes the first row.
    for (const HandleRow* row = kHandleRows; row->width != 0; ++row)
        if (row->width >= selectionWidth) return row->icon;
    return 0;
}

FlatLook ChooseFlatLook(const FlatButtonState& s) {
    bool checkedToggle = s.toggle && s.checked;
    // Being held down outranks disabled; with focus colouring it looks pressed only on a checked
    // toggle.
    if (s.selected) {
        if (s.focusColouring) return checkedToggle ? FlatLook::Pressed : FlatLook::Normal;
        return FlatLook::Pressed;
    }
    if (s.disabled) return FlatLook::Disabled;
    if (s.focused && s.focusColouring) return FlatLook::Focus;
    if (checkedToggle) return FlatLook::Pressed;
    return FlatLook::Normal;
}

CaretBox CaretRect(const CaretCell& c, bool narrow, bool grow) {
    int32_t dx = narrow ? 2 : 3;
    int32_t dy = narrow ? 1 : 3;
    CaretBox r{};
    r.left = c.x + c.marginX;
    r.right = c.widthInCells == 0 ? r.left : r.left + c.cellWidth * c.widthInCells;
    r.top = c.y + c.marginY;
    r.bottom = r.top + c.cellHeight;
    if (grow) {
        if (r.left != r.right) {
            r.left -= dx;
            r.right += dx;
        }
        r.top -= dy;
        // The bottom grows one pixel less than the top: rows 20 to 36 become 17 to 38, or 19 to 36
        // when narrow.
        r.bottom += dy - 1;
    }
    return r;
}
