// The numeric keypad's set-up by data type, its enabled buttons per radix, the append limits, the button
// places and the room a slot makes for it.
#include "VpxMain/input/portable/KeypadRules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Keypad rule functions are called with literal inputs and their results compared with literal
// values, so no window is needed. MakeKeypadMode turns a data type, attribute, scale and minimum
// into a mode, which the tests then hand to KeypadEnables or AppendKeypadText. EnabledCaptions
// flattens the button mask into captions in row order, each followed by a space, so a missing,
// extra or misplaced button shows up as a text difference. Button rectangles and the slot's shift
// are computed without a mode and checked on their own.
std::string EnabledCaptions(const std::array<bool, kKeypadButtonCount>& on) {
    std::string out;
    for (int row = 0; row < kKeypadButtonCount; ++row)
        if (on[row]) {
            for (const char16_t* c = kKeypadKeys[row].caption; *c; ++c) out.push_back(static_cast<char>(*c));
            out.push_back(' ');
        }
    return out;
}

TEST(KeypadRules, EnabledButtonsByDataTypeAndRadix) {
    struct Case {
        const char* name;
        int16_t dataType;
        uint16_t attribute;
        uint32_t scale;
        double minimum;
        int32_t radix; // 0: the entry's own
        bool initial;
        const char* enabled;
    } cases[] = {
        {"whole, minimum 0", 6, 0, 1, 0, 0, true,
         "0 1 2 3 4 5 6 7 8 9 Hex Dec Bin Clear Back space Cancel Enter "},
        {"whole, minimum -100", 6, 0, 1, -100, 0, true,
         "0 - 1 2 3 4 5 6 7 8 9 Hex Dec Bin Clear Back space Cancel Enter "},
        {"whole, minimum -100 in hex", 6, 0, 1, -100, RADIX_HEX, false,
         "0 1 2 3 4 5 6 7 8 9 A B C D E F Hex Dec Bin Clear Back space Cancel Enter "},
        {"binary", 6, 0, 1, -100, RADIX_BIN, false, "0 1 Hex Dec Bin Clear Back space Cancel Enter "},
        {"real number", 8, 0, 1, 0, 0, true, "0 . 1 2 3 4 5 6 7 8 9 E Dec Clear Back space Cancel Enter "},
        {"scaled whole", 6, 0, 100, -1, 0, true,
         "0 . - 1 2 3 4 5 6 7 8 9 E Dec Clear Back space Cancel Enter "},
        {"pattern starts in binary", 20, 0, 1, 0, 0, true, "0 1 Hex Dec Bin Clear Back space Cancel Enter "},
        {"digit text, signed", 100, 0, 1, 0, 0, true,
         "0 . - 1 2 3 4 5 6 7 8 9 Clear Back space Cancel Enter "},
        {"digit text, attribute 0x40", 100, 0x40, 1, 0, 0, true,
         "0 . 1 2 3 4 5 6 7 8 9 Clear Back space Cancel Enter "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeypadMode mode = MakeKeypadMode(c.dataType, c.attribute, 5, c.scale, c.minimum);
        // A case's explicit radix stands for a switch made after set-up. Minimum -100 enables the
        // minus button in the entry's own radix, but the same mode shown in hex or binary has no
        // minus.
        int32_t radix = c.radix ? c.radix : mode.targetRadix;
        EXPECT_EQ(EnabledCaptions(KeypadEnables(mode, radix, c.initial)), c.enabled);
    }
}

// The minimum alone does not decide the sign: type 4 is signed at -1 and unsigned at 0, yet type 2
// is signed at 0 and type 7 unsigned at -1.
TEST(KeypadRules, EntrySetUpByDataType) {
    struct Case {
        int16_t dataType;
        double minimum;
        int32_t radix;
        bool isSigned;
        int32_t bin, hex;
    } cases[] = {
        {1, 0, RADIX_BIN, false, 7, 7},   {2, 0, RADIX_DEC, true, 8, 2},    {4, -1, RADIX_DEC, true, 16, 4},
        {4, 0, RADIX_DEC, false, 16, 4},  {7, -1, RADIX_DEC, false, 32, 8}, {8, -1, RADIX_DEC, true, 0, 0},
        {21, 0, RADIX_BIN, false, 16, 4}, {55, -1, RADIX_BIN, false, 3, 3}, // unlisted keeps the old limits
    };
    KeypadMode previous;
    // 3 differs from the digit limits expected of the listed types, so it can appear in a result
    // only by being carried over. Type 8 shows the contrast: it overwrites both limits with 0.
    previous.binaryDigits = previous.hexDigits = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataType);
        KeypadMode m = MakeKeypadMode(c.dataType, 0, 7, 1, c.minimum, previous);
        EXPECT_EQ(m.targetRadix, c.radix);
        EXPECT_EQ(m.isSigned, c.isSigned);
        EXPECT_EQ(m.binaryDigits, c.bin);
        EXPECT_EQ(m.hexDigits, c.hex);
    }
}

