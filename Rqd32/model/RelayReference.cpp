/*
 * Converts between relay or register numbers and their places in the reference grids, and supplies
 * the grids' item texts, column widths and number lists. Relays are laid out by area with eight to
 * a row, registers with ten to a row, the lowest number rightmost in both. The Find functions
 * count rows from 0, the cell functions from 1.
 */
#include "Rqd32/model/RelayReference.h"

#include "Rqd32/model/InstructionSet.h"

namespace {

// The third value is the number of tens the area spans: 40010 to 41607 makes 160 rows.
constexpr RelayReferenceArea kAreas[] = {
    {10, 5127, 512},     {10010, 15127, 512}, {20010, 25127, 512}, {30010, 35127, 512}, {40010, 41607, 160},
    {50010, 55127, 512}, {60010, 60647, 64},  {70010, 79997, 999}, {80010, 82007, 200}, {87010, 87207, 20},
    {27010, 29567, 256}, {37010, 39567, 256}, {90010, 90327, 32},
};

std::u16string Decimal(int32_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

} // namespace

std::span<const RelayReferenceArea> RelayReferenceAreas() { return kAreas; }

std::u16string RelayAreaItemText(int area) {
    if (area < 0 || area >= kRelayReferenceItems) return {};
    // First number 10010 gives "10xxx", and 10 gives "0xxx".
    return Decimal((kAreas[area].first - 10) / 1000) + u"xxx";
}

std::u16string RegisterHundredItemText(int hundred) { return u"M" + Decimal(hundred) + u"xx"; }

ReferenceHit FindRelayReference(int32_t number) {
    ReferenceHit hit;
    // Relay numbers end in 0 to 7, so 18 is refused.
    if (number < 0 || number % 10 > 7) return hit;
    for (int a = 0; a < static_cast<int>(std::size(kAreas)); ++a) {
        if (number < kAreas[a].first || number > kAreas[a].last) continue;
        hit.accepted = true;
        hit.area = a;
        hit.row = (number - kAreas[a].first) / 10;
        // Relay 10013 gives area 1, row 0, column 5.
        hit.column = 8 - number % 10;
        hit.item = a < kRelayReferenceItems ? a : 0;
        return hit;
    }
    return hit;
}

ReferenceHit FindRegisterReference(int32_t number) {
    ReferenceHit hit;
    if (number < 0 || number > 999) return hit;
    hit.accepted = true;
    hit.row = number / 10;
    // M123 gives row 12, column 7, item 1.
    hit.column = 10 - number % 10;
    hit.item = number / 100;
    return hit;
}

// The row has no upper limit here, so the caller must stay within the area.
int32_t RelayOfReferenceCell(int32_t first, int row, int column) {
    if (row < 1 || column < 1 || column > kRelayStateColumns) return -1;
    return first + (row - 1) * 10 + 8 - column;
}

int32_t RegisterOfReferenceCell(int row, int column) {
    if (row < 1 || row > kRegisterReferenceRows || column < 1 || column > kRegisterStateColumns) return -1;
    return (row - 1) * 10 + 10 - column;
}

ReferenceColumnWidths ReferenceWidths(int width, int stateColumns) {
    if (stateColumns <= 0) return {width, 0};
    // Width 900 with 8 columns gives a header of 150 and columns of 93; rounding leaves 6 over.
    const int header = width / (stateColumns + 1) * 3 / 2;
    return {header, (width - header) / stateColumns};
}

std::vector<int32_t> NameListNumbers(int kind) {
    std::vector<int32_t> numbers;
    if (kind == kKindRegister) {
        for (int32_t n = 0; n <= 999; ++n) numbers.push_back(n);
    } else if (kind == kKindRelay || kind == kKindWordRelay) {
        for (int32_t n = 10; n <= 99997; ++n)
            if (CheckRelayNumber(n)) numbers.push_back(n);
    }
    return numbers;
}
