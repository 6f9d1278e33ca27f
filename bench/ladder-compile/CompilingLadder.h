// A ladder of the largest size the compile takes, every output, timer and counter its own relay or register
// so that it compiles: its words by line, and its work image with both sections full.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "Rqd32/model/InstructionSet.h"
#include "shared/LadderImageLayout.h"

namespace compiling_ladder {

struct Operand {
    uint8_t kind;
    int32_t value;
};

class LadderWriter {
public:
    std::vector<uint32_t> words;
    std::vector<std::pair<std::size_t, std::size_t>> lines; // first word, word count

    void Add(uint8_t op, std::initializer_list<Operand> operands = {}) {
        DecodedInstruction d{};
        d.desc = FindInstructionDesc(OpWordOf(op));
        int i = 0;
        for (const Operand& o : operands) {
            d.kind[i] = o.kind;
            d.value[i++] = o.value;
        }
        uint32_t w[4];
        const int n = EncodeInstruction(d, w);
        words.insert(words.end(), w, w + n);
    }
    Operand Input() {
        const int32_t n = input_++ % 4000;
        return {kKindRelay, 10010 + n / 8 * 10 + n % 8};
    }
    Operand Output() {
        // Area 0, then the lower and upper part of area 3, then area 7: one bit each.
        static constexpr int32_t kAreas[][2] = {
            {0, 4096}, {30000, 4096}, {30000 + 7000, 2048}, {70000, 7992}};
        int32_t n = output_++;
        for (const auto& a : kAreas) {
            if (n < a[1]) return {kKindRelay, a[0] + (n / 8 + 1) * 10 + n % 8};
            n -= a[1];
        }
        return {kKindRelay, 10}; // never: the ladder has fewer outputs
    }
    Operand Timer() { return {kKindRegister, timer_++}; } // M000-M299; the boxes write M300

    // One line of a kind chosen by `k`; returns its word count.
    void Line(int k) {
        const std::size_t first = words.size();
        switch (k % 5) {
        case 0:
            Add(kOpStr, {Input()}), Add(kOpAndNot, {Input()}), Add(kOpOr, {Input()}), Add(kOpOut, {Output()});
            break;
        case 1:
            Add(kOpStr, {Input()}), Add(kOpStr, {Input()}), Add(kOpOr, {Input()}), Add(kOpAndStr),
                Add(kOpStrNot, {Input()}), Add(kOpAnd, {Input()}), Add(kOpOrStr), Add(kOpOut, {Output()});
            break;
        case 2:
            Add(kOpStr, {Input()}),
                Add(kOpAdd, {{kKindRegister, 1}, {kKindConstant, 2}, {kKindRegister, 300}});
            break;
        case 3:
            if (timer_ < 300) {
                Add(kOpStr, {Input()}), Add(kOpTmr, {Timer(), {kKindConstant, 100}}), Add(kOpAnd, {Input()}),
                    Add(kOpOut, {Output()});
                break;
            }
            [[fallthrough]];
        default:
            Add(kOpStr, {Input()}), Add(kOpAnd, {Input()}), Add(kOpAnd, {Input()}), Add(kOpAnd, {Input()}),
                Add(kOpOut, {Output()});
            break;
        }
        lines.push_back({first, words.size() - first});
    }

    // Lines until the section holds exactly `target` words.
    void Section(std::size_t target) {
        const std::size_t start = words.size();
        for (int k = 0; words.size() - start + 16 <= target - 8; ++k) Line(k);
        while (words.size() - start + 4 <= target) {
            const std::size_t first = words.size();
            if ((target - (words.size() - start)) % 4 != 0)
                Add(kOpStr, {Input()}),
                    Add(kOpAdd, {{kKindRegister, 1}, {kKindConstant, 2}, {kKindRegister, 300}});
            else
                Add(kOpStr, {Input()}), Add(kOpOut, {Output()});
            lines.push_back({first, words.size() - first});
        }
    }

private:
    int32_t input_ = 0, output_ = 0, timer_ = 0;
};

// Both sections full: 29,996 system and 29,998 user words and the framing make 60,000. The writer keeps
// the sections' words and lines.
inline std::vector<uint8_t> FullImage(LadderWriter& writer) {
    std::vector<uint32_t> all = {ladder_image::kPartOpWord, 0};
    writer.Section(29996);
    const std::size_t system = writer.words.size();
    writer.Section(29998);
    all.insert(all.end(), writer.words.begin(), writer.words.begin() + static_cast<std::ptrdiff_t>(system));
    all.insert(all.end(), {ladder_image::kPartOpWord, 1});
    all.insert(all.end(), writer.words.begin() + static_cast<std::ptrdiff_t>(system), writer.words.end());
    all.insert(all.end(), {ladder_image::kEndOpWord, 0});
    std::vector<uint8_t> image(ladder_image::kImageBytes, 0);
    image[ladder_image::kWordCountOffset] = static_cast<uint8_t>(all.size());
    image[ladder_image::kWordCountOffset + 1] = static_cast<uint8_t>(all.size() >> 8);
    for (std::size_t i = 0; i < all.size(); ++i)
        for (int b = 0; b < 4; ++b)
            image[ladder_image::kWordsOffset + 4 * i + b] = static_cast<uint8_t>(all[i] >> (8 * b));
    return image;
}

} // namespace compiling_ladder
