// Bevel colours, frame-image copies and the small controls' tables.
#include "ui/base/portable/ColourHsv.h"
#include "ui/widgets/portable/BevelColours.h"
#include "ui/widgets/portable/FrameBlits.h"
#include "ui/widgets/portable/SmallControlRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int ValueOf(uint32_t c) {
    int h, s, v;
    RgbToHsv(h, s, v, c);
    return v;
}

TEST(BevelColours, ScalesTheValueOfGreyAndTheSaturationOfFullValueColours) {
    ShadingFactors f;
    struct {
        uint32_t base;
        bool light;
        int i;
        uint32_t expected;
    } cases[] = {
        {0xA0A0A0, false, 0, 0x000000}, {0xA0A0A0, false, 1, 0x707070}, {0xA0A0A0, false, 2, 0x808080},
        {0xA0A0A0, true, 0, 0xF0F0F0},  {0xA0A0A0, true, 1, 0xD8D8D8},  {0xA0A0A0, true, 2, 0xC0C0C0},
        {0xA0A0A0, false, 3, 0x909090}, {0xA0A0A0, true, 3, 0xB0B0B0}, // the fourth line: 0.9 and 1.1
        {0xFFFFFF, true, 0, 0xFFFFFF},  {0xFFFFFF, true, 2, 0xFFFFFF}, // white stays white
        {0x0000FF, true, 0, 0xFFFFFF}, // full-value red: saturation x 0 gives white
    };
    for (const auto& c : cases)
        EXPECT_EQ(BevelLineColour(c.base, f, c.light, c.i), c.expected)
            << std::hex << c.base << " light " << c.light << " line " << c.i;
}

TEST(BevelColours, BrightLightLinesAreHeldAtFullValueInsteadOfWrapping) {
    ShadingFactors f;
    // The menus' face colour has value 180: 180 x 1.5 = 270 would wrap to a nearly black line.
    uint32_t outer = BevelLineColour(0xB44632, f, true, 0);
    EXPECT_EQ(ValueOf(outer), 255);
    EXPECT_EQ(outer & 0xFF0000, 0xFF0000u); // still the blue of the face colour
    EXPECT_GE(ValueOf(BevelLineColour(0xB44632, f, true, 1)), 240);
    EXPECT_EQ(ValueOf(BevelLineColour(0xB44632, f, true, 2)), 216);
}

// Paints each blit's destination with its index and checks the pixels a plan leaves uncovered.
std::vector<int> Coverage(const std::vector<Blit>& blits, int w, int h) {
    std::vector<int> owner(static_cast<size_t>(w * h), -1);
    for (size_t k = 0; k < blits.size(); ++k) {
        const Blit& b = blits[k];
        EXPECT_GT(b.w, 0);
        EXPECT_GT(b.h, 0);
        for (int y = std::max(b.y, 0); y < std::min(b.y + b.h, h); ++y)
            for (int x = std::max(b.x, 0); x < std::min(b.x + b.w, w); ++x)
                owner[static_cast<size_t>(y * w + x)] = static_cast<int>(k);
    }
    return owner;
}

TEST(FrameBlits, BackgroundTakesBodyAndEdgesFromTheChosenImage) {
    auto blits = BackgroundBlits(10, 20, 110, 60, 640, 480, true);
    std::vector<Blit> expected = {{10, 20, 100, 40, 0, 480},
                                  {106, 20, 4, 40, 636, 480},
                                  {10, 56, 100, 4, 0, 956},
                                  {106, 56, 4, 4, 636, 956}};
    EXPECT_EQ(blits, expected);
    EXPECT_EQ(BackgroundBlits(0, 0, 50, 50, 640, 480, false)[2].sy, 476);
}

TEST(FrameBlits, PopupBodiesCoverTheirWholeWidthForAnySize) {
    // Every size ends (no endless tiling even when the body is narrower than its bevel) and the body's
    // top row is covered from the tab to the right edge.
    for (int right = 0; right < 2; ++right) {
        for (int cw = 0; cw <= 700; cw += 7) {
            PopupTab tab{10, 30, 12, right != 0};
            auto blits = PopupBlits(cw, 200, 160, 120, tab);
            if (cw < 40) continue;
            auto owner = Coverage(blits, cw, 200);
            int from = right ? 0 : tab.width, to = right ? cw - tab.width : cw;
            for (int x = from; x < to; ++x) ASSERT_GE(owner[static_cast<size_t>(x)], 0) << cw << " x " << x;
        }
    }
}

