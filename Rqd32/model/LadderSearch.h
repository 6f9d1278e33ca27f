// Finding things in one section of the line store: the lines of a section, the instructions that use a
// value (a register, a constant, a relay), the line whose output drives a relay, and the operands that a
// section uses. Plain functions: they only read the section.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Rqd32/model/LadderLineStore.h"

// Search kinds: 0 register, 1 constant, 2 relay, 3 word relay (the operand kinds), 7 relay or word relay.
inline constexpr int kSearchRelayOrWord = 7;

// One complete line of a section.
struct LadderLineSpan {
    int32_t line;
    int32_t first;    // first word
    int32_t lastPair; // first word of the last pair (the operand pair of a four-word line end)
    int32_t endOp;    // op word of the instruction that ends the line
};

// The complete lines of a section in order; words after the last line end belong to none.
std::vector<LadderLineSpan> SectionLines(const LadderSection& section);

// True when an operand of the instruction at `word` matches: kinds 0 and 1 by kind and value, kinds 2 and 3
// by relay number, kind 7 a relay or a word relay.
bool InstructionUsesSearchValue(const LadderSection& section, int32_t word, int kind, int32_t value);

// A match of a search: the line and the first word of the matching instruction.
struct LadderMatch {
    int32_t line = -1;
    int32_t word = -1;
};

// The first instruction at or after word `fromWord` (within a complete line) that matches and, when `mask`
// is not 0, whose op code has a filter bit of the mask (parts table). False when none is left.
bool FindMatchFrom(const LadderSection& section, const std::vector<LadderLineSpan>& lines, int32_t fromWord,
                   int kind, int32_t value, uint32_t mask, LadderMatch& match);

// The nearest line before `beforeLine` that holds a match; -1 when there is none.
int32_t FindMatchingLineBefore(const LadderSection& section, const std::vector<LadderLineSpan>& lines,
                               int32_t beforeLine, int kind, int32_t value, LadderMatch& match);

// The first line ended by an OUT whose operand is the relay (as relay or word relay); -1 when there is none
// or the relay is 0.
int32_t FindOutRelayLine(const LadderSection& section, const std::vector<LadderLineSpan>& lines,
                         int32_t relay);

// "M%03d" register, "%d" constant, "#%05d" relay, "W#%05d" word relay, "?????" any other kind.
std::u16string FormatOperandText(int kind, int32_t value);

// An entry of the relay-use table.
struct CUseRelayListObject {
    int32_t value = 0;
    int16_t kind = 0;
    uint16_t sections = 0; // 2 the system section uses it, 1 the user section
};
using RelayUseTable = std::map<std::u16string, CUseRelayListObject>;

// Adds the operands a section uses to the table: of kind 0 or 1 those of that kind, for kinds 2, 3 and 7 the
// relays and word relays. `sectionBit` is ORed into each entry.
void CollectOperandUse(const LadderSection& section, int kind, uint16_t sectionBit, RelayUseTable& table);
