/*
 * Describes the instruction set in a constant table and translates between stored words and
 * decoded operands. The op code in the first word selects a row through an index built at compile
 * time, and the row's operand count then fixes the length and how many kind fields and operand
 * words are read. Relay numbers are decimal (area, byte, bit) outside and bit fields in the stored
 * word. The checks and the stepping work on the decimal form, and the queries at the end decode
 * their words afresh on each call, so no state is kept between calls.
 */
#include "Rqd32/model/InstructionSet.h"

#include <cstring>

namespace {

// Shorthand for the table rows: the first member of a rule ors the accepted kinds, the second the
// operand's flags. MUL's third operand {M, D | P} thus accepts M alone and is both a destination
// and a pair.
constexpr uint8_t M = kAllowM, K = kAllowK, R = kAllowR, W = kAllowW;
constexpr uint8_t D = kOperandDest, P = kOperandPair, B = kOperandByte;
constexpr OperandRule kNo{0, 0};

// One row per op code; 0x0E does not exist.
constexpr InstructionDesc kDescs[kInstructionDescCount] = {
    {kOpStr, "STR", 1, 2, {{R, 0}, kNo, kNo}, 8},
    {kOpStrNot, "STR-NOT", 1, 2, {{R, 0}, kNo, kNo}, 10},
    {kOpAnd, "AND", 1, 2, {{R, 0}, kNo, kNo}, 15},
    {kOpAndNot, "AND-NOT", 1, 2, {{R, 0}, kNo, kNo}, 15},
    {kOpOr, "OR", 1, 2, {{R, 0}, kNo, kNo}, 15},
    {kOpOrNot, "OR-NOT", 1, 2, {{R, 0}, kNo, kNo}, 15},
    {kOpAndStr, "AND-STR", 0, 2, {kNo, kNo, kNo}, 6},
    {kOpOrStr, "OR-STR", 0, 2, {kNo, kNo, kNo}, 6},
    {kOpOut, "OUT", 1, 2, {{R, D}, kNo, kNo}, 27},
    {kOpCnt, "CNT", 2, 4, {{M, D}, {M | K, 0}, kNo}, 0},
    {kOpTmr, "TMR", 2, 4, {{M, D}, {M | K, 0}, kNo}, 0},
    {kOpPart, "PART", 1, 2, {{K, 0}, kNo, kNo}, 0},
    {kOpGstr, "GSTR", 1, 2, {{R, B}, kNo, kNo}, 5},
    {kOpGout, "GOUT", 1, 2, {{R, D | B}, kNo, kNo}, 5},
    {kOpEnd, "END", 0, 2, {kNo, kNo, kNo}, 0},
    {kOpAdd, "ADD", 3, 4, {{M | K, 0}, {M | K, 0}, {M, D}}, 0},
    {kOpSub, "SUB", 3, 4, {{M | K, 0}, {M | K, 0}, {M, D}}, 0},
    {kOpMul, "MUL", 3, 4, {{M | K, 0}, {M | K, 0}, {M, D | P}}, 0},
    {kOpDiv, "DIV", 3, 4, {{M | K, 0}, {M | K, 0}, {M, D}}, 0},
    {kOpMod, "MOD", 3, 4, {{M | K, 0}, {M | K, 0}, {M, D}}, 0},
    {kOpBin, "BIN", 2, 4, {{M | R | W, B}, {M | R | W, D | B}, kNo}, 0},
    {kOpBcd, "BCD", 2, 4, {{M | R | W, B}, {M | R | W, D | B}, kNo}, 0},
    {kOpMov, "MOV", 2, 4, {{M | K | R | W, B}, {M | R | W, D | B}, kNo}, 0},
    {kOpWand, "WAND", 3, 4, {{M | K | R | W, B}, {M | K | R | W, B}, {M | R | W, D | B}}, 0},
    {kOpWor, "WOR", 3, 4, {{M | K | R | W, B}, {M | K | R | W, B}, {M | R | W, D | B}}, 0},
    {kOpWxor, "WXOR", 3, 4, {{M | K | R | W, B}, {M | K | R | W, B}, {M | R | W, D | B}}, 0},
    {kOpWnot, "WNOT", 2, 4, {{M | K | R | W, B}, {M | R | W, D | B}, kNo}, 0},
    {kOpShl, "SHL", 3, 4, {{M | K | R | W, B}, {K, 0}, {M | R | W, D | B}}, 0},
    {kOpShr, "SHR", 3, 4, {{M | K | R | W, B}, {K, 0}, {M | R | W, D | B}}, 0},
    {kOpRol, "ROL", 3, 4, {{M | K | R | W, B}, {K, 0}, {M | R | W, D | B}}, 0},
    {kOpRor, "ROR", 3, 4, {{M | K | R | W, B}, {K, 0}, {M | R | W, D | B}}, 0},
    {kOpPls, "PLS", 1, 2, {{R, D}, kNo, kNo}, 0},
    {kOpPlf, "PLF", 1, 2, {{R, D}, kNo, kNo}, 0},
    {kOpMltmr, "MLTMR", 2, 4, {{M, D}, {M | K, 0}, kNo}, 0},
    {kOpBmov, "BMOV", 3, 4, {{M | R, B}, {K, 0}, {M | R, D | B}}, 0},
    {kOpCmp, "CMP", 2, 4, {{M | K | R | W, B}, {M | K | R | W, B}, kNo}, 0},
};

// Index of each op code's row, -1 where none: op codes run 0x00-0x24.
struct OpIndex {
    int8_t row[256];
    constexpr OpIndex() : row{} {
        // The fill has to come first: 0 is the index of a real row, so an op code without a row
        // needs -1 to be told apart.
        for (auto& r : row) r = -1;
        for (int i = 0; i < kInstructionDescCount; ++i) row[kDescs[i].op] = static_cast<int8_t>(i);
    }
};
constexpr OpIndex kOpIndex;

// Valid relay numbers per area, inclusive ranges; a second range where the area has an upper part.
struct RelayRanges {
    // A lo2 of -1 marks an area without a second range; CheckRelayNumber tests for it before
    // comparing.
    int32_t lo1, hi1, lo2, hi2;
};
constexpr RelayRanges kRelayRanges[10] = {
    {10, 5127, -1, -1},           {10010, 15127, -1, -1}, {20010, 25127, 27010, 29567},
    {30010, 35127, 37010, 39567}, {40010, 41607, -1, -1}, {50010, 55127, -1, -1},
    {60010, 60647, -1, -1},       {70010, 79997, -1, -1}, {80010, 82007, 87010, 87207},
    {90010, 90327, -1, -1},
};

// Area sizes in bytes used for stepping, and the upper ranges (from byte 701, pos 5600).
constexpr int32_t kAreaBytes[10] = {512, 512, 956, 956, 160, 512, 64, 999, 220, 256};
constexpr int32_t kUpperStartPos = 5600;

// Has to agree with the second ranges above: 27010 to 29567 spans bytes 701 to 956, which is 256
// bytes, and 87010 to 87207 spans 701 to 720, which is 20.
int32_t UpperRangeBytes(int32_t area) {
    if (area == 2 || area == 3) return 256;
    if (area == 8) return 20;
    return 0;
}

// A pos counts an area's bits from 0, while bytes in a relay number count from 1. Area 5, pos 4095
// gives byte 512, bit 7: 55127.
int32_t RelayFromPos(int32_t area, int32_t pos) { return area * 10000 + (pos / 8 + 1) * 10 + pos % 8; }

int32_t OperandValue(uint8_t kind, uint32_t word) {
    if (kind == kKindRelay || kind == kKindWordRelay) return UnpackRelayOperand(word);
    return static_cast<int32_t>(word);
}

} // namespace

