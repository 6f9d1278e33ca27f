// The grid list of the reference dialogs keeps a two-bit state per cell and the selected cell in each
// row's 32-bit item data; these are the rules for that word and for moving the selected cell by key.
#pragma once

#include <cstdint>

// State columns a row's data has room for (two bits each, below the selection bits).
inline constexpr int kGridStateColumns = 13;

// Palette indexes of the grid list: white, red, green, yellow, blue, magenta, cyan, black.
inline constexpr int kGridPaletteSize = 8;
inline constexpr uint32_t kGridPalette[kGridPaletteSize] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0x00FFFF,
                                                            0xFF0000, 0xFF00FF, 0xFFFF00, 0x000000};
inline constexpr int kGridRed = 1, kGridBlue = 4, kGridMagenta = 5;

// The state code an owner's palette index is stored as: red 1, blue 2, magenta 3, anything else 0.
int GridStateOfPalette(int palette);
// The palette index a state code is painted in (0 white).
int GridPaletteOfState(int state);

// The row data with state column k (0-based, counted from the first state column) set to a state code;
// a k outside the room leaves the data as it is.
uint32_t GridWithState(uint32_t data, int k, int state);
int GridStateAt(uint32_t data, int k);
// The selection mark: the column in bits 27-30 and bit 31.
uint32_t GridWithSelection(uint32_t data, int column);
uint32_t GridWithoutSelection(uint32_t data);
bool GridHoldsSelection(uint32_t data, int column);

enum class GridKey { Left, Right, Up, Down };
struct GridCell {
    int row;
    int column;
};
// The cell a key release selects: Left stops at the first state column, Right at the last column, Up at
// row 0, Down at the last row; a stopped key selects the same cell again.
GridCell GridMove(GridCell at, GridKey key, int firstStateColumn, int columnCount, int rowCount);

// The state of a relay or register in the use table's section bits (2 system, 1 user): red for the system
// ladder only, blue for the user ladder only, magenta for both, white when unused.
int GridPaletteOfUse(uint16_t sectionBits);