TEST(KeypadRules, LettersAreAppendedUpToTheRadixLimit) {
    KeypadMode unsignedWord = MakeKeypadMode(4, 0, 5, 1, 0);
    // Type 4 allows four hex digits, so the fourth is accepted and the fifth below is refused with
    // an empty result.
    EXPECT_EQ(AppendKeypadText(u"FFF", u"A", unsignedWord, RADIX_HEX), u"FFFA");
    EXPECT_FALSE(AppendKeypadText(u"FFFA", u"B", unsignedWord, RADIX_HEX));

    KeypadMode real = MakeKeypadMode(8, 0, 6, 1, -1);
    EXPECT_EQ(AppendKeypadText(u"1.5", u"E", real, RADIX_DEC), u"1.5E");
    // Length is not the reason here: three characters, the E and a place for the sign make 5 of 6.
    // The E already present is.
    EXPECT_FALSE(AppendKeypadText(u"1E5", u"E", real, RADIX_DEC));
    // A signed entry keeps one place for its sign until it has one.
    EXPECT_FALSE(AppendKeypadText(u"12345", u"E", real, RADIX_DEC));
    // The sign is already counted: five characters plus E make exactly 6. Without it, "12345" plus
    // E plus the reserved place would need 7.
    EXPECT_EQ(AppendKeypadText(u"-1234", u"E", real, RADIX_DEC), u"-1234E");
}

TEST(KeypadRules, ButtonsTileTheKeypadWithoutOverlapBeyondTheirSharedEdge) {
    std::set<std::pair<int, int>> corners;
    for (int row = 0; row < kKeypadButtonCount; ++row) {
        KeypadRect r = KeypadButtonRect(row, 0);
        EXPECT_GT(r.right - r.left, 60) << row;
        EXPECT_EQ(r.bottom - r.top, 40) << row;
        EXPECT_TRUE(r.left >= 5 && r.right <= 635 && r.top >= 5 && r.bottom <= 162) << row;
        // insert reports false for a corner already in the set, which catches two rows given the
        // same place.
        EXPECT_TRUE(corners.insert({r.left, r.top}).second) << "two buttons at one place, row " << row;
    }
    EXPECT_EQ(KeypadButtonRect(KeypadRow::kOne + 6, 0), (KeypadRect{204, 5, 305, 45})); // "7"
    EXPECT_EQ(KeypadButtonRect(KeypadRow::kOne, 0), (KeypadRect{204, 83, 305, 123}));   // "1"
    // Rows are 39 apart though buttons are 40 high, so neighbours share an edge. The fourth row
    // would start at 5 + 3 * 39 = 122; the offset of 3 raises it to 119.
    EXPECT_EQ(KeypadButtonRect(KeypadRow::kMinus, 3), (KeypadRect{404, 119, 505, 159}));
    EXPECT_EQ(KeypadButtonRect(KeypadRow::kLetterE, 0), (KeypadRect{105, 83, 206, 123}));
}

TEST(KeypadRules, SlotMovesUpOnlyWhenTheKeypadWouldCoverTheField) {
    struct Case {
        int keypadTop, fieldBottom, titleLines, mainLines;
        bool moves;
        int shift, offset;
    } cases[] = {
        {311, 200, 1, 10, false, 0, 0}, {311, 311, 1, 10, false, 0, 0}, {311, 340, 1, 10, true, -39, 0},
        {311, 340, 3, 3, true, -23, 3}, {311, 340, 3, 4, true, -39, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fieldBottom << " " << c.titleLines << "/" << c.mainLines);
        auto shift = MakeKeypadShift(c.keypadTop, c.fieldBottom, c.titleLines, c.mainLines);
        ASSERT_EQ(shift.has_value(), c.moves);
        // The ASSERT has already matched presence with the case, so an empty result here is the
        // expected one and has no values to compare.
        if (!shift) continue;
        EXPECT_EQ(shift->shift, c.shift);
        EXPECT_EQ(shift->offset, c.offset);
    }
}

} // namespace