std::span<const InstructionDesc> InstructionDescTable() { return kDescs; }

// With a mnemonic the op word is ignored and the table is searched for an exact, case-sensitive
// match. The result points into the constant table, so it stays valid and is not to be freed; null
// means no such instruction.
const InstructionDesc* FindInstructionDesc(uint32_t opWord, const char* mnemonic) {
    if (mnemonic) {
        for (const auto& d : kDescs)
            if (std::strcmp(d.mnemonic, mnemonic) == 0) return &d;
        return nullptr;
    }
    const int row = kOpIndex.row[OpCodeOf(opWord)];
    return row < 0 ? nullptr : &kDescs[row];
}

// Lengths are 2 or 4, so some instructions carry an unused word: CNT needs three words and takes
// four. An unknown op code gives -1, which a caller must not add to its position.
int InstructionLength(uint32_t opWord) {
    const InstructionDesc* d = FindInstructionDesc(opWord);
    if (!d) return -1;
    return d->operandCount < 2 ? 2 : 4;
}

// Returns 0, or -3 for an empty list, an unknown op code or words that end too early; after a
// failure `desc` is null. Operand rules and number ranges are not checked here.
int DecodeInstruction(std::span<const uint32_t> words, DecodedInstruction& out) {
    std::memset(&out, 0, sizeof out);
    for (int i = 0; i < 3; ++i) out.kind[i] = kKindNone;
    // Copied before any check, so the raw words are there even after a failure. For a two-word
    // instruction the last two may already belong to the next one.
    for (std::size_t i = 0; i < 4 && i < words.size(); ++i) out.words[i] = words[i];
    if (words.empty()) return -3;
    const InstructionDesc* d = FindInstructionDesc(words[0]);
    if (!d) return -3;
    const int length = d->operandCount < 2 ? 2 : 4;
    // This makes the operand reads below stay inside the span: three operands reach words[3], and
    // their length is 4.
    if (words.size() < static_cast<std::size_t>(length)) return -3;
    out.desc = d;
    out.operandCount = d->operandCount;
    out.length = length;
    for (int i = 0; i < d->operandCount; ++i) {
        // Each kind takes four bits, from bit 12 for the first operand, bit 16 for the second and
        // bit 20 for the third.
        const auto kind = static_cast<uint8_t>((words[0] >> (12 + 4 * i)) & 0xF);
        out.kind[i] = kind;
        out.value[i] = OperandValue(kind, words[1 + i]);
    }
    return 0;
}

