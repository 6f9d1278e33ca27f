/*
 * Checks a ladder program held as a byte image in one forward pass, and finds instructions in such
 * an image again by section and number. CheckLadderCode decodes one instruction at a time and puts
 * it through the operand, nesting, output, code-size and timer rules, stopping at the first code
 * other than 0. Between instructions the pass carries its state struct, the tables of outputs
 * already written and a mark per open block. Separately, IndexImageSections has to succeed before
 * FindSectionInstruction may search the index, which it walks from a cursor kept there.
 */
#include "Rqd32/model/LadderCheck.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "Rqd32/model/LadderLineStore.h"
#include "shared/LadderImageLayout.h"

namespace {

// Put together byte by byte, so the image needs no alignment and the host's byte order does not
// matter: 02 00 00 08 gives 0x08000002.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The words of an image, read little-endian; never past `count`.
struct ImageWords {
    const uint8_t* base;
    int32_t count;

    // Does not test the index; callers keep it below `count`.
    uint32_t At(int32_t i) const { return ReadU32(base + 4 * static_cast<std::size_t>(i)); }

    // Decodes the instruction at `i`: -3 when its op code is unknown or it runs past the words.
    int Decode(int32_t i, DecodedInstruction& out) const {
        uint32_t w[4] = {};
        // Near the end fewer than four words are passed on, so DecodeInstruction fails instead of
        // taking the zero filler for operands: with count 10 and i 8, n is 2. An index above
        // `count` would make n negative.
        const int32_t n = std::min(4, count - i);
        for (int32_t k = 0; k < n; ++k) w[k] = At(i + k);
        return DecodeInstruction(std::span<const uint32_t>(w, static_cast<std::size_t>(n)), out);
    }
};

// MLTMR (0x22) lies between these op codes but is left out: like TMR it leaves its block open,
// while these boxes close the line.
bool IsOperatorBox(uint8_t op) { return (op >= kOpAdd && op <= kOpPlf) || op == kOpBmov || op == kOpCmp; }

bool IsTimerWriter(uint8_t op) { return op == kOpCnt || op == kOpTmr || op == kOpMltmr; }

// Seen as unsigned, a negative value becomes a huge one (-1 gives 4294967295), so range tests need
// only an upper limit.
uint32_t Raw(const DecodedInstruction& d, int i) { return static_cast<uint32_t>(d.value[i]); }

// The byte count of a BMOV (its operand 2).
uint32_t BlockBytes(const DecodedInstruction& d) { return Raw(d, 1); }

int CheckOneOperand(const DecodedInstruction& d, int i) {
    const OperandRule& rule = d.desc->operands[i];
    const uint8_t kind = d.kind[i];
    // The kind is compared first because kKindNone is 255, and shifting by that much is undefined.
    if (kind > kKindWordRelay || !(rule.allowedKinds & (1u << kind))) return kCheckIllegalInstruction;
    const bool dest = rule.flags & kOperandDest;
    const uint32_t raw = Raw(d, i);
    const int32_t n = d.value[i];
    switch (kind) {
    case kKindRegister:
        if (raw > 999 || (dest && raw > 599)) return kCheckBadRegister;
        if ((rule.flags & kOperandPair) && !CheckRegisterPair(static_cast<int32_t>(raw), dest))
            return kCheckBadRegister;
        return 0;
    case kKindConstant:
        if (d.desc->op == kOpBmov && i == 1) return raw >= 1 && raw <= 999 ? 0 : kCheckBadConstant;
        return raw <= 65535 ? 0 : kCheckBadConstant;
    case kKindRelay:
        if ((rule.flags & kOperandByte) && n % 10 != 0) return kCheckBadRelay;
        return CheckRelayNumber(n) ? 0 : kCheckBadRelay;
    // Only the word relay is left here; higher kinds were turned away above.
    default:
        return CheckWordRelayNumber(n) ? 0 : kCheckBadRelay;
    }
}

// BMOV moves `count` bytes: its source and its destination must lie within one register block or name a
// valid last relay byte.
int CheckBlockMove(const DecodedInstruction& d) {
    // A constant count has already passed CheckOneOperand as 1 to 999, so c - 1 cannot wrap below
    // zero.
    const uint32_t c = BlockBytes(d);
    for (int i : {0, 2}) {
        const bool source = i == 0;
        if (d.kind[i] == kKindRegister) {
            const uint32_t r = Raw(d, i);
            // Two bytes fill one register: from register 998, four bytes end in 999 and pass this
            // test, while five would end in 1000.
            if (r + (c - 1) / 2 > 999) return source ? kCheckBadConstant : kCheckBadRegister;
            if (!CheckRegisterSpan(static_cast<int32_t>(r), static_cast<int32_t>(c)))
                return kCheckBadConstant;
        } else if (d.kind[i] == kKindRelay) {
            // The byte number starts at the tens digit, so each further byte adds 10: three bytes
            // from 30010 end at 30030.
            const int32_t last = d.value[i] + static_cast<int32_t>(c - 1) * 10;
            if (!CheckRelayNumber(last)) return source ? kCheckBadConstant : kCheckBadRelay;
        }
    }
    return 0;
}

// One bit per output relay of the areas an instruction may write (0, 3, 4, 7, 9), one byte per register.
struct OutputTables {
    // Table size of each area in bytes; 0 marks an area that cannot be written. No entry may
    // exceed 999, the row length of relayBits, because MarkRelays bounds its index by these
    // numbers alone.
    static constexpr int32_t kAreaBytes[10] = {512, 0, 0, 956, 160, 0, 0, 999, 0, 256};
    uint8_t relayBits[10][999];
    // 0 is unused, 1 is taken by a timer or counter, 2 is written by another instruction.
    uint8_t registers[1000];

