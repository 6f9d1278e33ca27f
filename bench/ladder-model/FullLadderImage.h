// A full ladder image: 60,000 words in the user section, of lines of the kinds a real ladder holds (the load
// and drawing benchmark of the model and the paint benchmark under Wine).
#pragma once

#include <cstdint>
#include <vector>

#include "Rqd32/model/InstructionSet.h"
#include "shared/LadderImageLayout.h"

namespace full_ladder {

// Appends the op word and operand a, then b and c only when InstructionLength gives 4. A call on
// defaults, such as kOpAndStr, still adds a zero operand word.
inline void Add(std::vector<uint32_t>& w, uint8_t op, uint32_t kinds = 0, uint32_t a = 0, uint32_t b = 0,
                uint32_t c = 0) {
    w.push_back(OpWordOf(op) | kinds);
    w.push_back(a);
    if (InstructionLength(OpWordOf(op)) == 4) {
        w.push_back(b);
        w.push_back(c);
    }
}

// Lines of the kinds a real ladder holds, repeated until the section holds exactly 60,000 words.
inline std::vector<uint32_t> UserSection() {
    const uint32_t relay = 0x2000, reg = 0x0000, regConst = 0x10000;
    std::vector<std::vector<uint32_t>> lines(6);
    Add(lines[0], kOpStr, relay, 0), Add(lines[0], kOpOut, relay, 0x10);
    Add(lines[1], kOpStr, relay, 1), Add(lines[1], kOpAndNot, relay, 2), Add(lines[1], kOpAnd, relay, 3),
        Add(lines[1], kOpOut, relay, 0x11);
    // Two parallel branches: relay 1 in series with 2 or 3, and not 4 in series with 5, together
    // driving 0x12.
    Add(lines[2], kOpStr, relay, 1), Add(lines[2], kOpStr, relay, 2), Add(lines[2], kOpOr, relay, 3),
        Add(lines[2], kOpAndStr), Add(lines[2], kOpStrNot, relay, 4), Add(lines[2], kOpAnd, relay, 5),
        Add(lines[2], kOpOrStr), Add(lines[2], kOpOut, relay, 0x12);
    Add(lines[3], kOpStr, relay, 1), Add(lines[3], kOpTmr, reg | regConst, 10, 100),
        Add(lines[3], kOpOut, relay, 0x13);
    Add(lines[4], kOpStr, relay, 1), Add(lines[4], kOpStr, relay, 2),
        Add(lines[4], kOpCnt, reg | regConst, 11, 5), Add(lines[4], kOpOut, relay, 0x14);
    Add(lines[5], kOpStr, relay, 1), Add(lines[5], kOpAdd, regConst, 1, 2, 3);
    std::vector<uint32_t> words;
    for (std::size_t i = 0;; ++i) {
        const auto& l = lines[i % lines.size()];
        // Holding back four words makes the section end with at least one copy of lines[0], so a
        // caller can drop the last line by cutting four words.
        if (words.size() + l.size() > ladder_image::kMaxSectionWords - 4) break;
        words.insert(words.end(), l.begin(), l.end());
    }
    // Lands on exactly 60,000 only if the gap is a multiple of four: a gap of 8 takes two copies,
    // a gap of 6 would end two words over.
    while (words.size() < ladder_image::kMaxSectionWords)
        words.insert(words.end(), lines[0].begin(), lines[0].end());
    return words;
}

inline std::vector<uint8_t> FullImage() {
    std::vector<uint32_t> words = {ladder_image::kPartOpWord, 1};
    const auto user = UserSection();
    words.insert(words.end(), user.begin(), user.end());
    words.insert(words.end(), {ladder_image::kEndOpWord, 0});
    std::vector<uint8_t> image(ladder_image::kImageBytes, 0);
    // With the part and end pairs the total is 60,004 words, 0xEA64, stored as 64 then EA. Only 16
    // bits are written, so it must stay below 65,536.
    image[ladder_image::kWordCountOffset] = static_cast<uint8_t>(words.size());
    image[ladder_image::kWordCountOffset + 1] = static_cast<uint8_t>(words.size() >> 8);
    for (std::size_t i = 0; i < words.size(); ++i)
        for (int b = 0; b < 4; ++b)
            image[ladder_image::kWordsOffset + 4 * i + b] = static_cast<uint8_t>(words[i] >> (8 * b));
    return image;
}

} // namespace full_ladder
