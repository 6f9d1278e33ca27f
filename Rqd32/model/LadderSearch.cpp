/*
 * Answers read-only questions about one ladder section. SectionLines cuts the words into line
 * spans, and the match searches take those spans from the caller, so the spans must come from the
 * same section and be rebuilt after its words change. These searches step from instruction to
 * instruction and compare through InstructionUsesSearchValue, which decodes the operands.
 * CollectOperandUse needs no spans and walks the words directly, so it also counts instructions
 * that follow the last line end.
 */
#include "Rqd32/model/LadderSearch.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/PartsTable.h"

namespace {

// The clamp keeps the walks inside the words array even when the head holds a negative or
// oversized count.
int32_t WordCount(const LadderSection& s) { return std::clamp(s.head.wordCount, 0, kSectionWords); }

// Gives 2 or 4 for whatever op word it meets, so a walk moves forward even over an instruction
// that does not decode.
int32_t LengthAt(const LadderSection& s, int32_t i) { return HasOperandPair(s.words[i]) ? 4 : 2; }

// The span handed to the decoder stops at the used word count, so leftover words behind it cannot
// be taken for operands.
bool Decode(const LadderSection& s, int32_t word, DecodedInstruction& d) {
    const int32_t w = WordCount(s);
    if (word < 0 || word >= w) return false;
    return DecodeInstruction(std::span<const uint32_t>(&s.words[word], static_cast<std::size_t>(w - word)),
                             d) == 0;
}

// Search kind 2 with value 10 matches #00010 but not W#00010, while kind 7 matches both. A search
// kind outside 0 to 3 and 7 matches nothing.
bool OperandMatches(uint8_t kind, int32_t operand, int searchKind, int32_t value) {
    if (operand != value) return false;
    if (searchKind == kSearchRelayOrWord) return kind == kKindRelay || kind == kKindWordRelay;
    return searchKind >= kKindRegister && searchKind <= kKindWordRelay && kind == searchKind;
}

bool LineHasMatch(const LadderSection& s, const LadderLineSpan& l, int kind, int32_t value, int32_t& word) {
    // The bound is inclusive because the instruction that ends the line has operands of its own to
    // compare.
    for (int32_t i = l.first; i <= l.endOp; i += LengthAt(s, i)) {
        if (InstructionUsesSearchValue(s, i, kind, value)) {
            word = i;
            return true;
        }
    }
    return false;
}

std::u16string Ascii(const char* text) {
    std::u16string out;
    for (; *text; ++text) out += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return out;
}

} // namespace

std::vector<LadderLineSpan> SectionLines(const LadderSection& section) {
    std::vector<LadderLineSpan> lines;
    const int32_t w = WordCount(section);
    int32_t first = 0;
    for (int32_t i = 0; i + 1 < w;) {
        const int32_t length = LengthAt(section, i);
        // An instruction cut off by the word count ends the walk, so no span reaches past the used
        // words.
        if (i + length > w) break;
        if (IsLineEnd(section.words[i])) {
            // With a two-word instruction at 0, a two-word line end at 2 gives lastPair 2 and
            // endOp 2; a four-word one gives lastPair 4 and endOp 2.
            lines.push_back({static_cast<int32_t>(lines.size()), first, i + length - 2, i});
            first = i + length;
        }
        i += length;
    }
    return lines;
}

bool InstructionUsesSearchValue(const LadderSection& section, int32_t word, int kind, int32_t value) {
    DecodedInstruction d;
    if (!Decode(section, word, d)) return false;
    for (int k = 0; k < d.operandCount; ++k)
        if (OperandMatches(d.kind[k], d.value[k], kind, value)) return true;
    return false;
}

