/*
 * Checks the conversion between instruction words and mnemonic text in both directions. Expected
 * words come from the fixture's list builder, and Parse and Decode wrap the library calls so that
 * the tests can compare whole word vectors. The parsing tests cover spelling, number ranges and
 * the space left in the word list, and the formatting tests cover layout, odd operands and short
 * buffers. The last test closes the loop by encoding, decoding, formatting and parsing each
 * descriptor.
 */
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/MnemonicText.h"
#include "tests/Rqd32/model/LadderFixtures.h"

namespace {

using fx::List;

// A refused line comes back as an empty vector, so an empty List() in a table of cases stands for
// a refusal. The eight words are ample for one line, since the count starts at 0 and an
// instruction such as ADD takes four.
std::vector<uint32_t> Parse(const std::string& text, int* result = nullptr) {
    uint32_t words[8];
    int32_t count = 0;
    const int r = ParseMnemonicLine(std::span<uint32_t>(words), count, text);
    if (result) *result = r;
    return r == 0 ? std::vector<uint32_t>(words, words + count) : std::vector<uint32_t>();
}

// Uses EXPECT because ASSERT cannot return from a function that yields a value. After a failed
// decode the test is marked as failed but still gets d back.
DecodedInstruction Decode(const std::vector<uint32_t>& w) {
    DecodedInstruction d;
    EXPECT_EQ(DecodeInstruction(std::span<const uint32_t>(w), d), 0);
    return d;
}

TEST(MnemonicText, ParsingLines) {
    // 4 letters, 14 blanks and 23 operand characters make 41. The next string has one blank less
    // and is otherwise equal, so length alone decides between the two results.
    std::string fortyOne = "WAND" + std::string(14, ' ') + "W#70010,W#70030,W#70050"; // 41 characters
    std::string forty = "WAND" + std::string(13, ' ') + "W#70010,W#70030,W#70050";
    struct Case {
        std::string text;
        List expected; // no words: the line is refused
    } cases[] = {
        {"STR #00010", List().Str(10)},
        {"STR  #00010", List().Str(10)},
        {"\t STR\t\t#00010", List().Str(10)},
        {"STR-NOT #00010", List().StrNot(10)},
        {"STR#00010", List()}, // one token: no mnemonic of that name
        {"ADD M001 , 100 ,M002", List().Add(kOpAdd, {fx::M(1), fx::K(100), fx::M(2)})},
        {"str #00010", List()},
        {"OUT #0001A", List()},
        {"OUT #10", List().Out(10)},
        {"OUT #00000000010", List().Out(10)},
        {"MOV M00000000001,M002", List().Add(kOpMov, {fx::M(1), fx::M(2)})},
        {"OUT W#00010", List()}, // a kind OUT does not take
        {"MOV 5,W#00020", List().Add(kOpMov, {fx::K(5), fx::W(20)})},
        {"PART 1", List().Add(kOpPart, {fx::K(0)})},
        {"PART 2", List().Add(kOpPart, {fx::K(1)})},
        {"PART 3", List()},
        {"PART 0", List()},
        {"END", List().Add(kOpEnd)},
        {"AND-STR", List().AndStr()},
        {"OUT", List()},
        {"OUT #00010,#00011", List()},
        {"END ", List()}, // the last character must be a digit or a letter
        {"#00010", List()},
        {"STR M,1", List()},
        {"STR #00010 #00011", List()},                             // a blank inside the operands
        {"TMR M010,M", List().Add(kOpTmr, {fx::M(10), fx::M(0)})}, // "M" alone reads as M000
        {"MOV 65536,M001", List()},
        {"BMOV M010,1000,M500", List()},
        {"SHL M001,17,M002", List()},
        {"MUL 7,M001,M599", List()},
        {"", List()},
        {forty, List().Add(kOpWand, {fx::W(70010), fx::W(70030), fx::W(70050)})},
        {fortyOne, List()}, // cut to 40: the last word relay loses a digit
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.expected.words) << "'" << c.text << "'";

    // The same string receives both results, so the second check also shows that the old text is
    // replaced and not appended to. Blanks around commas and before the mnemonic go, and one blank
    // stays after the mnemonic.
    std::string out;
    EXPECT_EQ(NormaliseMnemonicText("ADD M001 , 100 ,M002", out), 0);
    EXPECT_EQ(out, "ADD M001,100,M002");
    EXPECT_EQ(NormaliseMnemonicText("  STR\t #00010", out), 0);
    EXPECT_EQ(out, "STR #00010");
    // The hyphen belongs to the token, which ends at the blank: AND-NOT is 7 characters.
    EXPECT_EQ(MnemonicTokenLength("AND-NOT #1"), 7u);
    MnemonicFields fields;
    EXPECT_EQ(SplitMnemonicText("WAND 1,2,3,4", fields), 0);
    EXPECT_EQ(fields.operandCount, 4); // counted, and refused by the count test
    EXPECT_EQ(Parse("WAND 1,2,3,4"), std::vector<uint32_t>());
}

TEST(MnemonicText, OperandValuesAreReadWithoutWrapping) {
    uint8_t kind;
    uint32_t value;
    EXPECT_EQ(ParseOperandText("4294967295", kind, value), 0);
    EXPECT_EQ(value, 4294967295u);
    EXPECT_EQ(ParseOperandText("4294967296", kind, value), -1);
    EXPECT_EQ(ParseOperandText("#0000000010", kind, value), 0); // ten digits
    EXPECT_EQ(kind, kKindRelay);
    EXPECT_EQ(value, 10u);
    EXPECT_EQ(ParseOperandText("#00000000010", kind, value), 0); // eleven digits, by value relay 10
    EXPECT_EQ(value, 10u);
    // Leading zeros never make a number too long. The limit is on the value, so 36 digits that
    // amount to 1 are accepted.
    EXPECT_EQ(ParseOperandText("M" + std::string(35, '0') + "1", kind, value), 0);
    EXPECT_EQ(kind, kKindRegister);
    EXPECT_EQ(value, 1u);
    // 2^64 + 10 would wrap a 64-bit sum into relay 00010.
    EXPECT_EQ(ParseOperandText("#18446744073709551626", kind, value), -1);
    // A prefix without digits reads as number 0, while a sign after the prefix is refused.
    EXPECT_EQ(ParseOperandText("W#", kind, value), 0);
    EXPECT_EQ(kind, kKindWordRelay);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(ParseOperandText("M-1", kind, value), -1);
    // 2^32 + 10 would wrap into relay 00010, a valid output.
    EXPECT_EQ(Parse("OUT #4294967306"), std::vector<uint32_t>());
    EXPECT_EQ(Parse("ADD M4294968296,1,M002"), std::vector<uint32_t>()); // 2^32 + 1000
}

TEST(MnemonicText, TheWordListNeverOverflows) {
    // The fifth word is a sentinel. With four words in use one is free, but ADD needs four and OUT
    // two, so both are refused, and neither the count nor the sentinel may change.
    uint32_t words[5] = {1, 2, 3, 4, 5};
    int32_t count = 4;
    EXPECT_EQ(ParseMnemonicLine(std::span<uint32_t>(words), count, "ADD M001,2,M003"), -1);
    EXPECT_EQ(ParseMnemonicLine(std::span<uint32_t>(words), count, "OUT #00010"), -1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(words[4], 5u);
    count = 3;
    EXPECT_EQ(ParseMnemonicLine(std::span<uint32_t>(words), count, "OUT #00010"), 0); // just fits
    EXPECT_EQ(count, 5);
    // END needs a single word, yet it must be refused here: 5 - 6 is negative, and taken as
    // unsigned it would look like plenty of room.
    count = 6; // a count past the list
    EXPECT_EQ(ParseMnemonicLine(std::span<uint32_t>(words), count, "END"), -1);

    // The overload for records keeps the same bound: two free words take OUT exactly, and the next
    // line is refused with the count left at the limit.
    LadderLineRecord record{};
    record.count = kLineRecordWords - 2;
    EXPECT_EQ(ParseMnemonicLine(record, "OUT #00010"), 0);
    EXPECT_EQ(record.count, kLineRecordWords);
    EXPECT_EQ(ParseMnemonicLine(record, "OUT #00010"), -1);
    EXPECT_EQ(record.count, kLineRecordWords);
}

// A mnemonic with operands is padded to eight columns, while one without operands gets no trailing
// blanks. PART is stored counting from 0 and written counting from 1, so word 1 gives "PART    2".
// Constants print as unsigned, hence 4294967295 for a word of all ones.
TEST(MnemonicText, TextForms) {
    struct Case {
        List line;
        const char* text;
    } cases[] = {
        {List().Out(10), "OUT     #00010"},
        {List().StrNot(10), "STR-NOT #00010"},
        {List().Add(kOpAdd, {fx::M(1), fx::K(100), fx::M(2)}), "ADD     M001,100,M002"},
        {List().Add(kOpPart, {fx::K(1)}), "PART    2"},
        {List().Add(kOpEnd), "END"},
        {List().AndStr(), "AND-STR"},
        {List().Add(kOpMov, {fx::K(5), fx::W(20)}), "MOV     5,W#00020"},
        {List().Add(kOpMltmr, {fx::M(5), fx::K(3)}), "MLTMR   M005,3"},
        {List().Raw(OpWordOf(kOpMov) | 0x11000).Raw(0xFFFFFFFF).Raw(4000).Raw(0), "MOV     4294967295,4000"},
    };
    for (const Case& c : cases) {
        const DecodedInstruction d = Decode(c.line.words);
        char buf[64];
        EXPECT_EQ(FormatMnemonicLine(buf, sizeof buf, d), 0);
        EXPECT_STREQ(buf, c.text);
    }
    // An unknown operand kind leaves its text empty.
    const DecodedInstruction odd = Decode(List().Raw(OpWordOf(kOpAdd) | 0x15000).Raw(1).Raw(2).Raw(3).words);
    // Operand kinds sit four bits apart from bit 12 up, so 0x15000 gives kind 5 to the first
    // operand, 1 to the second and 0 to the third. The call reports -1 but still writes the rest
    // of the line.
    char buf[64];
    EXPECT_EQ(FormatMnemonicLine(buf, sizeof buf, odd), -1);
    EXPECT_STREQ(buf, "ADD     ,2,M003");
    // A buffer that is too short: cut and terminated.
    char small[6];
    // Six bytes hold five characters and the terminator: OUT and two of its five padding blanks.
    EXPECT_EQ(FormatMnemonicLine(small, sizeof small, Decode(List().Out(10).words)), -1);
    EXPECT_STREQ(small, "OUT  ");
    // OUT has one operand, so index 1 is past its end and yields an empty text.
    EXPECT_EQ(FormatOperand(Decode(List().Out(10).words), 1), "");
}

// parse(format(x)) == x for every descriptor, with a legal operand of every kind it allows.
TEST(MnemonicText, EveryInstructionGoesThroughItsText) {
    // Kinds that an instruction does not allow fall back to others, and the same words then come
    // up more than once. The set counts each encoding once, so the final minimum measures real
    // variety.
    std::set<std::vector<uint32_t>> checked;
    for (const InstructionDesc& desc : InstructionDescTable()) {
        for (uint8_t kind = 0; kind < 4; ++kind) {
            DecodedInstruction d{};
            d.desc = &desc;
            d.operandCount = desc.operandCount;
            for (int i = 0; i < desc.operandCount; ++i) {
                // The search wraps from kind 3 to kind 0 and ends only if the rule allows at least
                // one of the four kinds.
                const OperandRule& rule = desc.operands[i];
                // The kind under test where the operand allows it, else the first kind it allows.
                uint8_t k = kind;
                while (!(rule.allowedKinds & (1u << k))) k = static_cast<uint8_t>((k + 1) % 4);
                d.kind[i] = k;
                const bool dest = rule.flags & kOperandDest;
                switch (k) {
                case kKindRegister:
                    // Destinations become 598, 596 and 594, since a destination can have a lower
                    // limit than a source: ParsingLines expects M599 to be refused for MUL.
                    // Sources start at 996.
                    d.value[i] = dest ? 598 - 2 * i : 996 - i;
                    break;
                case kKindConstant:
                    // Each value must be legal for its instruction: PART knows only 0 and 1, and a
                    // shift count of 17 is refused. The range test relies on the op codes from SHL
                    // to ROR holding only instructions with such a count.
                    d.value[i] = desc.op == kOpPart ? 1 : (desc.op >= kOpShl && desc.op <= kOpRor) ? 16 : 999;
                    break;
                case kKindRelay:
                    // Byte operands get relays ending in 0, such as 87200 and 87190. The others
                    // count down from 87207, which keeps the last digit at 7 or below.
                    d.value[i] = (rule.flags & kOperandByte) ? 87200 - 10 * i : 87207 - i;
                    break;
                default:
                    d.value[i] = 70010 + 20 * i;
                    break;
                }
            }
            // Replaces values set in the loop above, where the constant would be 999 and a relay
            // source 87200, so this must come after the loop and before encoding.
            if (desc.op == kOpBmov) {
                d.value[1] = 8;
                if (d.kind[0] == kKindRelay) d.value[0] = 80010;
                if (d.kind[2] == kKindRelay) d.value[2] = 30010;
            }
            uint32_t words[4];
            const int n = EncodeInstruction(d, words);
            ASSERT_GT(n, 0);
            const std::vector<uint32_t> encoded(words, words + n);
            DecodedInstruction decoded;
            ASSERT_EQ(DecodeInstruction(std::span<const uint32_t>(encoded), decoded), 0);
            // The text is made from the decoded words and not from d, so the comparison covers the
            // encoder and decoder as well.
            const std::string text = FormatMnemonicLine(decoded);
            EXPECT_EQ(Parse(text), encoded) << text;
            checked.insert(encoded);
        }
    }
    EXPECT_GT(checked.size(), 70u);
}

} // namespace
