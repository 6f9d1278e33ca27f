/*
 * Shades a colour by scaling its value or its saturation, leaving the hue alone.
 */
#include "ui/widgets/portable/BevelColours.h"

#include "ui/base/portable/ColourHsv.h"

#include <algorithm>

uint32_t BevelLineColour(uint32_t base, const ShadingFactors& factors, bool light, int i) {
    i = std::clamp(i, 0, 3);
    int hue = 0, saturation = 0, value = 0;
    RgbToHsv(hue, saturation, value, base);
    if (!light) {
        value = static_cast<int>(value * factors.f[i]);
    } else if (value != 255) {
        value = static_cast<int>(value * factors.f[4 + i]);
    } else {
        saturation = static_cast<int>(saturation * factors.f[i]);
    }
    uint32_t colour = 0;
    HsvToRgb(colour, hue, std::clamp(saturation, 0, 255), std::clamp(value, 0, 255));
    return colour;
}
