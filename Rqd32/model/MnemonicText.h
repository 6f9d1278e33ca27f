// The mnemonic text of instructions: one instruction per text line, the mnemonic followed by its operands
// ("STR     #00010", "ADD     M001,100,M002", "PART    2", "END"). Formatting for the current line's text
// and the compile error report, and the parser that turns one text line back into instruction words. The
// text is narrow ASCII; callers convert wide text and split a multi-line text into lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderLineStore.h"

inline constexpr std::size_t kMnemonicLineChars = 40; // longer input is cut before parsing
inline constexpr std::size_t kOperandTextChars = 15;
inline constexpr std::size_t kMnemonicOperandColumn = 8; // where the first operand starts

// The text of one operand by its kind ("M005", "100", "#00010", "W#00020"; PART shows its operand + 1),
// cut to 15 characters; empty for an unknown kind or an index past the operands.
std::string FormatOperand(const DecodedInstruction& d, int index);

// Writes the text form into `buffer` (always terminated when `size` > 0). 0, or -1 when an operand has an
// unknown kind (that operand's text is left empty) or the text does not fit (it is cut).
int FormatMnemonicLine(char* buffer, std::size_t size, const DecodedInstruction& d);
std::string FormatMnemonicLine(const DecodedInstruction& d);

// The steps of the parser, each 0 or -1 for a fault.
//
// Normalising copies upper-case letters, digits, "-", "#" and "," where they may stand, folds each run of
// blanks or tabs to one blank and drops blanks around ","; any other character is a fault.
int NormaliseMnemonicText(std::string_view text, std::string& out);
// The length of the token at the start of a text: up to the first blank, "," or the end.
std::size_t MnemonicTokenLength(std::string_view text);
struct MnemonicFields {
    std::string mnemonic;
    std::string operands[3];
    int operandCount; // operand texts found (more than 3 are counted, not kept)
};
// Splits a normalised text into the mnemonic and the operand texts.
int SplitMnemonicText(std::string_view normalised, MnemonicFields& out);
// "M" register, "#" relay, "W#" word relay, anything else a constant; the rest must be at most 10 decimal
// digits of a value up to 2^32-1 (an empty rest reads as 0).
int ParseOperandText(std::string_view text, uint8_t& kind, uint32_t& value);

// Parses one text line and appends the instruction's words (2 or 4) to `words` after the first `count`,
// which grows by them. 0, or -1 for any fault (the text, the operands, or no room left); on -1 nothing is
// appended.
int ParseMnemonicLine(std::span<uint32_t> words, int32_t& count, std::string_view text);
// The same into a line record.
int ParseMnemonicLine(LadderLineRecord& record, std::string_view text);
