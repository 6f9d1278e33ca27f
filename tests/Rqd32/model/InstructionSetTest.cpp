/*
 * Checks with GoogleTest how ladder instructions are stored as 32-bit words, which relay and
 * register numbers are accepted, what the parts table answers for an op code or a row, and when
 * decimal text fits an int32. Most tests run a table of inputs and expected results through one or
 * two functions, and a few sweep all 256 op codes so that unassigned codes are covered too. The
 * tests keep no state between them and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderUtil.h"
#include "Rqd32/model/PartsTable.h"
#include "tests/Rqd32/model/LadderFixtures.h"

namespace {

// The two counts work together: 36 rows in the table and 36 distinct op codes that find a row mean
// no op code is listed twice and no row is out of reach. A new instruction has to raise both
// numbers.
TEST(InstructionSet, DescriptorTableCoversEveryOpCodeOnceAndLooksAtTheTopByteOnly) {
    EXPECT_EQ(InstructionDescTable().size(), 36u);
    int found = 0;
    for (int op = 0; op < 256; ++op) {
        // The low 24 bits are filled with junk because real instruction words carry operand kinds
        // there, and the lookup has to ignore them.
        const InstructionDesc* d = FindInstructionDesc(OpWordOf(static_cast<uint8_t>(op)) | 0x00ABCDEF);
        if (!d) continue;
        ++found;
        EXPECT_EQ(d->op, op);
        // Instructions take two or four words, never three: one operand gives op word plus
        // operand, while two operands, as in TMR, are padded to four.
        EXPECT_EQ(d->words, d->operandCount < 2 ? 2 : 4) << d->mnemonic;
        EXPECT_EQ(FindInstructionDesc(0, d->mnemonic), d);
    }
    EXPECT_EQ(found, 36);
    EXPECT_EQ(FindInstructionDesc(0x0E000000), nullptr);
    // Op code 0 is STR, so a null result here shows that a given mnemonic replaces the op code
    // instead of falling back to it. The match is also case-sensitive.
    EXPECT_EQ(FindInstructionDesc(0, "and"), nullptr);
    EXPECT_EQ(FindInstructionDesc(0, "NOP"), nullptr);
    EXPECT_EQ(FindInstructionDesc(0, "AND")->op, kOpAnd);
}

TEST(InstructionSet, LengthsAndOperandCounts) {
    struct Case {
        uint32_t op;
        int length, operands;
    } cases[] = {
        {OpWordOf(kOpOut), 2, 1},    {OpWordOf(kOpAdd), 4, 3}, {0x0E000000, -1, 0},
        {OpWordOf(kOpAndStr), 2, 0}, {OpWordOf(kOpTmr), 4, 2}, {OpWordOf(kOpMltmr), 4, 2},
        {OpWordOf(kOpPls), 2, 1},    {0xFF000000, -1, 0},
    };
    // An unknown op code has length -1 but operand count 0, so only the length tells it apart from
    // a real instruction without operands such as kOpAndStr.
    for (const Case& c : cases) {
        EXPECT_EQ(InstructionLength(c.op), c.length) << std::hex << c.op;
        EXPECT_EQ(InstructionWordCount(c.op), c.length) << std::hex << c.op;
        EXPECT_EQ(GetOperandCount(c.op), c.operands) << std::hex << c.op;
    }
}

// A relay number splits into number / 10000, a byte and a last digit, packed as main << 20 | (byte
// - 1) << 4 | bit. For 29567 that is 2, 956 and 7: 955 is 0x3BB, giving 0x00203BB7.
TEST(InstructionSet, RelayPackingEdges) {
    struct Case {
        int32_t relay;
        uint32_t packed;
    } cases[] = {
        {10, 0x00000000},    {17, 0x00000007},    {5127, 0x00001FF7},  {10010, 0x00100000},
        {29567, 0x00203BB7}, {87207, 0x00802CF7}, {90327, 0x009001F7}, {79997, 0x00703E67},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackRelayOperand(c.relay), c.packed) << c.relay;
        EXPECT_EQ(UnpackRelayOperand(c.packed), c.relay) << c.relay;
    }
    // No range check either way, and no undefined arithmetic on odd inputs. The fields are or-ed, so a
    // byte of 0 (byte - 1 = -1) or a negative number sets every bit above it.
    EXPECT_EQ(UnpackRelayOperand(0xFFFFFFFF), 255 * 10000 + 0xFFFF * 10 + 10 + 15);
    // For 10005 the byte is 0, so byte - 1 becomes 0xFFFFFFF0 after the shift, and or-ing in bit 5
    // gives 0xFFFFFFF5. The leading 1 is swallowed, so such a value can't be unpacked to its
    // source; validate the number before packing.
    const Case odd[] = {{10005, 0xFFFFFFF5}, {90003, 0xFFFFFFF3}, {-1, 0xFFFFFFFF}, {-25, 0xFFFFFFFB}};
    for (const Case& c : odd) EXPECT_EQ(PackRelayOperand(c.relay), c.packed) << c.relay;
    (void)PackRelayOperand(-1);
    (void)PackRelayOperand(INT32_MIN);
}

TEST(InstructionSet, RelayNumberValidity) {
    const int32_t valid[] = {10,    17,    5127,  10010, 15127, 20010, 25127, 27010, 29567,
                             30010, 35127, 37010, 39567, 40010, 41607, 50010, 55127, 60010,
                             60647, 70010, 79997, 80010, 82007, 87010, 87207, 90010, 90327};
    // The last digit is a bit from 0 to 7, which rules out 18 and 19, and byte 0 doesn't exist,
    // which rules out 9, 10009 and 87000. The others lie outside the ranges of their area.
    const int32_t invalid[] = {0,     9,     18,    19,    5130,  10000,  10009, 15130,
                               25130, 27000, 29570, 39570, 41610, 55130,  60650, 80000,
                               82010, 87000, 87210, 90330, 99997, 100010, -10};
    for (int32_t n : valid) EXPECT_TRUE(CheckRelayNumber(n)) << n;
    for (int32_t n : invalid) EXPECT_FALSE(CheckRelayNumber(n)) << n;
    EXPECT_TRUE(CheckByteRelayNumber(20));
    // A byte relay has to start at bit 0, so its number ends in 0.
    EXPECT_FALSE(CheckByteRelayNumber(21));
    EXPECT_TRUE(CheckWordRelayNumber(5110));
    EXPECT_FALSE(CheckWordRelayNumber(5120)); // its second byte 05130 is not a relay
    EXPECT_FALSE(CheckWordRelayNumber(25));
}

// Stepping moves bit by bit (17 to 20) and jumps between areas (5127 to 10010), and it stays at 10
// at the bottom. It is not symmetric: 60010 steps down to 55127, but 55127 steps up to 70010. A
// result may itself be an invalid relay, as 25130 is.
TEST(InstructionSet, RelayStepping) {
    struct Case {
        int32_t from;
        int direction;
        int32_t to;
    } cases[] = {
        {10, -1, 10},       {10, 1, 11},        {17, 1, 20},        {20, -1, 17},       {5127, 1, 10010},
        {10010, -1, 5127},  {20010, -1, 15127}, {25127, 1, 25130},  {27010, -1, 29567}, {29567, 1, 30010},
        {29560, 1, 29561},  {30010, -1, 29567}, {40010, -1, 39567}, {41607, 1, 50010},  {50010, -1, 41607},
        {55127, 1, 70010},  {70010, -1, 55127}, {60010, -1, 55127}, {80010, -1, 79997}, {87207, 1, 90010},
        {90010, -1, 87207}, {90327, 1, 90330},  {87010, -1, 82207}, {82007, 1, 82010},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepRelayNumber(c.from, c.direction), c.to) << c.from << " by " << c.direction;
    EXPECT_EQ(StepRelayNumber(25130, 1), -1); // an invalid number is not stepped
    EXPECT_EQ(StepRelayNumber(17, 0), 17);
}

// The flag marks a destination: registers up to 999 can be read, but only those up to 599 can be
// written.
TEST(InstructionSet, RegisterPairAndBlockLimits) {
    EXPECT_TRUE(CheckRegisterNumber(999, false));
    EXPECT_FALSE(CheckRegisterNumber(1000, false));
    EXPECT_TRUE(CheckRegisterNumber(599, true));
    EXPECT_FALSE(CheckRegisterNumber(600, true));
    EXPECT_FALSE(CheckRegisterNumber(-1, false));

    struct Case {
        int32_t reg;
        bool destination, ok;
    } pairs[] = {
        {558, false, true},  {559, false, false}, {560, false, true},  {598, true, true},
        {599, false, false}, {599, true, false},  {639, false, false}, {640, false, true},
        {998, false, true},  {999, false, false}, {600, true, false},  {0, true, true},
    };
    // A pair uses reg and reg + 1, which must lie in the same block. The cases pin block edges at
    // 560, 600 and 640, so 559 fails while 560 passes; as a destination 599 fails as well, since
    // its partner is 600.
    for (const Case& c : pairs)
        EXPECT_EQ(CheckRegisterPair(c.reg, c.destination), c.ok) << c.reg << " dest " << c.destination;

    // The length counts two units per register: 1120 from register 0 ends exactly at 559, and 720
    // from 640 ends at 999. From 559 a length of 2 is one register, and 3 already reaches into the
    // next block.
    EXPECT_TRUE(CheckRegisterSpan(559, 2));
    EXPECT_FALSE(CheckRegisterSpan(559, 3));
    EXPECT_TRUE(CheckRegisterSpan(0, 1120));
    EXPECT_FALSE(CheckRegisterSpan(0, 1121));
    EXPECT_TRUE(CheckRegisterSpan(640, 720));
    EXPECT_FALSE(CheckRegisterSpan(1000, 1));
}

TEST(InstructionSet, EncodeAndDecodeRoundTrip) {
    struct Case {
        uint8_t op;
        std::vector<fx::Operand> operands;
        std::vector<uint32_t> words;
    };
    // Operand kinds sit in 4-bit fields of the op word, the first at bit 12 and the next at bit
    // 16. In 0x17023000 the 3 is the word relay and the 2 the relay. Registers and constants are
    // stored as plain numbers, relays in packed form.
    const Case cases[] = {
        {kOpStr, {fx::R(10)}, {0x00002000, 0x00000000}},
        {kOpOut, {fx::R(20)}, {0x08002000, 0x00000010}},
        {kOpAndStr, {}, {0x06000000, 0}},
        {kOpTmr, {fx::M(10), fx::K(100)}, {0x0A010000, 10, 100, 0}},
        {kOpMov, {fx::W(20), fx::R(30030)}, {0x17023000, 0x00000010, 0x00300020, 0}},
        {kOpAdd, {fx::M(1), fx::K(65535), fx::M(599)}, {0x10010000, 1, 65535, 599}},
        {kOpPart, {fx::K(1)}, {0x0B001000, 1}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> words;
        {
            DecodedInstruction d{};
            // Only desc, kinds and values are filled in, so the encoder has to take the operand
            // count and length from the descriptor.
            d.desc = FindInstructionDesc(OpWordOf(c.op));
            for (std::size_t i = 0; i < c.operands.size(); ++i) {
                d.kind[i] = c.operands[i].kind;
                d.value[i] = c.operands[i].value;
            }
            uint32_t w[4];
            const int n = EncodeInstruction(d, w);
            words.assign(w, w + n);
        }
        // The cast makes a failure print the op code as a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(words, c.words) << static_cast<int>(c.op);
        DecodedInstruction back;
        // ASSERT stops the test here, because the next lines read through back.desc, which can't
        // be relied on after a failed decode.
        ASSERT_EQ(DecodeInstruction(words, back), 0);
        EXPECT_EQ(back.desc->op, c.op);
        EXPECT_EQ(back.length, static_cast<int>(c.words.size()));
        for (std::size_t i = 0; i < c.operands.size(); ++i) {
            EXPECT_EQ(back.kind[i], c.operands[i].kind);
            EXPECT_EQ(back.value[i], c.operands[i].value);
        }
        // A register is stored as kind 0, the same bits as an absent operand, so the decoder must
        // use the operand count to report kKindNone.
        for (int i = back.operandCount; i < 3; ++i) EXPECT_EQ(back.kind[i], kKindNone);
    }
}

TEST(InstructionSet, DecodeRefusesUnknownOrCutInstructions) {
    DecodedInstruction d;
    const uint32_t unknown[] = {0x0E000000, 0};
    EXPECT_EQ(DecodeInstruction(unknown, d), -3);
    // ADD needs four words and gets two, so decoding must compare the span's size with the
    // instruction's length before reading operands.
    const uint32_t cut[] = {OpWordOf(kOpAdd), 1};
    EXPECT_EQ(DecodeInstruction(cut, d), -3);
    EXPECT_EQ(DecodeInstruction(std::span<const uint32_t>(), d), -3);
}

TEST(InstructionSet, OperandQueries) {
    const auto mov = fx::Ins(kOpMov, {fx::R(20), fx::W(30)});
    const auto add = fx::Ins(kOpAdd, {fx::M(5), fx::K(5), fx::M(7)});
    EXPECT_TRUE(InstructionUsesOperand(mov, kKindWordRelay, 30));
    EXPECT_FALSE(InstructionUsesOperand(mov, kKindRelay, 30));
    EXPECT_TRUE(InstructionUsesValue(add, kKindRegister, 7));
    int32_t values[3];
    // The constant 5 is skipped although its value equals the first register's, and matches come
    // back in operand order.
    EXPECT_EQ(GetOperandsOfKind(add, kKindRegister, values), 2);
    EXPECT_EQ(values[0], 5);
    EXPECT_EQ(values[1], 7);
    uint8_t kinds[3];
    EXPECT_EQ(GetRelayOperands(mov, values, kinds), 2);
    EXPECT_EQ(kinds[1], kKindWordRelay);
    // No relay operand gives -1, not 0, the same answer as for an unknown op code.
    EXPECT_EQ(GetRelayOperands(add, values, kinds), -1);
    const uint32_t unknown[] = {0x0E000000, 0, 0, 0};
    EXPECT_EQ(GetRelayOperands(unknown, values, kinds), -1);
}

// Keeps the low byte of each UTF-16 unit, which is enough for the ASCII labels compared here. A
// null pointer gives an empty string.
std::string Narrow(const char16_t* s) {
    std::string out;
    for (; s && *s; ++s) out.push_back(static_cast<char>(*s));
    return out;
}

TEST(PartsTable, PaletteOrderAndLookups) {
    EXPECT_EQ(PartsTable().size(), 40u);
    std::string order;
    // The walk follows palette links until -1 and visits 26 of the 40 rows. Each label is followed
    // by a space, hence the one at the end of the expected text.
    for (int row = FirstPalettePart(); row >= 0; row = NextPalettePart(row))
        order += Narrow(GetPartLabelAt(row)) + " ";
    EXPECT_EQ(order,
              "OUT STR NOT GRP TMR CNT ADD SUB MUL DIV MOD BIN BCD MOV WAND WOR WXOR WNOT BMOV CMP SHL SHR "
              "ROL ROR PLS PLF ");
    EXPECT_EQ(NextPalettePart(FindPartsRow(OpWordOf(kOpPlf))), -1);

    EXPECT_EQ(Narrow(GetPartSymbol(OpWordOf(kOpGstr))), "GRP");
    EXPECT_EQ(Narrow(GetPartSymbol(OpWordOf(kOpOut))), "-( )-");
    EXPECT_EQ(Narrow(GetPartSymbol(OpWordOf(kOpAndNot) | 0x12345)), "-|/|-");
    EXPECT_EQ(GetPartLabel(0x0E000000), nullptr);
    EXPECT_EQ(GetPartLabelAt(0x8000), nullptr);
    EXPECT_EQ(GetPartSymbolAt(40), nullptr);

    // The first row of an op code answers: STR and its AND/OR variants share the STR label.
    EXPECT_EQ(FindPartsRow(OpWordOf(kOpAnd)), 2);
    EXPECT_EQ(GetPartCursorId(OpWordOf(kOpOr)), -1);
    EXPECT_EQ(GetPartCursorId(OpWordOf(kOpCmp)), 248);
    EXPECT_EQ(GetPartHeight(OpWordOf(kOpTmr)), 2);
    EXPECT_EQ(GetPartHeight(OpWordOf(kCellHline)), 0);
    EXPECT_EQ(GetPartHeight(0x0E000000), 0);
    EXPECT_EQ(GetPartCellRole(OpWordOf(kOpGout)), kRoleBoxLower);
    EXPECT_EQ(GetPartCellRole(OpWordOf(kOpPart)), kRoleNone);
    // Defaults for an unknown op code differ by getter: null label, height 0, but role kRoleSingle
    // and not kRoleNone.
    EXPECT_EQ(GetPartCellRole(0x0E000000), kRoleSingle);
    EXPECT_TRUE(HasPartBit(OpWordOf(kOpMod), 0x200000));
    // Even a mask of all ones fails, so END has no part bit at all.
    EXPECT_FALSE(HasPartBit(OpWordOf(kOpEnd), 0xFFFFFFFF));
    EXPECT_EQ(GetPartBitAt(27), 0x2000000u);
    EXPECT_EQ(GetPartImageAt(0), 6);
    EXPECT_EQ(GetPartImageAt(-1), -1);
}

// The sweep includes unassigned codes and grid-only cells, so a new part that ends a line must
// also be added to this expected list.
TEST(PartsTable, GroupsSayWhatEndsALine) {
    for (int op = 0; op < 256; ++op) {
        const uint32_t w = OpWordOf(static_cast<uint8_t>(op));
        const bool ends = (GetPartGroup(w) & kGroupOutput) != 0;
        const bool expected = op == kOpOut || op == kOpGout || op == kOpPart ||
                              (op >= kOpAdd && op <= kOpPlf) || op == kOpBmov || op == kOpCmp;
        EXPECT_EQ(ends, expected) << op;
    }
    EXPECT_EQ(GetPartGroup(OpWordOf(kCellCntReset)), kGroupLeft | kGroupGridOnly);
    EXPECT_EQ(GetPartGroup(OpWordOf(kOpTmr)), kGroupLeft | kGroupRight);
}

TEST(PartsTable, OperandRowsDecideWhetherOperandsSurviveAPartChange) {
    EXPECT_TRUE(SamePartOperandKinds(OpWordOf(kOpAnd), OpWordOf(kOpAndNot)));
    EXPECT_TRUE(SamePartOperandKinds(OpWordOf(kOpAnd), OpWordOf(kOpOut)));
    EXPECT_FALSE(SamePartOperandKinds(OpWordOf(kOpAnd), OpWordOf(kOpTmr)));
    EXPECT_TRUE(SamePartOperandKinds(OpWordOf(kOpTmr), OpWordOf(kOpCnt)));
    PartsOperandRow rows[3];
    GetPartOperandRows(OpWordOf(kOpShl), rows);
    EXPECT_EQ(rows[1].kinds, kRowShiftCount);
    EXPECT_EQ(rows[1].labelId, 1014);
    // An unknown part still gets its rows filled in, as hidden, so the values left by the SHL call
    // don't remain in the first row.
    GetPartOperandRows(0x0E000000, rows);
    EXPECT_EQ(rows[0].kinds, kRowHidden);
}

// Ten-digit texts are the hard cases: 1999999999 fits although its later digits exceed those of
// 2147483647, so the first differing digit decides. The negative limit is one larger, and eleven
// digits never fit here.
TEST(LadderUtil, Int32Text) {
    struct Case {
        const char16_t* text;
        bool ok;
    } cases[] = {
        {u"2147483647", true}, {u"-2147483648", true}, {u"2147483648", false},  {u"-2147483649", false},
        {u"1999999999", true}, {u"9999999999", false}, {u"12345678901", false}, {u"0", true},
        {u"-1", true},         {u"999999999", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsInt32Text(c.text), c.ok) << Narrow(c.text);
}

} // namespace
