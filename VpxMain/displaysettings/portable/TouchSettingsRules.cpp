#include "VpxMain/displaysettings/portable/TouchSettingsRules.h"

std::array<uint8_t, kTouchSettingsBytes> MakeTouchRecord(const TouchValues& values) {
    std::array<uint8_t, kTouchSettingsBytes> record{};
    record[0] = values.disabled;
    record[1] = values.cursor;
    record[2] = static_cast<uint8_t>(values.keypadError & 0xFF);
    record[3] = static_cast<uint8_t>(values.keypadError >> 8);
    return record;
}

uint8_t ChosenCursorByte(int listSelection, uint8_t controllerByte) {
    return listSelection >= 0 && listSelection <= 2 ? static_cast<uint8_t>(listSelection) : controllerByte;
}

bool TouchRowIsPair(int row) { return row >= 0 && row < 8 && row != kTouchListRow; }

namespace {
int Wrap(int row) { return (row + kTouchRows) % kTouchRows; }
} // namespace

TouchFocus MoveTouchFocus(const TouchFocus& from, TouchArrow arrow) {
    TouchFocus to = from;
    switch (arrow) {
    case TouchArrow::Left:
        if (from.column == 1) {
            to.column = 0;
        } else {
            to.row = Wrap(from.row - 1);
            to.column = TouchRowIsPair(to.row) ? 1 : 0;
        }
        break;
    case TouchArrow::Right:
        if (from.column == 0 && TouchRowIsPair(from.row)) {
            to.column = 1;
        } else {
            to.row = Wrap(from.row + 1);
            to.column = 0;
        }
        break;
    case TouchArrow::Up:
    case TouchArrow::Down: {
        int wanted = TouchRowIsPair(from.row) ? from.column : from.rememberRight;
        to.row = Wrap(from.row + (arrow == TouchArrow::Down ? 1 : -1));
        to.rememberRight = wanted;
        to.column = TouchRowIsPair(to.row) ? wanted : 0;
        return to;
    }
    }
    to.rememberRight = to.column;
    return to;
}
