// The value edit's key filter, radix conversion and given value, as tables of typed sequences.
#include "VpxMain/input/portable/ValueEditRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Types keys into an edit the way the dialog applies the filter: a passed key inserts its character over
// the selection; the caret ends each step at the end of what was typed.
struct Edit {
    std::u16string text;
    // Selection as offsets into text; equal values mean a bare caret, and Type leaves them equal
    // after each insertion or replacement.
    int32_t start = 0, end = 0;
    EntrySettings entry;
    bool shift = false;

    // Returns 0 for a key without a character, so a passed key such as Left leaves the text alone
    // in Type. The numpad digits map by their distance from 0x60.
    static char16_t CharOf(uint32_t key) {
        if (key >= 0x30 && key <= 0x39) return static_cast<char16_t>(key);
        if (key >= EditKey::kNumpad0 && key <= EditKey::kNumpad9)
            return static_cast<char16_t>(u'0' + key - 0x60);
        if (key == EditKey::kPoint || key == EditKey::kNumpadPoint) return u'.';
        if (key == EditKey::kMinus || key == EditKey::kNumpadMinus) return u'-';
        return 0;
    }
    void Type(uint32_t key) {
        // The filter judges the state before the key. Replace brings the finished text and caret,
        // Pass leaves the insertion to the edit, which CharOf imitates here, and the other
        // verdicts change nothing.
        EditKeyVerdict v = FilterEditKeyDown(text, start, end, key, entry, shift);
        if (v.action == EditKeyAction::Replace) {
            text = v.text;
            start = end = v.caret;
        } else if (v.action == EditKeyAction::Pass && CharOf(key)) {
            // With "77" selected (0 to 2), typing 3 replaces two characters by one and gives "3",
            // with the caret at 1.
            text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), 1, CharOf(key));
            start = end = start + 1;
        }
    }
    void Type(const char* keys) {
        // ASCII digits equal their virtual key codes, but '.' (0x2E) and '-' (0x2D) are the codes
        // of Delete and Insert, so these two must be translated.
        for (; *keys; ++keys) Type(*keys == '.' ? EditKey::kPoint : *keys == '-' ? EditKey::kMinus : *keys);
    }
};

// The values fill EntrySettings by position, so their order must match its fields. In the cases
// below a scale of 100 allows two decimal places and 1 allows none.
EntrySettings Settings(int16_t dataType, uint32_t scale, double minimum, int32_t radix = RADIX_NONE,
                       bool panel = false) {
    return {dataType, scale, minimum, radix, panel};
}

TEST(ValueEditRules, TypedSequencesKeepWhatTheEntryAllows) {
    struct Case {
        const char* name;
        EntrySettings entry;
        const char16_t* start;
        const char* keys;
        const char16_t* result;
    } cases[] = {
        {"two places swallow the third", Settings(6, 100, 0), u"", "12.345", u"12.34"},
        {"scale 1 has no point", Settings(6, 1, 0), u"", "1.5", u"15"},
        {"one point only", Settings(8, 1, 0), u"", "1.2.3", u"1.23"},
        {"minimum 0 has no minus", Settings(6, 1, 0), u"", "-5", u"5"},
        {"minimum -5 takes one minus", Settings(6, 1, -5), u"", "--5", u"-5"},
        {"real number minus despite minimum 0", Settings(8, 1, 0), u"", "-2", u"-2"},
        {"binary takes only 0 and 1", Settings(6, 1, 0, RADIX_BIN), u"", "10219", u"101"},
        {"digit text passes everything", Settings(100, 1, 0), u"", "-1.2.3", u"-1.2.3"},
        {"panel mode has a point at scale 1", Settings(6, 1, 0, RADIX_NONE, true), u"", "1.5", u"1.5"},
        {"whole value selected is replaced", Settings(6, 1, 0), u"77", "3", u"3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole starting text is selected, so the first accepted key replaces it; an empty
        // start gives a caret at 0.
        Edit e{c.start, 0, static_cast<int32_t>(std::u16string(c.start).size()), c.entry};
        e.Type(c.keys);
        EXPECT_EQ(e.text, std::u16string(c.result));
    }
}

// The two-place limit counts only digits behind the point: a 9 at caret 1 turns "12.34" into
// "192.34", while at caret 6, the end, it would be a third decimal and is refused.
TEST(ValueEditRules, DigitsBeforeThePointAreStillTaken) {
    Edit e{u"12.34", 1, 1, Settings(6, 100, 0)};
    e.Type('9');
    EXPECT_EQ(e.text, u"192.34");
    e.start = e.end = 6;
    e.Type('9');
    EXPECT_EQ(e.text, u"192.34");
}

// The 'E' can only come from a Replace verdict, because a passed minus key would insert '-'
// through CharOf.
TEST(ValueEditRules, ShiftMinusTypesOneExponentForRealNumbers) {
    Edit e{u"1.5", 3, 3, Settings(8, 1, 0)};
    e.shift = true;
    e.Type(EditKey::kMinus);
    EXPECT_EQ(e.text, u"1.5E");
    e.Type(EditKey::kMinus); // a second 'E' is refused
    EXPECT_EQ(e.text, u"1.5E");
    e.shift = false;
    e.Type(EditKey::kMinus); // a sign after the 'E'
    EXPECT_EQ(e.text, u"1.5E-");
    e.Type('2');
    // The caret now follows the exponent's digit instead of the 'E', so another sign is refused.
    e.Type(EditKey::kMinus);
    EXPECT_EQ(e.text, u"1.5E-2");

    // With Shift held, this whole-number entry takes neither the minus, though its minimum of -5
    // allows one, nor the digit 1.
    Edit whole{u"7", 1, 1, Settings(6, 1, -5)};
    whole.shift = true;
    whole.Type(EditKey::kMinus);
    whole.Type('1');
    EXPECT_EQ(whole.text, u"7");
}

TEST(ValueEditRules, BackspaceDeletesTheSelectionOrTheCharacterLeftOfTheCaret) {
    struct Case {
        int32_t start, end;
        const char16_t* text;
        int32_t caret;
    } cases[] = {
        {0, 0, u"12345", 0}, {3, 3, u"1245", 2}, {0, 5, u"", 0},
        {5, 5, u"1234", 4},  {1, 3, u"145", 1}, // a partial selection: exactly the selection
    };
    // Down must delete exactly as Back does, because the keypad's Back space arrives as Down.
    for (uint32_t key : {EditKey::kBack, EditKey::kDown})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << key << ": " << c.start << "-" << c.end);
            Edit e{u"12345", c.start, c.end, Settings(6, 1, 0)};
            // Neither key has a character in CharOf, so the shortened text and its caret must come
            // from the filter itself. For selection 1 to 3, "12345" loses "23" and the caret stays
            // at 1.
            e.Type(key);
            EXPECT_EQ(e.text, std::u16string(c.text));
            EXPECT_EQ(e.start, c.caret);
        }
}

