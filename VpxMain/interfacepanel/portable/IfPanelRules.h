// What an interface-panel item is and shows: the kinds of its type, its colours and icon, the text of its
// number, the reading of a typed value, and the pages that the selector asks for.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Icon kinds: lamps (1), buttons (2), flat buttons (4), lamp buttons (8), no icon (16), small and large
// number fields (32, 64).
inline constexpr uint8_t kIfpIconSmallNumber = 32;
inline constexpr uint8_t kIfpIconLargeNumber = 64;
inline constexpr uint8_t kIfpIconNone = 16;

struct IfpKinds {
    uint8_t icon = 0;
    uint8_t press = 0;
};
// False for a type of 20 or more, which leaves an item's kinds as they were.
bool IfpTypeKinds(uint8_t type, IfpKinds& out);
// Indicators and display-only number fields never send switch requests.
inline bool IfpPressSends(uint8_t pressKind) { return pressKind != 1 && pressKind != 32; }

// Colours as Windows colour values 0x00BBGGRR. A code above 16 draws as code 0.
uint32_t IfpCodeColour(uint8_t code, bool on);
// Types 10 and 12 light when their state is 0.
uint32_t IfpItemColour(uint8_t code, uint8_t type, uint16_t state);
// The icon resource of an icon kind in an item colour; 0 for kind 16 or a colour without an icon.
int IfpIconId(uint8_t iconKind, uint32_t itemColour);
// The icons' resource numbers.
inline constexpr int kIfpFirstIcon = 1100;
inline constexpr int kIfpLastIcon = 1269;

// The 216-colour panel palette; an index above 215 gives `fallback`.
uint32_t IfpPaletteColour(uint32_t index, uint32_t fallback);

// The number an item shows: its state in decimal, signed when value flag bit 0 is set. Small fields show
// more than 3 characters as "***", large ones more than 6 as "******".
std::string IfpValueText(uint16_t state, uint8_t valueFlags);
std::string IfpNumberText(uint16_t state, uint8_t valueFlags, uint8_t iconKind);

// A typed value: decimal, or hexadecimal after "0x"; read in 64 bits and saturated, so a number beyond
// 32 bits lies outside every limit. Result 0 inside the limits, 0xFFFF outside.
struct IfpTypedValue {
    int32_t value = 0;
    uint16_t result = 0;
};
IfpTypedValue IfpReadTypedValue(std::u16string_view text, int32_t minValue, int32_t maxValue);

// The group the selector shows for a page (0xFF: `current`); with `shifted` the next one.
int IfpShownGroup(int page, int current, bool shifted);
// The page a selector button asks for: buttons 0-4 the pages of the shown group, -1 (">>>") the page at
// the current page's place in the group after the shown one, wrapped into 0-14.
int IfpRequestedPage(int button, int currentPage, int shownGroup);
