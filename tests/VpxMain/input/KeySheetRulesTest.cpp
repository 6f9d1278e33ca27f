// The key sheet's hit test, picture choice and window place.
#include "VpxMain/input/portable/KeySheetRules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

constexpr int32_t PW = 570, PH = 785; // a picture of the size the build draws

// Folds a miss into 0 so that one number covers both outcomes in the table below; this works only
// while no listed key has the code 0.
uint32_t HitCode(int32_t x, int32_t y, int32_t cw, int32_t ch, bool moves = true) {
    const SheetKey* key = HitSheetKey(x, y, cw, ch, PW, PH, moves);
    return key ? key->code : 0;
}

TEST(KeySheetRules, HitTestScalesToPicturePixelsWithInclusiveLeftTopEdges) {
    const struct {
        const char* name;
        // The point is in client pixels and cw, ch give the client size. PH / 2 is 392 because 785
        // is odd, so 19 maps to 19 * 785 / 392 = 38. A client of size zero has no scale to map
        // with and must give no key.
        int32_t x, y, cw, ch;
        bool moves;
        uint32_t code; // 0: no key
    } cases[] = {
        // Client as large as the picture: picture pixels directly. Up is 85,35 to 135,85.
        {"left-top corner inside", 85, 35, PW, PH, true, 0x26},
        {"right edge outside", 135, 60, PW, PH, true, 0},
        {"bottom edge outside", 100, 85, PW, PH, true, 0},
        {"last pixel inside", 134, 84, PW, PH, true, 0x26},
        // Half size: client 44,19 is picture 88,38 (Up); client 42,17 is picture 84,34 (nothing).
        {"half-size inside", 44, 19, PW / 2, PH / 2, true, 0x26},
        {"half-size truncated outside", 42, 17, PW / 2, PH / 2, true, 0},
        // The digits, never their numeric-pad twins that share the rectangles.
        {"digit 7", 200, 510, PW, PH, true, 0x37},
        {"minus", 350, 720, PW, PH, true, 0xBD},
        // A robot-move key when moves are refused: no key, not the one behind it.
        {"move key allowed", 60, 220, PW, PH, true, 0x801A},
        {"move key refused", 60, 220, PW, PH, false, 0},
        {"0x8006 refused too", 290, 250, PW, PH, false, 0},
        {"plain key while refused", 100, 60, PW, PH, false, 0x26},
        {"zero client", 0, 0, 0, 0, true, 0},
        {"gap between keys", 10, 10, PW, PH, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HitCode(c.x, c.y, c.cw, c.ch, c.moves), c.code);
    }
}

// Pad keys share a rectangle with a main key, so a click can reach only one of the two. The table
// order decides: the main key has to be listed before its pad twin.
TEST(KeySheetRules, EachKeyIsFoundAtItsCornerExceptPadKeysWhichFindTheirMainKey) {
    const auto& keys = SheetKeys();
    std::set<uint32_t> codes;
    for (int i = 0; i < kSheetKeyCount; ++i) {
        const SheetKey& key = keys[i];
        SCOPED_TRACE(testing::Message() << std::hex << key.code);
        // insert reports false in second when the code is already in the set.
        EXPECT_TRUE(codes.insert(key.code).second) << "listed twice";
        // Client and picture have the same size, so the corner is tested unscaled; moves are
        // allowed so that the robot-move keys are found too.
        const SheetKey* hit = HitSheetKey(key.left, key.top, PW, PH, PW, PH, true);
        ASSERT_NE(hit, nullptr);
        // The Windows virtual key codes from numeric pad 0 (0x60) to the pad's decimal point
        // (0x6E).
        bool pad = key.code >= 0x60 && key.code <= 0x6E;
        if (!pad) {
            EXPECT_EQ(hit, &key);
            continue;
        }
        // A lower address means an earlier entry, which holds only because both pointers lead into
        // the one key table.
        EXPECT_LT(hit, &key);
        EXPECT_EQ(hit->left, key.left);
        EXPECT_EQ(hit->bottom, key.bottom);
    }
}