    void Clear() { std::memset(this, 0, sizeof *this); }

    int MarkRelays(int32_t relay, int32_t bits) {
        const int32_t area = relay / 10000;
        if (relay < 0 || area > 9 || kAreaBytes[area] == 0)
            return kCheckBadRelay; // areas 1, 2, 5, 6 and 8 are inputs
        // Bytes count from 1, hence the subtraction. Relay 30025 has byte 2 and bit 5, so `first`
        // is 1 * 8 + 5 = 13, which is bit 5 of relayBits[3][1].
        const int32_t first = ((relay % 10000) / 10 - 1) * 8 + relay % 10;
        for (int32_t b = first; b < first + bits; ++b) {
            // A block that runs past its area's table names relays that do not exist.
            if (b < 0 || b >= kAreaBytes[area] * 8) return kCheckBadRelay;
            uint8_t& byte = relayBits[area][b / 8];
            const uint8_t mask = static_cast<uint8_t>(1u << (b % 8));
            // Bits set before the clash are not taken back; the code ends the whole pass.
            if (byte & mask) return kCheckRelayTwice;
            byte |= mask;
        }
        return 0;
    }

    int MarkRegisters(uint32_t first, uint32_t count, bool timer) {
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t r = first + k;
            if (r > 999) return kCheckBadRegister;
            const uint8_t was = registers[r];
            // A timer or counter owns its register; other instructions may share one.
            if (was == 1 || (was == 2 && timer)) return kCheckRegisterTwice;
            registers[r] = timer ? 1 : 2;
        }
        return 0;
    }
};

