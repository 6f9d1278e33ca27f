// The status area's fixed tables (which kinds the strip holds and how wide, which icon a value shows) and
// the arrangement of its items in the strip.
#pragma once
#include <cstdint>
#include <vector>

struct StatusItemDef {
    int32_t kind;
    int32_t width;
};
struct StatusIconDef {
    int32_t kind;
    int32_t value;
    int32_t iconId;
};

// Each ends with a row of kind -1.
const StatusItemDef* StatusItemTable();
const StatusIconDef* StatusIconTable();
// The first icon of the kind's value, 0 when the value has none.
int32_t StatusIconOf(int32_t kind, int32_t value);

inline constexpr int kStatusItemSlots = 16;

// What the arrangement needs of an item and what it changes.
struct StatusSlot {
    int32_t kind = -1;
    int32_t width = 0;
    int32_t enabled = 0;
    int32_t placed = 1;
    int32_t current = -1;
    int32_t pending = -1;
    int32_t left = 0; // set when placed
};
// Places the enabled items from x = margin while x + width stays below the panel width; one that does
// not fit is unplaced and its values dropped. Items not enabled keep their placed flag.
void ArrangeStatusSlots(std::vector<StatusSlot>& slots, int margin, int gap, int panelWidth);
// The order in which the layout window adds the items: 7, the table's kinds with 11 before kind 10, 8.
std::vector<StatusItemDef> StatusItemOrder();

struct StatusSpacing {
    int margin;
    int gap;
};
// Left margin and gap by how many of the optional kinds 7, 8 and 11 are shown.
StatusSpacing StatusSpacingForExtras(int extras);
// Whether the layout window shows a kind for its value: 7 at 1, 8 at 1 to 4.
bool StatusKindShown(int kind, int32_t value);