TEST(KeySheetRules, ScalingToTheClientTruncatesPerAxis) {
    // Tied to the order of the table; the assertion on the code stops the test if another key
    // moves to index 12.
    SheetKey space = SheetKeys()[12];
    ASSERT_EQ(space.code, 0x20u);
    SheetKey s = ScaleSheetKey(space, kSheetClientWidth, kSheetClientHeight, PW, PH);
    // 461 * 380 / 570 = 307.3, 57 * 523 / 785 = 37.97, 561 * 380 / 570 = 374, 157 * 523 / 785 = 104.6
    EXPECT_EQ(s.left, 307);
    // 37.97 tells truncation from rounding, which would give 38.
    EXPECT_EQ(s.top, 37);
    EXPECT_EQ(s.right, 374);
    EXPECT_EQ(s.bottom, 104);
    // 337 * 380 / 570 = 224.7 and 47 * 523 / 785 = 31.3, both cut to the whole pixel.
    SheetPoint p = ScaleSheetPoint({337, 47}, kSheetClientWidth, kSheetClientHeight, PW, PH);
    EXPECT_EQ(p.x, 224);
    EXPECT_EQ(p.y, 31);
}

// Application 15 gets the general picture although 14 and 16 get the arc one, so the arc codes are
// not a plain range. Language 0 selects JP; the other values tried select EN.
TEST(KeySheetRules, PictureFollowsTheApplicationAndTheLanguage) {
    const struct {
        int32_t application, language;
        const wchar_t* name;
    } cases[] = {
        {0, 0, L"KeySheetArc_JP.jpg"},  {5, 1, L"KeySheetArc_EN.jpg"},  {14, 0, L"KeySheetArc_JP.jpg"},
        {16, 7, L"KeySheetArc_EN.jpg"}, {1, 0, L"KeySheetHand_JP.jpg"}, {1, 2, L"KeySheetHand_EN.jpg"},
        {7, 0, L"KeySheetGen_JP.jpg"},  {-1, 1, L"KeySheetGen_EN.jpg"}, {15, 0, L"KeySheetGen_JP.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.application << "/" << c.language);
        // Compares the characters, not the pointers.
        EXPECT_STREQ(KeySheetPictureName(c.application, c.language), c.name);
    }
}

TEST(KeySheetRules, TheDefaultPlaceKeepsEveryKeyOnTheScreen) {
    // The sheet 382 x 525, the main dialog's right edge at 838 (centred on a 1024-pixel screen).
    const struct {
        const char* name;
        // Width, height, 19 and 3 for the default top (19 + 2 * 3 + 536 = 561), the sheet's size,
        // then the main dialog's right edge. At 1200 high, 561 + 525 = 1086 fits; at 768 it does
        // not, and 838 + 382 passes 1024, so left becomes 642.
        SheetScreen screen;
        SheetPoint place;
    } cases[] = {
        {"below the pendant screen when it fits", {1280, 1200, 19, 3, 382, 525, 958}, {1280 / 2 - 190, 561}},
        {"beside it, flush with the right edge", {1024, 768, 19, 3, 382, 525, 838}, {1024 - 382, 768 - 525}},
        {"right of it where there is room", {1600, 900, 19, 3, 382, 525, 1118}, {1118, 900 - 525}},
        {"never above or left of the screen", {300, 400, 19, 3, 382, 525, 838}, {0, 0}},
    };
    for (const auto& c : cases) {
        // A saved place of 0, 0 counts as none and leads to the default.
        SheetPoint p = KeySheetPlace(0, 0, c.screen);
        EXPECT_EQ(p.x, c.place.x) << c.name;
        EXPECT_EQ(p.y, c.place.y) << c.name;
    }
}

// Each coordinate must lie from 1 to the screen size less 50: 974 and 718 pass, 975 and 719 do
// not. One bad coordinate discards both.
TEST(KeySheetRules, ASavedPlaceCountsOnlyWithinTheScreen) {
    const SheetScreen screen{1024, 768, 19, 3};
    // Without a sheet size in the screen data the default stays at 322, 561, below the pendant
    // screen, even on this 768-pixel height.
    const SheetPoint fallback{1024 / 2 - 190, 19 + 2 * 3 + 536};
    const struct {
        int32_t left, top;
        SheetPoint place;
    } cases[] = {
        {100, 200, {100, 200}}, {1, 1, {1, 1}},       {974, 718, {974, 718}}, {0, 200, fallback},
        {100, 0, fallback},     {975, 200, fallback}, {100, 719, fallback},   {-5, -5, fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
        SheetPoint p = KeySheetPlace(c.left, c.top, screen);
        EXPECT_EQ(p.x, c.place.x);
        EXPECT_EQ(p.y, c.place.y);
    }
}

} // namespace
