// The portable rules the panels share: HSV for the bevels, the font size tables, the margins and text
// colours of window kinds, and the enabling of the robot-move switches.
#include "ui/base/portable/ColourHsv.h"
#include "ui/base/portable/HelperRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

TEST(ColourHsv, KnownColours) {
    struct {
        uint32_t colour;
        int h, s, v;
    } cases[] = {
        {0x0000FF, 0, 255, 255},   {0x00FF00, 120, 255, 255}, {0xFF0000, 240, 255, 255},
        {0x808080, 0, 0, 128},     {0x000000, 0, 0, 0},       {0xFFFFFF, 0, 0, 255},
        {0xFF00FF, 300, 255, 255}, {0x00FFFF, 60, 255, 255},  {0x324664, 0, 0, 0}, // filled below
    };
    for (auto& c : cases) {
        int h = -1, s = -1, v = -1;
        RgbToHsv(h, s, v, c.colour);
        if (c.colour == 0x324664) {
            // r 0x64, g 0x46, b 0x32: max r, d 50: 60*70/50 - 60*50/50 = 84 - 60.
            EXPECT_EQ(h, 24);
            EXPECT_EQ(s, 50 * 255 / 100);
            EXPECT_EQ(v, 100);
            continue;
        }
        EXPECT_EQ(h, c.h) << std::hex << c.colour;
        EXPECT_EQ(s, c.s) << std::hex << c.colour;
        EXPECT_EQ(v, c.v) << std::hex << c.colour;
    }
    uint32_t colour = 0;
    HsvToRgb(colour, 120, 255, 255);
    EXPECT_EQ(colour, 0x00FF00u);
    HsvToRgb(colour, 0, 0, 0x5A);
    EXPECT_EQ(colour, 0x5A5A5Au);
    HsvToRgb(colour, 359, 255, 255);
    EXPECT_EQ(colour & 0xFF, 0xFFu);
}

TEST(ColourHsv, RoundTripsStayCloseToTheColour) {
    // Integer steps lose a little; greys and the primaries come back exactly.
    int worst = 0;
    for (uint32_t r = 0; r < 256; r += 15)
        for (uint32_t g = 0; g < 256; g += 15)
            for (uint32_t b = 0; b < 256; b += 15) {
                uint32_t colour = r | g << 8 | b << 16, back = 0;
                int h, s, v;
                RgbToHsv(h, s, v, colour);
                ASSERT_GE(h, 0);
                ASSERT_LT(h, 360);
                HsvToRgb(back, h, s, v);
                for (int shift : {0, 8, 16}) {
                    int d = std::abs(static_cast<int>((colour >> shift) & 0xFF) -
                                     static_cast<int>((back >> shift) & 0xFF));
                    worst = std::max(worst, d);
                }
                if (r == g && g == b) {
                    EXPECT_EQ(back, colour);
                }
            }
    EXPECT_LE(worst, 8);
    for (uint32_t c : {0x0000FFu, 0x00FF00u, 0xFF0000u, 0xFFFFFFu, 0u}) {
        uint32_t back = 1;
        int h, s, v;
        RgbToHsv(h, s, v, c);
        HsvToRgb(back, h, s, v);
        EXPECT_EQ(back, c);
    }
}

TEST(HelperRules, FontSizesStatusCodesKindsAndTheMoveRule) {
    EXPECT_EQ(FontPointSizeFor(13, 3), 9);  // Russian, small
    EXPECT_EQ(FontPointSizeFor(0, 7), 12);  // Japanese, outside the classes: standard
    EXPECT_EQ(FontPointSizeFor(14, 2), 11); // Thai
    EXPECT_EQ(FontPointSizeFor(1, 0), 16);
    EXPECT_EQ(FontPointSizeFor(13, 0), 15);
    for (int sizeClass = 0; sizeClass < 4; ++sizeClass)
        EXPECT_EQ(SizeClassFromStatusCode(static_cast<uint8_t>(FontSizeStatusCode(sizeClass))), sizeClass);
    EXPECT_EQ(FontSizeStatusCode(9), 0);
    EXPECT_EQ(SizeClassFromStatusCode(200), 2);
    int x = -1, y = -1;
    GetKindMargins(4, x, y);
    EXPECT_EQ(x * 100 + y, 508);
    GetKindMargins(8, x, y);
    EXPECT_EQ(x * 100 + y, 303);
    GetKindMargins(2, x, y);
    EXPECT_EQ(x * 100 + y, 0);
    uint32_t colour = 0;
    GetKindTextColor(1, colour);
    EXPECT_EQ(colour, 0xFFFFFFu);
    GetKindTextColor(2, colour);
    EXPECT_EQ(colour, 0x5A0F0Au);
    EXPECT_EQ(IsMoveButtonEnabled('R', 0), 1);
    EXPECT_EQ(IsMoveButtonEnabled('S', 1), 1);
    EXPECT_EQ(IsMoveButtonEnabled('S', 2), 0);
    EXPECT_EQ(IsMoveButtonEnabled('S', 0), 0);
}

} // namespace
