// Colours of the pendant's three-line rounded bevel, computed in HSV from the base colour: the dark
// lines scale the value down (0, 0.7, 0.8: the outermost one is black); the light lines scale it up
// (1.5, 1.35, 1.2), or, for a colour already at full value, scale the saturation down instead, so that
// the outermost light line of a full-value colour is white.
#pragma once
#include <cstdint>

// The shading factors of panels and buttons: 0-2 darken, 4-6 lighten; 3 and 7 are the fourth, innermost
// line of the message list's scroll track and are not used by the bevel.
struct ShadingFactors {
    double f[8] = {0, 0.7, 0.8, 0.9, 1.5, 1.35, 1.2, 1.1};
};

// Line i (0 outermost, 0-3; the bevel draws 0-2) of the light or dark side on base colour (0x00BBGGRR).
// A scaled value above 255 is held at 255: the light lines of a bright colour stay bright.
uint32_t BevelLineColour(uint32_t base, const ShadingFactors& factors, bool light, int i);
