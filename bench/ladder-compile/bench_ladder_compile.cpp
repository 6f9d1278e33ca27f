// Compile and check of a ladder whose two sections fill the work image (60,000 words with the framing):
// target under 20 ms. Grid to instruction list and back (the list drawn into the grid, converted back into
// words) for every line of that ladder: reported per line.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Rqd32/model/GridToInstructionList.h"
#include "Rqd32/model/InstructionListToGrid.h"
#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderCheck.h"
#include "Rqd32/model/LadderCompiler.h"
#include "Rqd32/model/LadderLineStore.h"
#include "shared/LadderImageLayout.h"

namespace {

struct Operand {
    uint8_t kind;
    int32_t value;
};

// Writes lines of the kinds a real ladder holds; every output, timer and counter its own relay or register,
// so that the ladder compiles.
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

struct Ladder {
    std::unique_ptr<LadderLineStore> store = std::make_unique<LadderLineStore>();
    std::vector<uint8_t> image = std::vector<uint8_t>(ladder_image::kImageBytes, 0);
    LadderWriter writer;
};

// Both sections full: 29,996 system and 29,998 user words and the framing make 60,000.
const Ladder& FullLadder() {
    static const Ladder* ladder = [] {
        auto* l = new Ladder;
        std::vector<uint32_t> all = {ladder_image::kPartOpWord, 0};
        l->writer.Section(29996);
        const std::size_t system = l->writer.words.size();
        l->writer.Section(29998);
        all.insert(all.end(), l->writer.words.begin(),
                   l->writer.words.begin() + static_cast<std::ptrdiff_t>(system));
        all.insert(all.end(), {ladder_image::kPartOpWord, 1});
        all.insert(all.end(), l->writer.words.begin() + static_cast<std::ptrdiff_t>(system),
                   l->writer.words.end());
        all.insert(all.end(), {ladder_image::kEndOpWord, 0});
        l->image[ladder_image::kWordCountOffset] = static_cast<uint8_t>(all.size());
        l->image[ladder_image::kWordCountOffset + 1] = static_cast<uint8_t>(all.size() >> 8);
        for (std::size_t i = 0; i < all.size(); ++i)
            for (int b = 0; b < 4; ++b)
                l->image[ladder_image::kWordsOffset + 4 * i + b] = static_cast<uint8_t>(all[i] >> (8 * b));
        ClearLineStore(*l->store);
        if (LoadImageIntoStore(*l->store, l->image.data(), l->image.size()) != 0) std::abort();
        return l;
    }();
    return *ladder;
}

void BM_CompileFullLadder(benchmark::State& state) {
    const Ladder& ladder = FullLadder();
    std::vector<uint8_t> image(ladder_image::kImageBytes, 0);
    for (auto _ : state) {
        CompileFailure failure;
        if (CompileLadder(*ladder.store, image.data(), image.size(), failure) != 0) {
            state.SkipWithError(
                ("the ladder does not compile: " + std::to_string(failure.code) + " " + failure.instruction)
                    .c_str());
            break;
        }
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["words"] = static_cast<double>(ladder.store->totalWords);
}
BENCHMARK(BM_CompileFullLadder)->Unit(benchmark::kMillisecond);

void BM_CheckFullImage(benchmark::State& state) {
    const Ladder& ladder = FullLadder();
    for (auto _ : state) {
        LadderCheckState check;
        if (CheckLadderCode(ladder.image.data(), ladder.image.size(), check) != 0) {
            state.SkipWithError("the image does not pass the check");
            break;
        }
        benchmark::DoNotOptimize(check);
    }
}
BENCHMARK(BM_CheckFullImage)->Unit(benchmark::kMillisecond);

// Every line of the ladder drawn into the grid and converted back into its words.
void BM_GridToListAndBackPerLine(benchmark::State& state) {
    const Ladder& ladder = FullLadder();
    const auto& w = ladder.writer.words;
    auto record = std::make_unique<LadderLineRecord>();
    for (auto _ : state) {
        for (const auto& [first, count] : ladder.writer.lines) {
            LadderMatrix m;
            if (InstructionListToGrid(m, w.data() + first, static_cast<int32_t>(count)) != 0 ||
                GridToInstructionList(*record, m) != 0) {
                state.SkipWithError("a line does not go round");
                return;
            }
            benchmark::DoNotOptimize(record->words[0]);
        }
    }
    const double lines = static_cast<double>(ladder.writer.lines.size());
    state.counters["lines"] = lines;
    state.counters["per_line"] =
        benchmark::Counter(lines * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GridToListAndBackPerLine)->Unit(benchmark::kMillisecond);

// Grid to list alone, for every line (the grids drawn beforehand).
void BM_GridToListPerLine(benchmark::State& state) {
    const Ladder& ladder = FullLadder();
    const auto& w = ladder.writer.words;
    std::vector<LadderMatrix> grids(ladder.writer.lines.size());
    for (std::size_t i = 0; i < grids.size(); ++i)
        InstructionListToGrid(grids[i], w.data() + ladder.writer.lines[i].first,
                              static_cast<int32_t>(ladder.writer.lines[i].second));
    auto record = std::make_unique<LadderLineRecord>();
    for (auto _ : state)
        for (const LadderMatrix& m : grids) benchmark::DoNotOptimize(GridToInstructionList(*record, m));
    const double lines = static_cast<double>(grids.size());
    state.counters["per_line"] =
        benchmark::Counter(lines * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GridToListPerLine)->Unit(benchmark::kMillisecond);

} // namespace
