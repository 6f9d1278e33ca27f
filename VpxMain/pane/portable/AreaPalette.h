// The general-area palette: colour indices of controller records to COLORREF values (0x00BBGGRR).
#pragma once

#include <cstdint>

// Entry i (1-215) of the 216-entry palette; `fallback` for 0 (never set) and for 216-255, which lie
// outside the table.
uint32_t AreaPaletteColor(uint8_t index, uint32_t fallback);

// The default text colour of a window kind: white in the title bar, dark blue elsewhere.
uint32_t KindDefaultTextColor(uint8_t kind);

// The text colour of a line of a kind with the given colour index.
uint32_t LineTextColor(uint8_t kind, uint8_t index);
