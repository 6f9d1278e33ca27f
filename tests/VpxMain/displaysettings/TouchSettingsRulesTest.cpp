// The touch dialog's record and focus moves.
#include "VpxMain/displaysettings/portable/TouchSettingsRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using A = TouchArrow;

// Rows: 0 scroll, 1 page, 2 select, 3 copy, 4 zoom, 5 list, 6 keypad, 7 error, 8 OK, 9 Cancel.
struct Path {
    const char* name;
    // The third value carries the column across rows with one control: both Down walks pass {9,
    // 0}, yet one goes on to {0, 1} and the other to {0, 0}.
    TouchFocus start;
    std::vector<A> keys;
    // Needs one entry for each key, since the loop indexes it by the key's position.
    std::vector<std::pair<int, int>> visited; // row, column after each key
};

TEST(TouchSettingsRules, ArrowsWalkTheGrid) {
    const Path paths[] = {
        {"down from Error's DISABLE comes back to DISABLE",
         {7, 1, 1},
         {A::Down, A::Down, A::Down},
         {{8, 0}, {9, 0}, {0, 1}}},
        {"down from Error's ENABLE comes back to ENABLE",
         {7, 0, 0},
         {A::Down, A::Down, A::Down},
         {{8, 0}, {9, 0}, {0, 0}}},
        {"up over the list keeps DISABLE", {6, 1, 1}, {A::Up, A::Up}, {{5, 0}, {4, 1}}},
        {"up from the first row goes to Cancel", {0, 0, 0}, {A::Up}, {{9, 0}}},
        {"left from the first row goes to Cancel", {0, 0, 0}, {A::Left}, {{9, 0}}},
        {"left from a left control takes the previous row's DISABLE", {2, 0, 0}, {A::Left}, {{1, 1}}},
        {"left onto the list takes its only control", {6, 0, 0}, {A::Left}, {{5, 0}}},
        {"left from DISABLE takes ENABLE of the row", {3, 1, 1}, {A::Left}, {{3, 0}}},
        {"right walks the rows in reading order",
         {4, 0, 0},
         {A::Right, A::Right, A::Right, A::Right},
         {{4, 1}, {5, 0}, {6, 0}, {6, 1}}},
        {"right from Cancel starts again at the top", {9, 0, 0}, {A::Right}, {{0, 0}}},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        TouchFocus focus = path.start;
        for (size_t i = 0; i < path.keys.size(); ++i) {
            // The whole result is fed into the next move, including the remembered column, which
            // the comparison below leaves out.
            focus = MoveTouchFocus(focus, path.keys[i]);
            EXPECT_EQ(std::make_pair(focus.row, focus.column), path.visited[i]) << "after key " << i;
        }
    }
}

TEST(TouchSettingsRules, RecordAndCursorByte) {
    auto record = MakeTouchRecord({0x11, 2, 0x0201});
    // The word 0x0201 is stored low byte first as 0x01, 0x02; the 28 bytes not listed are zero.
    std::array<uint8_t, 32> expected{0x11, 2, 0x01, 0x02};
    EXPECT_EQ(record, expected);
    // The list shows the controller's index; one it does not hold stays as the controller sent it.
    struct Case {
        // Selections 0 and 2 win over the controller's index. With -1, no selection, or 3, past
        // the list's end, the controller's byte is returned, even 255.
        int selection;
        uint8_t controller;
        uint8_t sent;
    } cases[] = {{0, 1, 0}, {2, 0, 2}, {-1, 7, 7}, {-1, 255, 255}, {3, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ChosenCursorByte(c.selection, c.controller), c.sent)
            << c.selection << " " << int(c.controller);
}

} // namespace
