// The controller's rules for a whole ladder program, as plain functions over instruction words: operand
// ranges, the nesting of blocks, outputs written twice, the machine-code size. Also the index of an image's
// sections, through which a failing instruction is found again by section and number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Rqd32/model/InstructionSet.h"

// Codes of the check. The message of code -n is the text with id 4000 + n.
inline constexpr int kCheckBadRelay = -1;    // bad relay number, output to an input area, not on a byte
inline constexpr int kCheckBadRegister = -2; // bad register number
inline constexpr int kCheckIllegalInstruction = -3; // unknown op code or operand kind not allowed
inline constexpr int kCheckRegisterTwice = -4;      // output register used twice
inline constexpr int kCheckRelayTwice = -5;         // output relay used twice
inline constexpr int kCheckUnconnected = -6; // output with other than one open block; PART, GSTR, END inside
inline constexpr int kCheckTooManyStr = -7;  // more than 17 nested STR
inline constexpr int kCheckTooManyBlockJoins = -8; // AND-STR or OR-STR with fewer than two blocks
inline constexpr int kCheckCounterSyntax = -9;     // CNT with fewer than two blocks
inline constexpr int kCheckBlockStart = -10;       // a block starts with something else than STR
inline constexpr int kCheckCodeTooLarge = -11;     // machine code above 4,800,000 bytes
inline constexpr int kCheckNoEnd = -12;            // the last instruction is not END
inline constexpr int kCheckBadPart = -13;          // PART operand above 1
inline constexpr int kCheckGroupSyntax = -14;      // GSTR not followed by GOUT, or GOUT without GSTR
inline constexpr int kCheckOperandCount = -15;     // wrong operand count
inline constexpr int kCheckBadConstant = -16;      // bad constant, shift count or block size
inline constexpr int kCheckTimerInSeries = -19;    // AND-STR joins a block that holds a TMR, CNT or MLTMR

inline constexpr int32_t kMaxCodeSize = 4800000;
inline constexpr int kMaxNestedStr = 17;

// Where a check run stands; after a failure, where it stopped.
struct LadderCheckState {
    int32_t codeSize;          // running total of the instructions' code sizes
    int32_t depth;             // open blocks
    int32_t section;           // operand of the last PART: 0 system, 1 user
    int32_t instructionNumber; // instructions other than PART since the last PART
    int32_t wordIndex;         // index of the current instruction in the image
    int32_t lineNumber;        // outputs since the last PART: the current line
    int32_t wordCount;         // the image's word count
    uint8_t previousOp;
    int32_t boxCount; // CNT, TMR, MLTMR, operator, PLS, PLF, BMOV and CMP seen
};

// Checks the operands of one instruction: their number (`operandCount`, the operands present) against the
// descriptor's, each kind and value, and the rules of PART, BIN, BCD, the shifts and BMOV's block. 0 or a
// negative code.
int CheckOperands(const DecodedInstruction& d);

// Runs the whole check over the words of an image (`imageBytes` from its start). 0, or the negative code of
// the first broken rule, with `state` telling where. A word count that claims more words than the image holds
// fails with kCheckNoEnd before any word is read.
int CheckLadderCode(const uint8_t* image, std::size_t imageBytes, LadderCheckState& state);

// The module's own (Japanese) text of a check code -1 to -19: the string-table entry of id 4000 + n. Empty
// for codes without text.
std::u16string CheckErrorText(int code);

// The sections of one image: where each starts, how many instructions (PART excluded) and lines it holds,
// and a cursor that makes consecutive look-ups in one section cheap. The index only reads the image.
struct LadderSectionIndex {
    struct Section {
        bool present;
        int32_t firstWord; // the word after its PART pair
        int32_t instructions;
        int32_t lines;
    };
    const uint8_t* image = nullptr;
    std::size_t imageBytes = 0;
    int32_t wordCount = 0; // up to and with the END pair
    Section sections[2] = {};
    struct Cursor {
        bool valid;
        int section;
        int32_t number; // the instruction the cursor stands on
        int32_t word;
        int32_t line;
        bool startsLine;
    } cursor = {};
};

// Builds the index of an image (the check image of the error report). -1 when a PART occurs twice for one
// section or names a section other than 0 or 1, when an instruction cannot be decoded or runs past the
// image, or when no END is found within 60,000 words.
int IndexImageSections(LadderSectionIndex& index, const uint8_t* image, std::size_t imageBytes);

// The number-th instruction (from 0, PART excluded) of a section, and its line number when it starts a line
// (else -1). 0 found; -1 when the section is empty, the number lies beyond it, or END or a PART comes first.
int FindSectionInstruction(LadderSectionIndex& index, int section, int32_t number, DecodedInstruction& out,
                           int32_t& line);