// Uses the descriptor, kinds and values of `in`, not its raw words or length. All four words are
// written, with unused ones 0, so the buffer must hold four even when the returned length is 2.
int EncodeInstruction(const DecodedInstruction& in, uint32_t words[4]) {
    for (int i = 0; i < 4; ++i) words[i] = 0;
    const InstructionDesc* d = in.desc;
    if (!d) return -3;
    uint32_t op = OpWordOf(d->op);
    for (int i = 0; i < d->operandCount; ++i) {
        const uint8_t kind = in.kind[i];
        op |= static_cast<uint32_t>(kind & 0xF) << (12 + 4 * i);
        words[1 + i] = (kind == kKindRelay || kind == kKindWordRelay) ? PackRelayOperand(in.value[i])
                                                                      : static_cast<uint32_t>(in.value[i]);
    }
    words[0] = op;
    return d->operandCount < 2 ? 2 : 4;
}

uint32_t PackRelayOperand(int32_t relayNumber) {
    // Unsigned shifts: the packing is defined for any input, valid or not. The fields are or-ed as the
    // image packs them; for an invalid number (byte 0, a negative number) a field's sign bits cover the
    // fields above it.
    const int32_t area = relayNumber / 10000;
    const int32_t byte = (relayNumber % 10000) / 10;
    const int32_t bit = relayNumber % 10;
    // The byte is stored less one: 20017 is area 2, byte 1, bit 7 and packs to 0x200007.
    return (static_cast<uint32_t>(area) << 20) | (static_cast<uint32_t>(byte - 1) << 4) |
           static_cast<uint32_t>(bit);
}

// The fields are not checked, so a bit field above 7 still gives a number: 0xA yields 20, the same
// as byte 2, bit 0. Use CheckRelayNumber on the result where validity matters.
int32_t UnpackRelayOperand(uint32_t operandWord) {
    const int32_t area = static_cast<int32_t>((operandWord >> 20) & 0xFF);
    const int32_t byteLess1 = static_cast<int32_t>((operandWord >> 4) & 0xFFFF);
    const int32_t bit = static_cast<int32_t>(operandWord & 0xF);
    return area * 10000 + byteLess1 * 10 + 10 + bit;
}

bool CheckRelayNumber(int32_t n) {
    if (n < 0) return false;
    const int32_t area = n / 10000;
    // The area test also keeps the index into kRelayRanges in bounds.
    if (area > 9 || n % 10 > 7) return false;
    const RelayRanges& r = kRelayRanges[area];
    return (n >= r.lo1 && n <= r.hi1) || (r.lo2 >= 0 && n >= r.lo2 && n <= r.hi2);
}