// Needs a descriptor and numbers that CheckOperands has accepted. Operands that are only read are
// skipped, so they may repeat freely.
int MarkOutputs(const DecodedInstruction& d, OutputTables& t) {
    const uint8_t op = d.desc->op;
    for (int i = 0; i < d.desc->operandCount; ++i) {
        if (!(d.desc->operands[i].flags & kOperandDest)) continue;
        int r = 0;
        switch (d.kind[i]) {
        case kKindRelay: {
            // A relay destination stands for a whole byte unless the op writes a single relay or a
            // BMOV block.
            int32_t bits = 8;
            if (op == kOpOut || op == kOpPls || op == kOpPlf)
                bits = 1;
            else if (op == kOpBmov)
                bits = 8 * static_cast<int32_t>(BlockBytes(d));
            r = t.MarkRelays(d.value[i], bits);
            break;
        }
        case kKindWordRelay:
            r = t.MarkRelays(d.value[i], 16);
            break;
        case kKindRegister: {
            uint32_t count = 1;
            if (op == kOpMul)
                count = 2;
            else if (op == kOpBmov)
                count = (BlockBytes(d) + 1) / 2;
            r = t.MarkRegisters(Raw(d, i), count, IsTimerWriter(op));
            break;
        }
        default:
            break;
        }
        if (r != 0) return r;
    }
    return 0;
}

// The nesting rules of one instruction; updates depth, section, line and box count.
int CheckOrder(const DecodedInstruction& d, LadderCheckState& s) {
    const uint8_t op = d.desc->op;
    // This test comes before the GOUT case, so a GOUT with no open block reports kCheckBlockStart,
    // not kCheckGroupSyntax.
    if (s.depth == 0 && op != kOpStr && op != kOpStrNot && op != kOpPart && op != kOpGstr && op != kOpEnd)
        return kCheckBlockStart;
    if (s.previousOp == kOpGstr && op != kOpGout) return kCheckGroupSyntax;
    switch (op) {
    case kOpStr:
    case kOpStrNot:
        // The limit also keeps depth within the 32 entries of BlockMarks.
        if (s.depth >= kMaxNestedStr) return kCheckTooManyStr;
        ++s.depth;
        return 0;
    case kOpAndStr:
    case kOpOrStr:
        if (s.depth < 2) return kCheckTooManyBlockJoins;
        --s.depth;
        return 0;
    case kOpCnt:
        // CNT takes two blocks and leaves one open, which still needs an output to close the line.
        if (s.depth < 2) return kCheckCounterSyntax;
        ++s.boxCount;
        --s.depth;
        return 0;
    case kOpTmr:
    case kOpMltmr:
        ++s.boxCount;
        return 0;
    case kOpPart:
        if (s.depth != 0) return kCheckUnconnected;
        s.section = d.value[0];
        // CheckLadderCode does not count the PART itself, so the first instruction after it has
        // number 0, the numbering FindSectionInstruction uses.
        s.instructionNumber = 0;
        s.lineNumber = 0;
        return 0;
    case kOpGstr:
        if (s.depth != 0) return kCheckUnconnected;
        ++s.depth;
        return 0;
    case kOpGout:
        if (s.previousOp != kOpGstr) return kCheckGroupSyntax;
        // Closes the one block that the GSTR just before it opened, so depth is 0 again.
        --s.depth;
        ++s.lineNumber;
        return 0;
    case kOpEnd:
        return s.depth == 0 ? 0 : kCheckUnconnected;
    case kOpOut:
        if (s.depth != 1) return kCheckUnconnected;
        s.depth = 0;
        ++s.lineNumber;
        return 0;
    default:
        break;
    }
    if (IsOperatorBox(op)) {
        if (s.depth != 1) return kCheckUnconnected;
        ++s.boxCount;
        s.depth = 0;
        ++s.lineNumber;
    }
    return 0; // AND, AND-NOT, OR, OR-NOT have no rule of their own
}

// Marks the levels whose block holds a TMR, CNT or MLTMR: such a block may be joined in parallel, never in
// series behind something else, because the timer's input would change.
struct BlockMarks {
    // Indexed by depth: entry 1 is the outermost open block.
    bool level[32];

    // Takes the depth before and after CheckOrder. After STR, STR, TMR, level 2 is marked: OR-STR
    // moves the mark down to level 1, while AND-STR fails. A mark on the first of the two blocks
    // alone does not stop AND-STR.
    int Update(uint8_t op, int32_t before, int32_t after) {
        if (after < before) {
            if (op == kOpAndStr && level[before]) return kCheckTimerInSeries;
            for (int32_t l = before; l > after; --l) {
                level[l - 1] = level[l - 1] || level[l];
                level[l] = false;
            }
        } else {
            for (int32_t l = before + 1; l <= after; ++l) level[l] = false;
        }
        if (after == 0)
            std::fill(std::begin(level), std::end(level), false);
        else if (IsTimerWriter(op))
            level[after] = true;
        return 0;
    }
};

} // namespace

