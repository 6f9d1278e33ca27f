// Builds instruction words and ladder images for the tests from the encoding of the instruction set.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Rqd32/model/InstructionSet.h"
#include "shared/LadderImageLayout.h"

namespace fx {

struct Operand {
    uint8_t kind;
    int32_t value;
};

inline Operand R(int32_t relay) { return {kKindRelay, relay}; }
inline Operand M(int32_t reg) { return {kKindRegister, reg}; }
inline Operand K(int32_t value) { return {kKindConstant, value}; }
inline Operand W(int32_t relay) { return {kKindWordRelay, relay}; }

// The words of one instruction.
inline std::vector<uint32_t> Ins(uint8_t op, std::initializer_list<Operand> operands = {}) {
    DecodedInstruction d{};
    d.desc = FindInstructionDesc(OpWordOf(op));
    int i = 0;
    for (const Operand& o : operands) {
        d.kind[i] = o.kind;
        d.value[i] = o.value;
        ++i;
    }
    uint32_t words[4];
    const int n = EncodeInstruction(d, words);
    return std::vector<uint32_t>(words, words + (n > 0 ? n : 0));
}

// A list of instructions written one after the other.
class List {
public:
    List& Add(uint8_t op, std::initializer_list<Operand> operands = {}) {
        const auto w = Ins(op, operands);
        words.insert(words.end(), w.begin(), w.end());
        return *this;
    }
    List& Str(int32_t r) { return Add(kOpStr, {R(r)}); }
    List& StrNot(int32_t r) { return Add(kOpStrNot, {R(r)}); }
    List& And(int32_t r) { return Add(kOpAnd, {R(r)}); }
    List& AndNot(int32_t r) { return Add(kOpAndNot, {R(r)}); }
    List& Or(int32_t r) { return Add(kOpOr, {R(r)}); }
    List& OrNot(int32_t r) { return Add(kOpOrNot, {R(r)}); }
    List& AndStr() { return Add(kOpAndStr); }
    List& OrStr() { return Add(kOpOrStr); }
    List& Out(int32_t r) { return Add(kOpOut, {R(r)}); }
    List& Tmr(int32_t reg, int32_t preset) { return Add(kOpTmr, {M(reg), K(preset)}); }
    List& Cnt(int32_t reg, int32_t preset) { return Add(kOpCnt, {M(reg), K(preset)}); }
    List& Raw(uint32_t word) {
        words.push_back(word);
        return *this;
    }
    List& Append(const List& other) {
        words.insert(words.end(), other.words.begin(), other.words.end());
        return *this;
    }
    int32_t Count() const { return static_cast<int32_t>(words.size()); }

    std::vector<uint32_t> words;
};

// A simple line: STR `in`, OUT `out` (four words).
inline List SimpleLine(int32_t in, int32_t out) { return List().Str(in).Out(out); }

inline void PutU16(std::vector<uint8_t>& b, std::size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void PutU32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A full image whose word area is `words`, with the word count set to their number (or to `count`).
inline std::vector<uint8_t> ImageOfWords(const std::vector<uint32_t>& words, int count = -1) {
    std::vector<uint8_t> image(ladder_image::kImageBytes, 0);
    PutU16(image, ladder_image::kWordCountOffset,
           static_cast<uint16_t>(count >= 0 ? count : static_cast<int>(words.size())));
    for (std::size_t i = 0; i < words.size(); ++i)
        PutU32(image, ladder_image::kWordsOffset + 4 * i, words[i]);
    return image;
}

// An image as this system writes it: each non-empty section behind its PART pair, then the END pair.
inline std::vector<uint8_t> ImageOfSections(const List& system, const List& user) {
    std::vector<uint32_t> w;
    if (system.Count() > 0) {
        w.insert(w.end(), {ladder_image::kPartOpWord, 0});
        w.insert(w.end(), system.words.begin(), system.words.end());
    }
    if (user.Count() > 0) {
        w.insert(w.end(), {ladder_image::kPartOpWord, 1});
        w.insert(w.end(), user.words.begin(), user.words.end());
    }
    w.insert(w.end(), {ladder_image::kEndOpWord, 0});
    return ImageOfWords(w);
}

} // namespace fx
