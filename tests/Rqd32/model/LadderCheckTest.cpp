#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Rqd32/model/LadderCheck.h"
#include "Rqd32/model/LadderCompiler.h"
#include "tests/Rqd32/model/LadderFixtures.h"

namespace {

using fx::List;

struct Checked {
    int code;
    LadderCheckState state;
};

Checked CheckImage(const std::vector<uint8_t>& image) {
    Checked c{};
    c.code = CheckLadderCode(image.data(), image.size(), c.state);
    return c;
}

List Nested(int depth) {
    List l;
    for (int i = 0; i < depth; ++i) l.Str(10);
    for (int i = 1; i < depth; ++i) l.AndStr();
    return l.Out(20);
}

// Every rule of the check: the code and the instruction where the check stops, and through the compile the
// section, the line and the text of that instruction.
TEST(LadderCheck, EachRuleReportsItsCodeAndPlace) {
    const List system = List().Str(10).Out(5000);
    const List line0 = List().Str(10).Out(20); // line 0 of the user section; the failing line is line 1
    struct Case {
        const char* what;
        List program;
        int code;
        int instruction; // the failing instruction's number within the section
        const char* text;
        int line = 1;
    } cases[] = {
        {"output into an input area", List().Str(10).Out(10010), kCheckBadRelay, 3, "OUT     #10010"},
        {"relay number ending in 8", List().Str(18).Out(21), kCheckBadRelay, 2, "STR     #00018"},
        {"group output not on a byte", List().Add(kOpGstr, {fx::R(30)}).Add(kOpGout, {fx::R(41)}),
         kCheckBadRelay, 3, "GOUT    #00041"},
        {"word relay not on a byte", List().Str(10).Add(kOpMov, {fx::K(1), fx::W(31)}), kCheckBadRelay, 3,
         "MOV     1,W#00031"},
        {"word relay without its second byte", List().Str(10).Add(kOpMov, {fx::K(1), fx::W(5120)}),
         kCheckBadRelay, 3, "MOV     1,W#05120"},
        {"register above 599 written", List().Str(10).Add(kOpMov, {fx::K(1), fx::M(600)}), kCheckBadRegister,
         3, "MOV     1,M600"},
        {"register above 999", List().Str(10).Add(kOpMov, {fx::M(1000), fx::M(1)}), kCheckBadRegister, 3,
         "MOV     M1000,M001"},
        {"register pair past M599", List().Str(10).Add(kOpMul, {fx::K(1), fx::K(2), fx::M(599)}),
         kCheckBadRegister, 3, "MUL     1,2,M599"},
        // An image with an unknown op code cannot be indexed: the report has no instruction text.
        {"unknown op code", List().Str(10).Raw(0x0E000000).Raw(0).Out(21), kCheckIllegalInstruction, 3, ""},
        {"operand kind not allowed", List().Str(10).Add(kOpOut, {fx::M(5)}), kCheckIllegalInstruction, 3,
         "OUT     M005"},
        {"timer on a register written before",
         List().Str(10).Add(kOpMov, {fx::K(1), fx::M(10)}).Str(11).Tmr(10, 5).Out(21), kCheckRegisterTwice, 5,
         "TMR     M010,5", 2},
        {"output relay twice", List().Str(10).Out(20), kCheckRelayTwice, 3, "OUT     #00020"},
        {"word relay over an output", List().Str(10).Add(kOpMov, {fx::K(5), fx::W(10)}), kCheckRelayTwice, 3,
         "MOV     5,W#00010"},
        {"output with two blocks open", List().Str(10).Str(11).Out(21), kCheckUnconnected, 4,
         "OUT     #00021"},
        {"18 nested STR", Nested(18), kCheckTooManyStr, 19, "STR     #00010"},
        {"AND-STR with one block", List().Str(10).AndStr().Out(21), kCheckTooManyBlockJoins, 3, "AND-STR"},
        {"CNT with one block", List().Str(10).Cnt(1, 5).Out(21), kCheckCounterSyntax, 3, "CNT     M001,5"},
        {"block starting with AND", List().And(10).Out(21), kCheckBlockStart, 2, "AND     #00010"},
        {"GSTR not followed by GOUT", List().Add(kOpGstr, {fx::R(30)}).Str(10).Out(21), kCheckGroupSyntax, 3,
         "STR     #00010"},
        {"GOUT without GSTR", List().Str(10).Add(kOpGout, {fx::R(30)}), kCheckGroupSyntax, 3,
         "GOUT    #00030"},
        {"constant above 65535", List().Str(10).Add(kOpAdd, {fx::M(1), fx::K(65536), fx::M(2)}),
         kCheckBadConstant, 3, "ADD     M001,65536,M002"},
        {"shift by 17", List().Str(10).Add(kOpShl, {fx::M(1), fx::K(17), fx::M(2)}), kCheckBadConstant, 3,
         "SHL     M001,17,M002"},
        {"block of 1000 bytes", List().Str(10).Add(kOpBmov, {fx::M(1), fx::K(1000), fx::M(2)}),
         kCheckBadConstant, 3, "BMOV    M001,1000,M002"},
        {"block source past M999", List().Str(10).Add(kOpBmov, {fx::M(996), fx::K(10), fx::M(2)}),
         kCheckBadConstant, 3, "BMOV    M996,10,M002"},
        {"block target past its register block",
         List().Str(10).Add(kOpBmov, {fx::M(1), fx::K(10), fx::M(556)}), kCheckBadConstant, 3,
         "BMOV    M001,10,M556"},
        {"block target past the relays", List().Str(10).Add(kOpBmov, {fx::M(1), fx::K(10), fx::R(5090)}),
         kCheckBadRelay, 3, "BMOV    M001,10,#05090"},
        {"AND-STR of a timer block", List().Str(10).Str(11).Tmr(1, 5).AndStr().Out(21), kCheckTimerInSeries,
         5, "AND-STR"},
    };
    for (const Case& c : cases) {
        const List user = List().Append(line0).Append(c.program);
        const auto image = fx::ImageOfSections(system, user);
        Checked got{};
        got.code = CheckLadderCode(image.data(), image.size(), got.state);
        EXPECT_EQ(got.code, c.code) << c.what;
        EXPECT_EQ(got.state.section, 1) << c.what;
        EXPECT_EQ(got.state.instructionNumber, c.instruction) << c.what;
        EXPECT_FALSE(CheckErrorText(c.code).empty()) << c.what;

        auto store = std::make_unique<LadderLineStore>();
        ASSERT_EQ(LoadImageIntoStore(*store, image.data(), image.size()), 0) << c.what;
        std::vector<uint8_t> target(ladder_image::kImageBytes, 0);
        CompileFailure failure;
        ASSERT_EQ(CompileLadder(*store, target.data(), target.size(), failure), -1) << c.what;
        EXPECT_EQ(failure.code, c.code) << c.what;
        EXPECT_EQ(failure.section, 1) << c.what;
        EXPECT_EQ(failure.line, c.line) << c.what;
        EXPECT_EQ(failure.instruction, c.text) << c.what;
    }
    EXPECT_EQ(CheckErrorText(kCheckRelayTwice), u"出力リレ－複数使用");
    EXPECT_EQ(CheckErrorText(kCheckTimerInSeries), u"CNT命令,TMR命令の構文に間違いがあります。");
    EXPECT_EQ(CheckErrorText(-17), u"");
}

TEST(LadderCheck, LinesThatPass) {
    struct Case {
        const char* what;
        List line;
    } cases[] = {
        {"17 nested STR", Nested(17)},
        {"counter of two blocks", List().Str(10).Str(11).Cnt(10, 10).Out(20)},
        {"two writers of one register",
         List().Str(10).Add(kOpMov, {fx::K(1), fx::M(10)}).Str(11).Add(kOpMov, {fx::K(2), fx::M(10)})},
        {"OR-STR of a timer block", List().Str(10).Str(11).Tmr(1, 5).OrStr().Out(20)},
        {"AND of a single contact after a timer", List().Str(10).Tmr(1, 5).And(11).Out(20)},
        {"word relay beside an output", List().Str(10).Add(kOpMov, {fx::K(5), fx::W(20)}).Str(11).Out(40)},
        {"group", List().Add(kOpGstr, {fx::R(30)}).Add(kOpGout, {fx::R(40)})},
        {"block move of 999 bytes", List().Str(10).Add(kOpBmov, {fx::R(70010), fx::K(999), fx::R(70010)})},
    };
    for (const Case& c : cases) {
        const Checked got = CheckImage(fx::ImageOfSections(List(), c.line));
        EXPECT_EQ(got.code, 0) << c.what << " stopped at instruction " << got.state.instructionNumber;
    }
    // Both sections empty: the image is END alone.
    const Checked empty = CheckImage(fx::ImageOfSections(List(), List()));
    EXPECT_EQ(empty.code, 0);
    EXPECT_EQ(empty.state.wordCount, 2);
}

TEST(LadderCheck, OutputsMarkWhatTheyWrite) {
    struct Case {
        const char* what;
        List line;
        int code;
    } cases[] = {
        {"MOV to W#00020 marks #00020-#00037",
         List().Str(10).Add(kOpMov, {fx::K(5), fx::W(20)}).Str(11).Out(37), kCheckRelayTwice},
        {"... and not #00040", List().Str(10).Add(kOpMov, {fx::K(5), fx::W(20)}).Str(11).Out(40), 0},
        {"TMR after MOV to its register",
         List().Str(10).Add(kOpMov, {fx::K(1), fx::M(10)}).Str(11).Tmr(10, 5).Out(20), kCheckRegisterTwice},
        {"MOV after TMR on its register",
         List().Str(11).Tmr(10, 5).Out(20).Str(10).Add(kOpMov, {fx::K(1), fx::M(10)}), kCheckRegisterTwice},
        {"MUL writes a register pair",
         List().Str(10).Add(kOpMul, {fx::K(1), fx::K(2), fx::M(10)}).Str(11).Tmr(11, 5).Out(20),
         kCheckRegisterTwice},
        {"BMOV of 3 bytes writes 2 registers",
         List().Str(10).Add(kOpBmov, {fx::M(1), fx::K(3), fx::M(10)}).Str(11).Tmr(11, 5).Out(20),
         kCheckRegisterTwice},
        {"... and not a third",
         List().Str(10).Add(kOpBmov, {fx::M(1), fx::K(3), fx::M(10)}).Str(11).Tmr(12, 5).Out(20), 0},
        {"BMOV of 2 bytes marks 16 relays",
         List().Str(10).Add(kOpBmov, {fx::M(1), fx::K(2), fx::R(20)}).Str(11).Out(37), kCheckRelayTwice},
        {"PLS marks one relay", List().Str(10).Add(kOpPls, {fx::R(20)}).Str(11).Out(21), 0},
        {"GOUT marks a byte", List().Add(kOpGstr, {fx::R(30)}).Add(kOpGout, {fx::R(40)}).Str(11).Out(47),
         kCheckRelayTwice},
        {"output relay in the upper range of area 3", List().Str(10).Out(39567).Str(11).Out(39567),
         kCheckRelayTwice},
        // The last byte of the block is a valid relay, but the block runs through the end of area 0's table.
        {"a block that leaves its area", List().Str(10).Add(kOpBmov, {fx::M(1), fx::K(500), fx::R(5120)}),
         kCheckBadRelay},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckImage(fx::ImageOfSections(List(), c.line)).code, c.code) << c.what;
}

TEST(LadderCheck, ImagesThatAreNotAProgram) {
    using fx::ImageOfWords;
    const uint32_t part = ladder_image::kPartOpWord, end = ladder_image::kEndOpWord;
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        int code;
    } cases[] = {
        {"no END", ImageOfWords({part, 1, OpWordOf(kOpStr) | 0x2000, 0, OpWordOf(kOpOut) | 0x2000, 1}),
         kCheckNoEnd},
        {"no words", ImageOfWords({}), kCheckNoEnd},
        {"PART 2", ImageOfWords({part, 2, end, 0}), kCheckBadPart},
        {"a block open at END", ImageOfWords({part, 1, OpWordOf(kOpStr) | 0x2000, 0, end, 0}),
         kCheckUnconnected},
        {"a block open at PART", ImageOfWords({part, 0, OpWordOf(kOpStr) | 0x2000, 0, part, 1, end, 0}),
         kCheckUnconnected},
        {"an instruction cut by the word count",
         ImageOfWords({part, 1, OpWordOf(kOpAdd) | 0x10000, 1, 2, 3}, 4), kCheckIllegalInstruction},
        {"a word count past the image", ImageOfWords({end, 0}, 60108), kCheckNoEnd},
        {"a constant word above 16 bits read as negative",
         ImageOfWords(
             {part, 1, OpWordOf(kOpStr) | 0x2000, 0, OpWordOf(kOpAdd) | 0x11000, 0xFFFFFFFF, 1, 2, end, 0}),
         kCheckBadConstant},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckImage(c.image).code, c.code) << c.what;
    LadderCheckState state;
    EXPECT_EQ(CheckLadderCode(nullptr, 0, state), kCheckNoEnd);
    const auto image = fx::ImageOfWords({end, 0});
    EXPECT_EQ(CheckLadderCode(image.data(), 100, state), kCheckNoEnd); // shorter than the header
}