// Single operands are checked before the rules of the op, because CheckBlockMove relies on a byte
// count of at least 1.
int CheckOperands(const DecodedInstruction& d) {
    if (!d.desc) return kCheckIllegalInstruction;
    if (d.operandCount != d.desc->operandCount) return kCheckOperandCount;
    for (int i = 0; i < d.desc->operandCount; ++i) {
        const int r = CheckOneOperand(d, i);
        if (r != 0) return r;
    }
    switch (d.desc->op) {
    case kOpPart:
        return Raw(d, 0) > 1 ? kCheckBadPart : 0;
    case kOpBin:
    case kOpBcd:
        // The instruction table gives these no constant source, so a stored line never reaches -16 here;
        // the rule stays for a table that one day allows it.
        return d.kind[0] == kKindConstant && Raw(d, 0) > 9999 ? kCheckBadConstant : 0;
    case kOpShl:
    case kOpShr:
    case kOpRol:
    case kOpRor:
        return Raw(d, 1) > 16 ? kCheckBadConstant : 0;
    case kOpBmov:
        return CheckBlockMove(d);
    default:
        return 0;
    }
}

int CheckLadderCode(const uint8_t* image, std::size_t imageBytes, LadderCheckState& state) {
    using namespace ladder_image;
    std::memset(&state, 0, sizeof state);
    if (!image || imageBytes < kWordsOffset) return kCheckNoEnd;
    // A 16-bit count, so 0 to 65535. With 0 the loop is skipped and, as previousOp is still 0, the
    // result is kCheckNoEnd.
    const int32_t count = image[kWordCountOffset] | image[kWordCountOffset + 1] << 8;
    state.wordCount = count;
    if (static_cast<std::size_t>(count) > (imageBytes - kWordsOffset) / 4) return kCheckNoEnd;
    const ImageWords words{image + kWordsOffset, count};
    // Not cleared at a PART, so an output written in section 0 clashes with the same output in
    // section 1.
    OutputTables tables;
    tables.Clear();
    BlockMarks marks{};
    while (state.wordIndex < count) {
        DecodedInstruction d;
        if (words.Decode(state.wordIndex, d) != 0) return kCheckIllegalInstruction;
        int r = CheckOperands(d);
        // Kept before CheckOrder changes the depth, since the marks need both values.
        const int32_t before = state.depth;
        if (r == 0) r = CheckOrder(d, state);
        if (r == 0) r = MarkOutputs(d, tables);
        if (r == 0) {
            state.codeSize += d.desc->codeSize;
            if (state.codeSize > kMaxCodeSize) r = kCheckCodeTooLarge;
        }
        if (r == 0) r = marks.Update(d.desc->op, before, state.depth);
        if (r != 0) return r;
        // Reached only when every rule has passed, so after a failure wordIndex still points at
        // the failing instruction.
        if (d.desc->op != kOpPart) ++state.instructionNumber;
        state.wordIndex += d.length;
        state.previousOp = d.desc->op;
    }
    // An END in the middle does not stop the loop; only the last instruction within the word count
    // decides.
    return state.previousOp == kOpEnd ? 0 : kCheckNoEnd;
}

