// Typed numbers, the kinds the input dialogs offer, the operand values they refuse, and language texts
// with a label put into them.
#include <gtest/gtest.h>

#include <string>

#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/OperandEntry.h"
#include "Rqd32/model/PartsTable.h"

namespace {

// 99 is put into the value before each call, so a refused text must leave it there. The range is
// not symmetric: -2147483648 is accepted while 2147483648 is one too many.
TEST(OperandEntry, TypedNumbersAreDecimalIntegersOfThirtyTwoBitsOrLeaveTheValue) {
    struct Case {
        const char16_t* text;
        bool accepted;
        int32_t value;
    } cases[] = {
        {u"0", true, 0},
        {u"12", true, 12},
        {u"-7", true, -7},
        {u"007", true, 7},
        {u"2147483647", true, 2147483647},
        {u"-2147483648", true, INT32_MIN},
        {u"2147483648", false, 99},
        {u"-2147483649", false, 99},
        {u"99999999999999999999", false, 99},
        {u"12a", false, 99},
        {u"", false, 99},
        {u"-", false, 99},
        {u"+5", false, 99},
        {u" 5", false, 99},
        {u"--5", false, 99},
        {u"\uFF15", false, 99}, // a full-width digit
    };
    for (const Case& c : cases) {
        int32_t value = 99;
        // The message gives the text's length because a char16_t string cannot be written to a
        // narrow stream.
        EXPECT_EQ(ParseEntryNumber(c.text, value), c.accepted) << std::u16string(c.text).size();
        EXPECT_EQ(value, c.value);
    }
}

// The bits choose which items appear, never their order. Both functions fill the array from the
// front and return how many entries they wrote.
TEST(OperandEntry, ComboItemsFollowTheirFixedOrderWhateverTheBits) {
    EntryKindItem items[5];
    ASSERT_EQ(NumberModeItems(kEntryModeRegister | kEntryModeRelay, items), 2);
    EXPECT_EQ(items[0].textId, kTextEntryRelay);
    EXPECT_EQ(items[0].kind, kKindRelay);
    EXPECT_EQ(items[1].textId, kTextEntryRegister);
    EXPECT_EQ(items[1].kind, kKindRegister);
    ASSERT_EQ(NumberModeItems(15, items), 4);
    EXPECT_EQ(items[2].textId, kTextEntryLineNumber);
    EXPECT_EQ(items[3].textId, kTextEntryConstant);
    // A line number is entered as a constant, so items 2 and 3 share a kind and only the text id
    // tells them apart.
    EXPECT_EQ(items[2].kind, kKindConstant);
    EXPECT_EQ(NumberModeItems(0, items), 0);

    // Five row bits fill the array exactly. The hidden flag adds no item, otherwise a sixth entry
    // would be needed.
    ASSERT_EQ(OperandRowItems(0x1F | kRowHidden, items), 5);
    const uint16_t texts[] = {kTextEntryConstant, kTextEntryRegister, kTextEntryRelay, kTextEntryWordRelay,
                              kTextEntryShiftCount};
    const uint8_t kinds[] = {kKindConstant, kKindRegister, kKindRelay, kKindWordRelay, kKindConstant};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i].textId, texts[i]) << i;
        EXPECT_EQ(items[i].kind, kinds[i]) << i;
    }
    // Operand rows list the register before the relay, the reverse of the number mode above.
    ASSERT_EQ(OperandRowItems(kRowRelay | kRowRegister, items), 2);
    EXPECT_EQ(items[0].kind, kKindRegister);
    EXPECT_EQ(items[1].kind, kKindRelay);
}

// Values are signed, so negative numbers must be refused for registers and relays, while a
// constant may be -5000.
TEST(OperandEntry, RegistersAboveM999AndInvalidRelaysAreRefusedConstantsNot) {
    struct Case {
        uint8_t kind;
        int32_t value;
        bool faulty;
    } cases[] = {
        {kKindRegister, 0, false},     {kKindRegister, 999, false},     {kKindRegister, 1000, true},
        {kKindRegister, -1, true},     {kKindRegister, 0x8000, true},   {kKindRelay, 10, false},
        {kKindRelay, 8, true},         {kKindRelay, -10, true},         {kKindWordRelay, 8, true},
        {kKindConstant, -5000, false}, {kKindConstant, 1 << 30, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOperandValueFaulty(c.kind, c.value), c.faulty) << int(c.kind) << " " << c.value;
        // Ties the expected column to the relay check itself, so that the dialog rule and the
        // instruction rule cannot drift apart unnoticed.
        if (c.kind == kKindRelay) EXPECT_EQ(c.faulty, !CheckRelayNumber(c.value)) << c.value;
    }
}

TEST(OperandEntry, LabelGoesIntoTheOnePlaceholderAndOtherPercentSignsStay) {
    EXPECT_EQ(InsertLabel(u"Value (%s) is wrong.", u"S1,D"), u"Value (S1,D) is wrong.");
    // The label is itself "%s", so the result reads like the input. It shows that %n and %d pass
    // through as plain text and that an inserted label is not expanded again.
    EXPECT_EQ(InsertLabel(u"%n%d (%s) %s", u"%s"), u"%n%d (%s) %s");
    EXPECT_EQ(InsertLabel(u"no placeholder", u"S1"), u"no placeholder");
    EXPECT_EQ(InsertLabel(u"", u"S1"), u"");
}

} // namespace

namespace {

// The op word limits how many of the three kinds count: OUT has one operand, so the two registers
// after it are ignored. Indexes are written from the front, so for ADD with a constant, a word
// relay and a register the count is 2 and the first index is 1.
TEST(OperandEntry, NamedOperandsAreRegistersAndRelaysWithinTheOperandCount) {
    struct Case {
        uint32_t op;
        uint8_t kinds[3];
        int count;
        int first;
    } cases[] = {
        {OpWordOf(kOpOut), {kKindRelay, kKindRegister, kKindRegister}, 1, 0}, // one operand only
        {OpWordOf(kOpTmr), {kKindRegister, kKindConstant, 255}, 1, 0},
        {OpWordOf(kOpTmr), {kKindRegister, kKindRegister, 255}, 2, 0},
        {OpWordOf(kOpAdd), {kKindConstant, kKindWordRelay, kKindRegister}, 2, 1},
        {OpWordOf(kOpAdd), {kKindConstant, kKindConstant, 255}, 0, -1},
    };
    for (const Case& c : cases) {
        // Filled with -1 so that a result of 0 operands can be seen to leave the first entry
        // alone.
        int indexes[3] = {-1, -1, -1};
        EXPECT_EQ(NamedOperands(c.op, c.kinds, indexes), c.count) << std::hex << c.op;
        EXPECT_EQ(indexes[0], c.first) << std::hex << c.op;
    }
    // Only the pair \r\n counts as a line break, and a lone \r or \n stays. In "\r\r\n\n" removing
    // the inner pair brings the outer two together, and that new pair must go too, which leaves an
    // empty name.
    struct Text {
        const char16_t* in;
        const char16_t* out;
        bool found;
    } texts[] = {{u"Pump\r\nleft", u"Pumpleft", true},
                 {u"\r\n\r\n", u"", true},
                 {u"a\rb\nc", u"a\rb\nc", false},
                 {u"\r\r\n\n", u"", true}};
    for (const Text& t : texts) {
        std::u16string name = t.in;
        EXPECT_EQ(RemoveLineBreaks(name), t.found);
        EXPECT_EQ(name, t.out);
    }
}

} // namespace
