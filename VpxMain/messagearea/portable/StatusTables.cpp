/*
 * Holds the status strip's fixed data and the rules that turn it into a layout. The item and icon
 * tables end in a row of kind -1, and both loops that walk them stop there, so that row must stay
 * last. StatusItemOrder widens the item table with kinds 7, 8 and 11, and ArrangeStatusSlots gives
 * each slot its x from the margin and gap it is handed. The icon rows are built once, on first
 * use, and are not changed afterwards.
 */
#include "VpxMain/messagearea/portable/StatusTables.h"

namespace {

// The position of a row matters as well as its content: StatusItemOrder inserts kind 11 before the
// row at index 7, which is kind 10 here.
constexpr StatusItemDef kItems[] = {{0, 24}, {1, 24}, {2, 24},  {3, 24}, {4, 24},
                                    {5, 24}, {9, 24}, {10, 24}, {6, 20}, {-1, 0}};

std::vector<StatusIconDef> BuildIcons() {
    std::vector<StatusIconDef> rows;
    auto range = [&](int32_t kind, int32_t first, int32_t last, int32_t base) {
        // The base is added to the value itself, not to its distance from first.
        for (int32_t v = first; v <= last; ++v) rows.push_back({kind, v, base + v});
    };
    range(0, 0, 39, 800);
    for (StatusIconDef row : {StatusIconDef{1, 0, 842},
                              {1, 1, 844},
                              {1, 2, 843},
                              {1, 3, 840},
                              {1, 4, 841},
                              {1, 6, 845},
                              {1, 5, 846},
                              {1, 7, 847}})
        rows.push_back(row);
    // Values 11 to 74 give icons 848 to 911, because 11 + 837 = 848. Values 8 to 10 of kind 1 have
    // no row, so StatusIconOf returns 0 for them.
    range(1, 11, 74, 837);
    range(2, 0, 3, 912);
    for (StatusIconDef row : {
             StatusIconDef{3, 0, 930},
             {3, 1, 929},
             {3, 2, 931},
             {3, 3, 933},
             {3, 6, 934},
             {3, 7, 932},
             {4, 2, 917},
             {4, 1, 918},
             {4, 0, 916},
             {5, 5, 922},
             {5, 2, 921},
             {5, 1, 923},
             {5, 0, 925},
             {5, 3, 927},
             {5, 4, 927},
             {6, 0, 919},
             {6, 1, 920},
             {6, 2, 4582},
             {6, 3, 4583},
             {7, 0, 928},
             {7, 1, 935},
             {8, 0, 928},
             {8, 1, 936},
             {8, 2, 937},
             {8, 3, 1601},
             {8, 4, 1602},
             {9, 0, 928},
             {9, 1, 941},
             {9, 2, 938},
             {9, 3, 942},
             {9, 4, 939},
             {9, 5, 940},
             {10, 0, 928},
             {10, 1, 943},
             {10, 2, 943},
             {10, 3, 4584},
             {10, 4, 4585},
         })
        rows.push_back(row);
    range(11, 0, 63, 1400);
    rows.push_back({11, 65535, 928});
    rows.push_back({-1, 0, 0});
    return rows;
}

} // namespace

const StatusItemDef* StatusItemTable() { return kItems; }

const StatusIconDef* StatusIconTable() {
    static const std::vector<StatusIconDef> rows = BuildIcons();
    // The pointer stays good for the life of the program because the static vector is never
    // resized after BuildIcons.
    return rows.data();
}

int32_t StatusIconOf(int32_t kind, int32_t value) {
    // The scan ends at kind -1 before comparing it, so a search for kind -1 gives 0.
    for (const StatusIconDef* row = StatusIconTable(); row->kind != -1; ++row)
        if (row->kind == kind && row->value == value) return row->iconId;
    return 0;
}

void ArrangeStatusSlots(std::vector<StatusSlot>& slots, int margin, int gap, int panelWidth) {
    int x = margin;
    for (StatusSlot& slot : slots) {
        if (slot.kind < 0 || !slot.enabled) continue;
        // The test is strict. With margin 10, gap 8, width 24 and panel width 74, two items land
        // at 10 and 42, and the third would need 74 + 24 = 98.
        if (x + slot.width < panelWidth) {
            slot.left = x;
            slot.placed = 1;
            x += gap + slot.width;
        } else {
            // x is not advanced here, so a narrower item later in the list can still take the
            // space.
            slot.placed = 0;
            slot.current = -1;
            slot.pending = -1;
        }
    }
}

std::vector<StatusItemDef> StatusItemOrder() {
    std::vector<StatusItemDef> order{{7, 22}};
    int row = 0;
    for (const StatusItemDef* item = StatusItemTable(); item->kind != -1; ++item, ++row) {
        // The result is 7, 0 to 5, 9, 11, 10, 6, 8.
        if (row == 7) order.push_back({11, 24});
        order.push_back(*item);
    }
    order.push_back({8, 24});
    return order;
}

// Tighter spacing makes up for the added items. With the widths of StatusItemOrder, no extras end
// at 10 + 212 + 8 * 8 = 286 and all three end at 3 + 282 + 11 * 1 = 296. Any count outside 0 to 2
// takes the tightest pair.
StatusSpacing StatusSpacingForExtras(int extras) {
    switch (extras) {
    case 0:
        return {10, 8};
    case 1:
        return {7, 6};
    case 2:
        return {6, 3};
    default:
        return {3, 1};
    }
}

bool StatusKindShown(int kind, int32_t value) {
    if (kind == 7) return value == 1;
    if (kind == 8) return value >= 1 && value <= 4;
    // Kind 11 is not tested here, so it counts as shown for any value.
    return true;
}