TEST(LadderCheck, OperandCountOfAParsedInstruction) {
    DecodedInstruction d{};
    d.desc = FindInstructionDesc(OpWordOf(kOpAdd));
    d.operandCount = 2;
    d.kind[0] = d.kind[1] = kKindRegister;
    EXPECT_EQ(CheckOperands(d), kCheckOperandCount);
    d.operandCount = 3;
    d.kind[2] = kKindRegister;
    d.value[2] = 5;
    EXPECT_EQ(CheckOperands(d), 0);
    d.desc = nullptr;
    EXPECT_EQ(CheckOperands(d), kCheckIllegalInstruction);
}

TEST(LadderCheck, SectionIndexFindsInstructionsByNumber) {
    const List system = List().Str(10).Out(20).Str(11).Str(12).OrStr().Out(21);
    const List user = List().Str(13).Tmr(5, 9).Out(22);
    const auto image = fx::ImageOfSections(system, user);
    LadderSectionIndex index;
    ASSERT_EQ(IndexImageSections(index, image.data(), image.size()), 0);
    EXPECT_EQ(index.sections[0].instructions, 6);
    EXPECT_EQ(index.sections[0].lines, 2);
    EXPECT_EQ(index.sections[1].firstWord, 2 + system.Count() + 2);
    EXPECT_EQ(index.sections[1].instructions, 3);
    EXPECT_EQ(index.wordCount, 2 + system.Count() + 2 + user.Count() + 2);

    struct Case {
        int section, number;
        uint8_t op;
        int line;
    } cases[] = {{0, 0, kOpStr, 0},  {0, 1, kOpOut, -1}, {0, 2, kOpStr, 1},  {0, 5, kOpOut, -1},
                 {1, 1, kOpTmr, -1}, {1, 0, kOpStr, 0},  {0, 3, kOpStr, -1}, {1, 2, kOpOut, -1}};
    for (const Case& c : cases) {
        DecodedInstruction d;
        int32_t line = 99;
        ASSERT_EQ(FindSectionInstruction(index, c.section, c.number, d, line), 0)
            << c.section << "/" << c.number;
        EXPECT_EQ(d.desc->op, c.op) << c.section << "/" << c.number;
        EXPECT_EQ(line, c.line) << c.section << "/" << c.number;
    }
    DecodedInstruction d;
    int32_t line;
    EXPECT_EQ(FindSectionInstruction(index, 0, 6, d, line), -1);
    EXPECT_EQ(FindSectionInstruction(index, 1, -1, d, line), -1);
    EXPECT_EQ(FindSectionInstruction(index, 2, 0, d, line), -1);

    const uint32_t part = ladder_image::kPartOpWord, end = ladder_image::kEndOpWord;
    const auto userOnly = fx::ImageOfSections(List(), user);
    ASSERT_EQ(IndexImageSections(index, userOnly.data(), userOnly.size()), 0);
    EXPECT_EQ(FindSectionInstruction(index, 0, 0, d, line), -1); // the empty section
    struct Bad {
        const char* what;
        std::vector<uint8_t> image;
    } bad[] = {
        {"PART twice for one section", fx::ImageOfWords({part, 1, part, 1, end, 0})},
        {"PART of section 2", fx::ImageOfWords({part, 2, end, 0})},
        {"an unknown op code", fx::ImageOfWords({part, 1, 0x0E000000, 0, end, 0})},
        {"no END", fx::ImageOfWords({part, 1})},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(IndexImageSections(index, b.image.data(), b.image.size()), -1) << b.what;
    EXPECT_EQ(IndexImageSections(index, nullptr, 0), -1);
}

} // namespace