TEST(FrameBlits, PopupWithTheTabOnTheLeft) {
    PopupTab tab{20, 30, 12, false};
    auto blits = PopupBlits(300, 100, 160, 120, tab);
    // Tab and its bottom edge, the first body part (pw = 156, ph = 100) with its bottom edge.
    ASSERT_GE(blits.size(), 4u);
    EXPECT_EQ(blits[0], (Blit{0, 20, 12, 30, 0, 120}));
    EXPECT_EQ(blits[1], (Blit{0, 47, 12, 3, 0, 237}));
    EXPECT_EQ(blits[2], (Blit{12, 0, 156, 100, 0, 120}));
    EXPECT_EQ(blits[3], (Blit{12, 96, 156, 4, 0, 236}));
    // Tiles from x = 168 in steps of 153 from column 3; the last one cut at the edge.
    EXPECT_EQ(blits[4], (Blit{168, 0, 132, 100, 3, 120}));
    // Right edge, corner, and the joint that removes the body's left bevel at the tab.
    size_t n = blits.size();
    EXPECT_EQ(blits[n - 3], (Blit{296, 0, 4, 100, 156, 120}));
    EXPECT_EQ(blits[n - 2], (Blit{296, 96, 4, 4, 156, 236}));
    EXPECT_EQ(blits[n - 1], (Blit{12, 21, 4, 28, 3, 123}));
}

TEST(FrameBlits, TabsOfWindowlessPopups) {
    PopupTab tab{20, 30, 12, false};
    std::vector<Blit> left = {{0, 20, 12, 30, 0, 120},
                              {0, 47, 12, 3, 0, 237},
                              {196, 0, 4, 120, 156, 120},
                              {196, 96, 4, 4, 156, 236},
                              {12, 21, 4, 28, 3, 123}};
    EXPECT_EQ(TabLeftBlits(200, 100, 160, 120, tab), left);
    std::vector<Blit> right = {{184, 0, 4, 120, 156, 120},
                               {184, 96, 4, 4, 156, 236},
                               {188, 20, 12, 30, 148, 120},
                               {188, 46, 12, 4, 148, 236},
                               {184, 20, 4, 28, 3, 123}};
    EXPECT_EQ(TabRightBlits(200, 100, 160, 120, tab), right);
}

TEST(SmallControlRules, ComponentFontSizes) {
    struct {
        int32_t type, index;
        bool bold;
        int32_t points;
    } cases[] = {
        {0, 0, false, 14}, {0, 2, true, 9},   {1, 1, true, 11}, {1, 3, false, 10},
        {2, 2, false, 9},  {3, 2, false, 11}, {3, 2, true, 10}, {3, 3, true, 9},
        {0, 4, false, 0},  {0, -1, true, 0},  {4, 0, false, 0}, {-1, 0, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComponentFontPoints(c.type, c.index, c.bold), c.points) << c.type << " " << c.index;
}

TEST(SmallControlRules, NarrowSelectionIcons) {
    struct {
        int32_t width, icon;
    } cases[] = {{-5, 4546}, {0, 4546},  {8, 4546},  {9, 4547},  {10, 4547}, {19, 4547},
                 {20, 4547}, {21, 4553}, {33, 4559}, {34, 4559}, {35, 0},    {400, 0}};
    for (const auto& c : cases) EXPECT_EQ(NarrowSelectionIcon(c.width), c.icon) << c.width;
}

TEST(SmallControlRules, FlatButtonLooks) {
    using L = FlatLook;
    struct {
        FlatButtonState s;
        L look;
    } cases[] = {
        {{false, false, false, false, false, false}, L::Normal},
        {{true, false, false, false, false, false}, L::Pressed},
        {{true, false, true, true, false, false}, L::Normal}, // focus colouring: held shows normal
        {{true, false, true, true, true, true}, L::Pressed},  // ... unless a checked toggle
        {{false, true, true, true, true, true}, L::Disabled},
        {{false, false, true, true, false, false}, L::Focus},
        {{false, false, true, false, false, false}, L::Normal}, // focus without focus colouring
        {{false, false, false, false, true, true}, L::Pressed}, // checked toggle
        {{false, false, false, false, false, true}, L::Normal}, // checked but no toggle
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(ChooseFlatLook(cases[i].s), cases[i].look) << i;
}

TEST(SmallControlRules, CaretRectangles) {
    CaretCell cell{70, 44, 8, 18, 2, 5, 8};
    EXPECT_EQ(CaretRect(cell, false, false), (CaretBox{75, 52, 91, 70}));
    EXPECT_EQ(CaretRect(cell, false, true), (CaretBox{72, 49, 94, 72}));
    EXPECT_EQ(CaretRect(cell, true, true), (CaretBox{73, 51, 93, 70}));
    cell.widthInCells = 0; // a bar caret only grows in height
    EXPECT_EQ(CaretRect(cell, false, true), (CaretBox{75, 49, 75, 72}));
}

} // namespace
