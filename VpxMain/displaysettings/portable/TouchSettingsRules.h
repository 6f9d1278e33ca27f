// The touch-operation dialog's decisions without windows: the record sent back to the controller, when
// it is sent, and how the arrow keys move the focus over the dialog's grid of rows.
#pragma once
#include "VpxMain/transfer/portable/RequestCodes.h"

#include <array>
#include <cstdint>

// What the controller last sent (bytes 8-11 of its parameter update) and what the dialog chose.
struct TouchValues {
    uint8_t disabled = 0;     // one bit per touch operation, set = DISABLE
    uint8_t cursor = 0;       // job cursor movement: the list index
    uint16_t keypadError = 0; // 0x0001 numeric keypad disabled, 0x0002 error dialog disabled
    bool operator==(const TouchValues&) const = default;
};

std::array<uint8_t, kTouchSettingsBytes> MakeTouchRecord(const TouchValues& values);

// The cursor byte that OK sends: the list's choice, or the controller's own byte when the list shows
// none (the controller sent an index the list does not hold), so that nothing is changed unasked.
uint8_t ChosenCursorByte(int listSelection, uint8_t controllerByte);

// Rows 0-9 top to bottom: pair rows (ENABLE left, DISABLE right), row 5 the list, 8 OK, 9 Cancel.
inline constexpr int kTouchRows = 10;
inline constexpr int kTouchListRow = 5;
bool TouchRowIsPair(int row);

struct TouchFocus {
    int row = 0;
    int column = 0;        // 0 left, 1 right (DISABLE)
    int rememberRight = 0; // the column a pair row reached by Up or Down takes after a one-control row
    bool operator==(const TouchFocus&) const = default;
};
enum class TouchArrow { Left, Right, Up, Down };
TouchFocus MoveTouchFocus(const TouchFocus& from, TouchArrow arrow);
