// The eleven key masks: which keys the controller may see in each state of the screen. Each is built
// from constant 8-byte patterns by ORing patterns into a zeroed mask and clearing the bits of others.
#pragma once
#include <cstdint>

inline constexpr int kKeyMaskCount = 11;
inline constexpr int kHostedKeyMask = 4; // withholds 0x99 and 0x802A, which the hosted-key flags supply

// Masks 0 to 8 from the patterns; 9 and 10 stay zero.
void BuildKeyMaskTable(uint8_t masks[kKeyMaskCount][8]);