std::u16string CheckErrorText(int code) {
    static constexpr struct {
        int code;
        const char16_t* text;
    } kTexts[] = {
        {-1, u"リレ－ナンバ－指定不良"},
        {-2, u"レジスタ番号指定不良"},
        {-3, u"不当な命令の入力"},
        {-4, u"出力レジスタ重複使用"},
        {-5, u"出力リレ－複数使用"},
        {-6, u"未接続リレ－存在"},
        {-7, u"ＳＴＲ命令過多"},
        {-8, u"ＡＮＤ-ＳＴＲ命令過多"},
        {-9, u"ＣＮＴ命令構文異常"},
        {-10, u"ブロック先頭ＳＴＲ命令以外"},
        {-11, u"機械コ－ドオーバー"},
        {-12, u"最終命令がＥＮＤ命令以外"},
        {-13, u"ＰＡＲＴ命令不良"},
        {-14, u"ＧＯＵＴ接続異常発生"},
        {-15, u"オペランド数が異常"},
        {-16, u" 定数値不良"},
        {-19, u"CNT命令,TMR命令の構文に間違いがあります。"},
    };
    // Codes without an entry, such as 0, -17 and -18, fall through to the empty string.
    for (const auto& t : kTexts)
        if (t.code == code) return t.text;
    return {};
}

// Goes by the image's size rather than its stored word count, and stops at the first END. Only
// success sets wordCount, the limit FindSectionInstruction works with, so a failed index must not
// be searched.
int IndexImageSections(LadderSectionIndex& index, const uint8_t* image, std::size_t imageBytes) {
    using namespace ladder_image;
    index = LadderSectionIndex{};
    if (!image || imageBytes < kWordsOffset) return -1;
    index.image = image;
    index.imageBytes = imageBytes;
    // The minimum is taken before the cast, so a very large image cannot overflow int32_t.
    const int32_t limit =
        static_cast<int32_t>(std::min<std::size_t>((imageBytes - kWordsOffset) / 4, kMaxSectionWords));
    const ImageWords words{image + kWordsOffset, limit};
    int current = -1; // words before the first PART belong to no section
    for (int32_t i = 0; i < limit;) {
        const uint32_t op = words.At(i);
        const int length = InstructionLength(op);
        if (length < 0 || i + length > limit) return -1;
        if (OpCodeOf(op) == kOpEnd) {
            index.wordCount = i + 2;
            return 0;
        }
        if (OpCodeOf(op) == kOpPart) {
            const uint32_t s = words.At(i + 1);
            // As `s` is unsigned, this also keeps the array index to 0 or 1.
            if (s > 1 || index.sections[s].present) return -1;
            index.sections[s] = {true, i + 2, 0, 0};
            current = static_cast<int>(s);
        } else if (current >= 0) {
            ++index.sections[current].instructions;
            if (IsLineEnd(op)) ++index.sections[current].lines;
        }
        i += length;
    }
    return -1;
}

// Walks forward only, and stores the cursor in the index, so two threads must not search one index
// at once.
int FindSectionInstruction(LadderSectionIndex& index, int section, int32_t number, DecodedInstruction& out,
                           int32_t& line) {
    line = -1;
    if (!index.image || section < 0 || section > 1) return -1;
    const LadderSectionIndex::Section& s = index.sections[section];
    if (!s.present || number < 0 || number >= s.instructions) return -1;
    const ImageWords words{index.image + ladder_image::kWordsOffset, index.wordCount};
    LadderSectionIndex::Cursor c = index.cursor;
    // A cursor in another section or already past the number is useless, so the walk restarts at
    // the section's first word.
    if (!c.valid || c.section != section || c.number > number) c = {true, section, 0, s.firstWord, 0, true};
    while (c.number < number) {
        const uint32_t op = words.At(c.word);
        const int length = InstructionLength(op);
        // Leaves at least one word after the step, so reading the next op below stays within the
        // count.
        if (length < 0 || c.word + length >= index.wordCount) return -1;
        c.startsLine = IsLineEnd(op);
        if (c.startsLine) ++c.line;
        c.word += length;
        ++c.number;
        const uint8_t next = OpCodeOf(words.At(c.word));
        if (next == kOpEnd || next == kOpPart) return -1;
    }
    // Written back only after a complete walk; a failed one leaves the old cursor in place.
    index.cursor = c;
    if (words.Decode(c.word, out) != 0) return -1;
    line = c.startsLine ? c.line : -1;
    return 0;
}
