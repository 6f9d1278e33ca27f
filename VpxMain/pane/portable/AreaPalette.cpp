#include "VpxMain/pane/portable/AreaPalette.h"

namespace {
constexpr uint32_t kLevels[6] = {0xFF, 0xC0, 0xA0, 0x80, 0x40, 0x00};
}

uint32_t AreaPaletteColor(uint8_t index, uint32_t fallback) {
    // Index 216 and above would read past the six levels; the controller gets the default instead.
    if (index == 0 || index >= 216) return fallback;
    uint32_t red = kLevels[index / 36];
    uint32_t green = kLevels[(index / 6) % 6];
    uint32_t blue = kLevels[index % 6];
    return (blue << 16) | (green << 8) | red;
}

uint32_t KindDefaultTextColor(uint8_t kind) { return kind == 1 ? 0xFFFFFFu : 0x5A0F0Au; }

uint32_t LineTextColor(uint8_t kind, uint8_t index) {
    return AreaPaletteColor(index, KindDefaultTextColor(kind));
}