TEST(ValueEditRules, OtherKeysPassOnlyAsControlCharacters) {
    struct Case {
        uint32_t key;
        bool panel;
        EditKeyAction action;
    } cases[] = {
        {EditKey::kEnter, false, EditKeyAction::Swallow},
        {EditKey::kEscape, false, EditKeyAction::Arm},
        {EditKey::kSpace, false, EditKeyAction::Swallow},
        {EditKey::kSpace, true, EditKeyAction::Arm},
        {EditKey::kLeft, false, EditKeyAction::Pass},
        {0x9C, false, EditKeyAction::Pass},
        {0x10, false, EditKeyAction::Pass},
        {'A', false, EditKeyAction::Swallow},
        {0x26, false, EditKeyAction::Swallow},
        {0x2E, false, EditKeyAction::Swallow}, // Up, Delete
        {0x70, false, EditKeyAction::Swallow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The verdict is checked directly, since Type would treat Swallow and Arm alike. Space is
        // armed only in panel mode.
        EXPECT_EQ(FilterEditKeyDown(u"1", 1, 1, c.key, Settings(6, 1, 0, RADIX_NONE, c.panel), false).action,
                  c.action);
    }
}

// The data type decides width and sign: FF is -1 for type 2 but 255 for type 7, and -2 becomes the
// four digits FFFE for type 4. Types 8 and 100 keep their text, as do equal radixes and RADIX_NONE
// as the source.
TEST(ValueEditRules, RadixConversionFollowsTheDataTypeWidth) {
    struct Case {
        int16_t dataType;
        const char16_t* text;
        int32_t from, to;
        const char16_t* result;
    } cases[] = {
        {2, u"FF", RADIX_HEX, RADIX_DEC, u"-1"},
        {7, u"FF", RADIX_HEX, RADIX_DEC, u"255"},
        {2, u"-1", RADIX_DEC, RADIX_HEX, u"FF"},
        {2, u"-1", RADIX_DEC, RADIX_BIN, u"11111111"},
        {2, u"11111111", RADIX_BIN, RADIX_DEC, u"-1"},
        {4, u"-2", RADIX_DEC, RADIX_HEX, u"FFFE"},
        {4, u"8000", RADIX_HEX, RADIX_DEC, u"-32768"},
        {6, u"-1", RADIX_DEC, RADIX_HEX, u"FFFFFFFF"},
        {10, u"FFFFFFFF", RADIX_HEX, RADIX_DEC, u"4294967295"},
        {6, u"0", RADIX_DEC, RADIX_BIN, u""},     // binary of 0 is empty
        {6, u"12zz", RADIX_DEC, RADIX_HEX, u"C"}, // parsing stops at the first non-digit
        {8, u"1.5", RADIX_DEC, RADIX_HEX, u"1.5"},
        {100, u"42", RADIX_DEC, RADIX_HEX, u"42"},
        {6, u"42", RADIX_DEC, RADIX_DEC, u"42"},
        {6, u"42", RADIX_NONE, RADIX_HEX, u"42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dataType << " " << c.from << "->" << c.to);
        EXPECT_EQ(ConvertRadixText(c.text, c.dataType, c.from, c.to), std::u16string(c.result));
    }
    // No result means the edit keeps its text. Plain conversion of 0 to binary gives an empty
    // text, which would blank the edit.
    EXPECT_FALSE(RadixSwitchText(u"0", 6, RADIX_DEC, RADIX_BIN)); // "0" stays "0"
    EXPECT_FALSE(RadixSwitchText(u"1", 6, RADIX_DEC, RADIX_BIN)); // unchanged
    EXPECT_EQ(RadixSwitchText(u"5", 6, RADIX_DEC, RADIX_BIN), u"101");
}

// Blanks are dropped before the number is read, so " 1 2.5 mm" is given as "12.5mm" and shown as
// "12.5". An exponent needs digits before it: "E5" shows nothing, yet the given text keeps it.
TEST(ValueEditRules, GivenValueShowsItsLeadingNumber) {
    struct Case {
        const char16_t* text;
        const char16_t* shown;
        const char16_t* given;
    } cases[] = {
        {u" 1 2.5 mm", u"12.5", u"12.5mm"},
        {u"-3E+2x", u"-3E+2", u"-3E+2x"},
        {u"E5", u"", u"E5"},
        {u"abc", u"", u"abc"},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        GivenValue v = MakeGivenValue(c.text);
        EXPECT_EQ(v.shown, std::u16string(c.shown));
        EXPECT_EQ(v.given, std::u16string(c.given));
    }
}

} // namespace
