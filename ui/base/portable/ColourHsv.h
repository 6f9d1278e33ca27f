// RGB and HSV with integer arithmetic, for the bevels of the pendant's buttons. Colours are 0x00BBGGRR;
// hue 0-359, saturation and value 0-255.
#pragma once
#include <cstdint>

void RgbToHsv(int& hue, int& saturation, int& value, uint32_t colour);
void HsvToRgb(uint32_t& colour, int hue, int saturation, int value);