// The size of `direction` does not matter, just its sign; an invalid number gives -1.
int32_t StepRelayNumber(int32_t n, int direction) {
    if (!CheckRelayNumber(n)) return -1;
    if (direction == 0) return n;
    const int32_t area = n / 10000;
    // Working in pos makes bit 7 carry into the next byte: 80017 is pos 7, and pos 8 is 80020.
    const int32_t pos = ((n % 10000) / 10 - 1) * 8 + n % 10;
    const int32_t areaEnd = kAreaBytes[area] * 8; // first pos past the area
    const int32_t upperBytes = UpperRangeBytes(area);
    const int32_t upperEnd = kUpperStartPos + upperBytes * 8;
    const bool inUpper = upperBytes > 0 && pos >= kUpperStartPos && pos < upperEnd;

    if (direction < 0) {
        if (inUpper)
            return pos == kUpperStartPos ? RelayFromPos(area, areaEnd - 1) : RelayFromPos(area, pos - 1);
        if (pos > 0) return RelayFromPos(area, pos - 1);
        // At the first bit of an area, the step goes to the end of an earlier one. The literals
        // serve areas whose predecessor ends in an upper range, which kAreaBytes alone does not
        // express for area 8.
        switch (area) {
        case 0:
            // The lowest relay, 10, comes back unchanged, so a loop stepping down must stop on an
            // equal number, not wait for -1.
            return n;
        case 3:
            return 29567;
        case 4:
            return 39567;
        case 9:
            return 87207;
        case 7: // area 6 is skipped
            return RelayFromPos(5, kAreaBytes[5] * 8 - 1);
        default:
            return RelayFromPos(area - 1, kAreaBytes[area - 1] * 8 - 1);
        }
    }

    // Past the upper range comes the next area: 29567 is pos 7647, the last below 7648, and steps
    // to 30010.
    if (inUpper) return pos + 1 < upperEnd ? RelayFromPos(area, pos + 1) : RelayFromPos(area + 1, 0);
    if (pos + 1 < areaEnd) return RelayFromPos(area, pos + 1);
    switch (area) {
    case 2:
    case 3:
    case 8:
        return RelayFromPos(area, kUpperStartPos);
    case 5: // area 6 is skipped
        return RelayFromPos(7, 0);
    case 9:
        return n;
    default:
        return RelayFromPos(area + 1, 0);
    }
}

bool CheckByteRelayNumber(int32_t n) { return n % 10 == 0 && CheckRelayNumber(n); }

// A word relay covers two neighbouring bytes, and both must exist: 5120 fails because 5130 is past
// 5127. The limit test precedes the addition so that it cannot overflow.
bool CheckWordRelayNumber(int32_t n) {
    return n % 10 == 0 && CheckRelayNumber(n) && n <= INT32_MAX - 10 && CheckRelayNumber(n + 10);
}

bool CheckRegisterNumber(int32_t value, bool destination) {
    return value >= 0 && value <= (destination ? 599 : 999);
}

// The result is exclusive, the first register after the block that holds `reg`: 600 gives 640.
int32_t RegisterBlockLimit(int32_t reg) {
    if (reg < 0 || reg > 999) return -1;
    if (reg < 560) return 560;
    if (reg < 600) return 600;
    if (reg < 640) return 640;
    return 1000;
}

// Both registers must lie in one block: 558 passes with 559, while 559 fails because 560 starts
// the next block.
bool CheckRegisterPair(int32_t first, bool destination) {
    if (!CheckRegisterNumber(first, destination) || first + 1 > 999) return false;
    if (first + 1 >= RegisterBlockLimit(first)) return false; // M559, M599, M639, M999
    return !destination || first + 1 <= 599;
}

bool CheckRegisterSpan(int32_t first, int32_t byteCount) {
    const int32_t limit = RegisterBlockLimit(first);
    if (limit < 0) return false;
    // A register holds two bytes, so from 558 up to 4 bytes fit before 560.
    return byteCount <= 2 * (limit - first);
}

// Matches are packed to the front in operand order, and entries past the returned count are left
// unwritten. Words that do not decode give 0, just like no match.
int GetOperandsOfKind(std::span<const uint32_t> words, int kind, int32_t values[3]) {
    DecodedInstruction d;
    if (DecodeInstruction(words, d) != 0) return 0;
    int n = 0;
    for (int i = 0; i < d.operandCount; ++i)
        if (d.kind[i] == kind) values[n++] = d.value[i];
    return n;
}

bool InstructionUsesOperand(std::span<const uint32_t> words, int kind, int32_t value) {
    DecodedInstruction d;
    if (DecodeInstruction(words, d) != 0) return false;
    for (int i = 0; i < d.operandCount; ++i)
        if (d.kind[i] == kind && d.value[i] == value) return true;
    return false;
}

bool InstructionUsesValue(std::span<const uint32_t> words, int kind, int32_t value) {
    int32_t values[3];
    const int n = GetOperandsOfKind(words, kind, values);
    for (int i = 0; i < n; ++i)
        if (values[i] == value) return true;
    return false;
}

// Unlike GetOperandsOfKind, finding none gives -1, the same as words that do not decode. values[i]
// and kinds[i] belong together, which keeps relays and word relays apart.
int GetRelayOperands(std::span<const uint32_t> words, int32_t values[3], uint8_t kinds[3]) {
    DecodedInstruction d;
    if (DecodeInstruction(words, d) != 0) return -1;
    int n = 0;
    for (int i = 0; i < d.operandCount; ++i) {
        if (d.kind[i] == kKindRelay || d.kind[i] == kKindWordRelay) {
            values[n] = d.value[i];
            kinds[n] = d.kind[i];
            ++n;
        }
    }
    return n == 0 ? -1 : n;
}
