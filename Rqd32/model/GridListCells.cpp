/*
 * Packs cell states and the selected column into one 32-bit word per row, converts between state
 * codes and palette indexes, and steps the selection by key. The word functions return a new
 * value, which the caller has to store.
 */
#include "Rqd32/model/GridListCells.h"

namespace {
constexpr uint32_t kSelectedBit = 0x80000000u;
// Bits 27 to 31: four for the column and one for the mark. The 13 two-bit states end at bit 25, so
// neither disturbs the other.
constexpr uint32_t kSelectionBits = 0xF8000000u;
constexpr int kSelectedColumnShift = 27;
} // namespace

int GridStateOfPalette(int palette) {
    switch (palette) {
    case kGridRed:
        return 1;
    case kGridBlue:
        return 2;
    case kGridMagenta:
        return 3;
    default:
        return 0;
    }
}

int GridPaletteOfState(int state) {
    static constexpr int kPalettes[4] = {0, kGridRed, kGridBlue, kGridMagenta};
    return state >= 0 && state < 4 ? kPalettes[state] : 0;
}

uint32_t GridWithState(uint32_t data, int k, int state) {
    if (k < 0 || k >= kGridStateColumns) return data;
    const uint32_t shift = static_cast<uint32_t>(2 * k);
    // The old two bits are cleared first; state 3 in column 2 sets 0x30.
    return (data & ~(3u << shift)) | ((static_cast<uint32_t>(state) & 3u) << shift);
}

int GridStateAt(uint32_t data, int k) {
    if (k < 0 || k >= kGridStateColumns) return 0;
    return static_cast<int>((data >> (2 * k)) & 3u);
}

uint32_t GridWithSelection(uint32_t data, int column) {
    // The former column is cleared before the new one is merged, or their bits would mix. Column 5
    // gives 0xA8000000 on empty data.
    return GridWithoutSelection(data) | kSelectedBit |
           ((static_cast<uint32_t>(column) & 0xFu) << kSelectedColumnShift);
}

uint32_t GridWithoutSelection(uint32_t data) { return data & ~kSelectionBits; }

bool GridHoldsSelection(uint32_t data, int column) {
    // Only columns 0 to 15 can match, as four bits are stored.
    return (data & kSelectedBit) && static_cast<int>((data >> kSelectedColumnShift) & 0xFu) == column;
}

GridCell GridMove(GridCell at, GridKey key, int firstStateColumn, int columnCount, int rowCount) {
    switch (key) {
    case GridKey::Left:
        if (at.column > firstStateColumn) --at.column;
        break;
    case GridKey::Right:
        if (at.column < columnCount - 1) ++at.column;
        break;
    case GridKey::Up:
        if (at.row > 0) --at.row;
        break;
    case GridKey::Down:
        if (at.row < rowCount - 1) ++at.row;
        break;
    }
    return at;
}

int GridPaletteOfUse(uint16_t sectionBits) {
    const bool system = sectionBits & 2, user = sectionBits & 1;
    if (system && user) return kGridMagenta;
    if (system) return kGridRed;
    if (user) return kGridBlue;
    return 0;
}