bool FindMatchFrom(const LadderSection& section, const std::vector<LadderLineSpan>& lines, int32_t fromWord,
                   int kind, int32_t value, uint32_t mask, LadderMatch& match) {
    for (const LadderLineSpan& l : lines) {
        // Skips lines that lie wholly before the start word. The line that contains it is still
        // walked from its first word, because instruction boundaries can only be found from there.
        if (l.lastPair < fromWord) continue;
        for (int32_t i = l.first; i <= l.endOp; i += LengthAt(section, i)) {
            if (i < fromWord || !InstructionUsesSearchValue(section, i, kind, value)) continue;
            if (mask != 0 && !HasPartBit(section.words[i], mask)) continue;
            match = {l.line, i};
            return true;
        }
    }
    return false;
}

int32_t FindMatchingLineBefore(const LadderSection& section, const std::vector<LadderLineSpan>& lines,
                               int32_t beforeLine, int kind, int32_t value, LadderMatch& match) {
    // A line number past the end starts the search at the last line; 0 or less finds nothing.
    // Lines are tried backwards, but the word reported is the first match within its line.
    const int32_t start = std::min<int32_t>(beforeLine, static_cast<int32_t>(lines.size()));
    for (int32_t n = start - 1; n >= 0; --n) {
        int32_t word;
        if (LineHasMatch(section, lines[static_cast<std::size_t>(n)], kind, value, word)) {
            match = {n, word};
            return n;
        }
    }
    return -1;
}

int32_t FindOutRelayLine(const LadderSection& section, const std::vector<LadderLineSpan>& lines,
                         int32_t relay) {
    if (relay == 0) return -1;
    for (const LadderLineSpan& l : lines) {
        // Only the op word that ends the line is tested, so a contact using the same relay does
        // not count. When several lines drive the relay, the first one wins.
        if (OpCodeOf(section.words[l.endOp]) == kOpOut &&
            InstructionUsesSearchValue(section, l.endOp, kSearchRelayOrWord, relay))
            return l.line;
    }
    return -1;
}

// The widths are minimums, so register 1234 becomes M1234. CollectOperandUse uses this text as its
// map key, which makes the format decide both which operands share an entry and the order of the
// table.
std::u16string FormatOperandText(int kind, int32_t value) {
    char buffer[32];
    switch (kind) {
    case kKindRegister:
        std::snprintf(buffer, sizeof buffer, "M%03d", static_cast<int>(value));
        break;
    case kKindConstant:
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
        break;
    case kKindRelay:
        std::snprintf(buffer, sizeof buffer, "#%05d", static_cast<int>(value));
        break;
    case kKindWordRelay:
        std::snprintf(buffer, sizeof buffer, "W#%05d", static_cast<int>(value));
        break;
    default:
        return u"?????";
    }
    return Ascii(buffer);
}

void CollectOperandUse(const LadderSection& section, int kind, uint16_t sectionBit, RelayUseTable& table) {
    const bool relays = kind == kKindRelay || kind == kKindWordRelay || kind == kSearchRelayOrWord;
    if (!relays && kind != kKindRegister && kind != kKindConstant) return;
    const int32_t w = WordCount(section);
    for (int32_t i = 0; i < w; i += LengthAt(section, i)) {
        DecodedInstruction d;
        // An instruction that does not decode is passed over by its length and the walk goes on.
        if (!Decode(section, i, d)) continue;
        for (int k = 0; k < d.operandCount; ++k) {
            const bool take =
                relays ? (d.kind[k] == kKindRelay || d.kind[k] == kKindWordRelay) : d.kind[k] == kind;
            if (!take) continue;
            CUseRelayListObject& e = table[FormatOperandText(d.kind[k], d.value[k])];
            // No section bits means the entry was just created by the lookup, so value and kind
            // are filled in once. Later uses only add their bit: a relay used in both sections
            // ends with 2 | 1 = 3.
            if (e.sections == 0) {
                e.value = d.value[k];
                e.kind = d.kind[k];
            }
            e.sections = static_cast<uint16_t>(e.sections | sectionBit);
        }
    }
}
