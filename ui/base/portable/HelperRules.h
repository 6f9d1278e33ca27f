// Small fixed rules that many panels share: font size classes and their point sizes per language, the
// font codes of the key packet, the margins and text colour of general-area window kinds, and the
// enabling rule of the two robot-move switches.
#pragma once
#include <cstdint>

// Font size classes: 0 special large, 1 large, 2 standard, 3 small.
// The point size of a class for a language (Russian and Thai have their own rows); a class outside 0-3
// gives the class-2 size.
int FontPointSizeFor(int32_t language, uint8_t sizeClass);
// The font code of a class in the key packet (class 0 -> 3, 1 -> 2, 2 -> 0, 3 -> 1, others 0), and back
// (code 1 -> 3, 2 -> 1, 3 -> 0, others 2).
int FontSizeStatusCode(int sizeClass);
int SizeClassFromStatusCode(uint8_t code);

// Margins of a general-area window kind: kind 8 3 and 3, kind 4 5 and 8, others 0 and 0.
void GetKindMargins(uint8_t kind, int& x, int& y);
// Text colour of a window kind (0x00BBGGRR): kind 1 white, others 0x5A0F0A.
void GetKindTextColor(uint8_t kind, uint32_t& colour);

// Buttons 1133 and 1131 (robot move and its switch): always for the pendant kind 'R', otherwise only
// while the controller's permission byte is 1.
int IsMoveButtonEnabled(uint8_t pendantKind, uint8_t permission);
