/*
 * Flattens both sections of the line store into a private work image, has CheckLadderCode judge
 * it, and hands the words to the destination image only when that check gives 0. FillWorkImage
 * must come first, because the section lengths it records later turn the checker's image-wide word
 * index back into a section and line. On failure, CompileFailure carries that position and the
 * decoded instruction on to FormatCompileReport. The CLadderFile overload wraps the same path and
 * marks the file after a success.
 */
#include "Rqd32/model/LadderCompiler.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Rqd32/model/CLadderFile.h"
#include "Rqd32/model/LadderCheck.h"
#include "Rqd32/model/MnemonicText.h"
#include "shared/LadderImageLayout.h"

namespace {

// Lowest byte first whatever the host's byte order or the pointer's alignment: 0x01020304 is
// stored as 04 03 02 01.
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// A negative stored count reads as an empty section, so size sums and loops do not have to handle
// it.
int32_t SectionWords(const LadderLineStore& store, int section) {
    const int32_t n = store.sections[section].head.wordCount;
    return n < 0 ? 0 : n;
}

// The line of a word of one section, counted as the line store counts (LineOfWord): the line-end
// instructions that start before the word.
int32_t LineOfSectionWord(const LadderLineStore& store, int section, int32_t word) {
    const LadderSection& s = store.sections[section];
    const int32_t w = std::min(SectionWords(store, section), kSectionWords);
    int32_t lines = 0;
    for (int32_t i = 0; i <= word && i < w;) {
        const uint32_t op = s.words[i];
        if (IsLineEnd(op) && i != word) ++lines;
        // An instruction takes four words with an operand pair and two without; a wrong step would
        // read operands as op words.
        i += HasOperandPair(op) ? 4 : 2;
    }
    return lines;
}

std::u16string Widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }

} // namespace

int16_t FillWorkImage(const LadderLineStore& store, LadderWorkImage& work) {
    using namespace ladder_image;
    const int32_t system = SectionWords(store, 0);
    const int32_t user = SectionWords(store, 1);
    // Sections loaded from a crafted image may hold up to 60,000 words each: the work image holds 60,000
    // words in all, framing included.
    const int64_t total = int64_t{system} + (system > 0 ? 2 : 0) + user + (user > 0 ? 2 : 0) + 2;
    // With 100 system and 50 user words the total is 102 + 52 + 2 = 156; an empty store still
    // yields the END pair, total 2. The 64-bit sum cannot overflow, and a total that passes fits
    // the 16-bit count field.
    if (system > kSectionWords || user > kSectionWords || total > kWorkImageWords) return kErrProgramTooLong;
    if (!work.bytes) {
        work.bytes.reset(new (std::nothrow) uint8_t[kWorkImageBytes]);
        if (!work.bytes) return kErrNoMemory;
    }
    uint8_t* image = work.bytes.get();
    // Only the bytes before the words are zeroed. Words behind END keep whatever the buffer held,
    // so readers must go by the word count.
    std::memset(image, 0, kWordsOffset);
    uint8_t* w = image + kWordsOffset;
    auto put = [&w](uint32_t v) {
        PutU32(w, v);
        w += 4;
    };
    for (int section = 0; section < 2; ++section) {
        const int32_t n = section == 0 ? system : user;
        if (n == 0) continue;
        put(kPartOpWord);
        put(static_cast<uint32_t>(section));
        for (int32_t i = 0; i < n; ++i) put(store.sections[section].words[i]);
    }
    put(kEndOpWord);
    put(0);
    PutU16(image + kWordCountOffset, static_cast<uint16_t>(total));
    work.systemWords = system;
    work.userWords = user;
    return 0;
}

int16_t CompileLadder(const LadderLineStore& store, uint8_t* image, std::size_t imageBytes,
                      CompileFailure& failure) {
    using namespace ladder_image;
    failure = CompileFailure{};
    LadderWorkImage work;
    const int16_t filled = FillWorkImage(store, work);
    if (filled != 0) {
        failure.code = filled;
        return -1;
    }
    const uint8_t* wi = work.bytes.get();
    const std::size_t count = wi[kWordCountOffset] | wi[kWordCountOffset + 1] << 8;
    LadderCheckState state;
    const int check = CheckLadderCode(wi, kWorkImageBytes, state);
    if (check == 0) {
        // The size test comes before the subtraction, which would otherwise wrap in unsigned
        // arithmetic.
        if (!image || imageBytes < kWordsOffset || (imageBytes - kWordsOffset) / 4 < count) {
            failure.code = kErrProgramTooLong;
            return -1;
        }
        std::memcpy(image + kWordCountOffset, wi + kWordCountOffset, 2);
        std::memcpy(image + kWordsOffset, wi + kWordsOffset, 4 * count);
        return 0;
    }

    failure.code = check;
    failure.section = state.section == 0 || state.section == 1 ? state.section : -1;
    if (failure.section >= 0) {
        // Only the PART pairs actually written lie before the section's words.
        int32_t word = state.wordIndex - 2;
        // With 10 system words the image has PART at 0, system words at 2 to 11, PART at 12 and
        // user words from 14, so index 14 becomes 14 - 2 - 12 = 0. An index on a PART pair comes
        // out negative and leaves the line unknown.
        if (failure.section == 1 && work.systemWords > 0) word -= work.systemWords + 2;
        failure.wordInSection = word;
        if (word >= 0) failure.line = LineOfSectionWord(store, failure.section, word);
        LadderSectionIndex index;
        DecodedInstruction d;
        int32_t line;
        if (IndexImageSections(index, wi, kWorkImageBytes) == 0 &&
            FindSectionInstruction(index, failure.section, state.instructionNumber, d, line) == 0)
            failure.instruction = FormatMnemonicLine(d);
    }
    return -1;
}

int16_t CompileLadder(CLadderFile& ladder, CompileFailure& failure) {
    const int16_t r = CompileLadder(ladder.Store(), ladder.GetImage(), ladder.GetImageBytes(), failure);
    if (r == 0) {
        ladder.SetChangeFlags(kChangeCompile);
        ladder.SetImageCurrent();
    }
    return r;
}

// For example, -5 gives 4005 and 132 gives 3032.
int CompileMessageId(int code) {
    if (code < 0) return 4000 - code;
    return code >= 100 ? code + 2900 : code + 4000;
}

std::u16string FormatCompileReport(const CompileFailure& failure, bool askJump,
                                   const LadderTextLookup& text) {
    // Calling an empty std::function throws, so a missing lookup yields empty text instead.
    auto lookup = [&text](int id) { return text ? text(id) : std::u16string(); };
    std::u16string report = lookup(CompileMessageId(failure.code));
    if (report.empty()) report = lookup(3001);
    report += u"\n";
    if (failure.section >= 0) report += u"\nSection : " + lookup(failure.section == 0 ? 1112 : 1113);
    if (failure.line >= 0) report += u"\nLineNo : " + Widen(std::to_string(failure.line)) + u"\n";
    report += u"Err MidCode : " + Widen(failure.instruction);
    if (askJump) report += u"\n\n" + lookup(3064);
    return report;
}
