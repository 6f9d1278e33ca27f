/*
 * Converts colours to integer HSV and back, without shared state. Every division truncates, so a
 * round trip can shift a channel slightly.
 */
#include "ui/base/portable/ColourHsv.h"

#include <algorithm>

void RgbToHsv(int& hue, int& saturation, int& value, uint32_t colour) {
    int r = static_cast<int>(colour & 0xFF);
    int g = static_cast<int>((colour >> 8) & 0xFF);
    int b = static_cast<int>((colour >> 16) & 0xFF);
    int max = std::max({r, g, b});
    int min = std::min({r, g, b});
    value = max;
    // The equality test also covers black, where max is 0 and the division would fail. Any other
    // difference gives at least 1, so saturation 0 means grey and d below is never 0.
    saturation = max == min ? 0 : (max - min) * 255 / max;
    if (saturation == 0) {
        hue = 0;
        return;
    }
    // Each division on its own, as the bevel colours of the existing panels were computed.
    int d = max - min;
    if (r == max)
        hue = 60 * g / d - 60 * b / d;
    else if (g == max)
        hue = 60 * b / d - 60 * r / d + 120;
    else
        hue = 60 * r / d - 60 * g / d + 240;
    // Red 255, green 0, blue 128 gives 0 - 30, which becomes hue 330.
    if (hue < 0) hue += 360;
}

void HsvToRgb(uint32_t& colour, int hue, int saturation, int value) {
    int r, g, b;
    if (saturation == 0) {
        r = g = b = value;
    } else {
        // Hue 90 at full saturation and value: h6 is 540, sector 1, f 180, so q is 128 and the
        // colour is (128, 255, 0).
        int h6 = hue * 6;
        int sector = h6 / 360;
        int f = h6 % 360;
        int p = (255 - saturation) * value / 255;
        int q = (255 - saturation * f / 360) * value / 255;
        int t = (255 - (360 - f) * saturation / 360) * value / 255;
        switch (sector) {
        case 0:
            r = value, g = t, b = p;
            break;
        case 1:
            r = q, g = value, b = p;
            break;
        case 2:
            r = p, g = value, b = t;
            break;
        case 3:
            r = p, g = q, b = value;
            break;
        case 4:
            r = t, g = p, b = value;
            break;
        default:
            r = value, g = p, b = q;
            break;
        }
    }
    auto byte = [](int v) { return static_cast<uint32_t>(v) & 0xFFu; };
    colour = byte(r) + byte(g) * 0x100u + byte(b) * 0x10000u;
}
