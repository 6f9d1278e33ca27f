// What the use reference and the name list know of relay and register numbers: the relay areas of the
// reference table (one row per block of eight relays), where a searched number lands in it, which number a
// cell stands for, and the numbers the name list has a row for.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct RelayReferenceArea {
    int32_t first;
    int32_t last;
    int32_t blocks;
};

// The areas in combo order; the last has no combo item and is reached only by a search.
std::span<const RelayReferenceArea> RelayReferenceAreas();
inline constexpr int kRelayReferenceItems = 12;
inline constexpr int kRelayStateColumns = 8, kRegisterStateColumns = 10;
inline constexpr int kRelayReferenceRows = 1000, kRegisterReferenceRows = 100;

// The combo text of a relay area ("20xxx") or a register hundred ("M2xx").
std::u16string RelayAreaItemText(int area);
std::u16string RegisterHundredItemText(int hundred);

// Where a searched number lands: its area (relays), row and column of the table (from 0 and from 1) and the
// combo item that shows; refused for a relay whose last digit is above 7 or that lies in no area, and for a
// register above 999 or below 0.
struct ReferenceHit {
    bool accepted = false;
    int area = -1;
    int row = 0;
    int column = 0;
    int item = 0;
};
ReferenceHit FindRelayReference(int32_t number);
ReferenceHit FindRegisterReference(int32_t number);

// The number of a table cell (row and column from 1): relays of the area that starts at first, registers
// from 0; -1 outside the table.
int32_t RelayOfReferenceCell(int32_t first, int row, int column);
int32_t RegisterOfReferenceCell(int row, int column);

// Column widths of a table of n state columns over a client width (scroll bar and border taken off): the
// header column and each state column.
struct ReferenceColumnWidths {
    int header;
    int state;
};
ReferenceColumnWidths ReferenceWidths(int width, int stateColumns);

// The numbers the name list shows in order: every valid relay (kinds 2 and 3) or M000-M999 (kind 0).
std::vector<int32_t> NameListNumbers(int kind);
