// Compile and check of a ladder whose two sections fill the work image (60,000 words with the framing):
// target under 20 ms. Grid to instruction list and back (the list drawn into the grid, converted back into
// words) for every line of that ladder: reported per line.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/ladder-compile/CompilingLadder.h"
#include "Rqd32/model/GridToInstructionList.h"
#include "Rqd32/model/InstructionListToGrid.h"
#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderCheck.h"
#include "Rqd32/model/LadderCompiler.h"
#include "Rqd32/model/LadderLineStore.h"
#include "shared/LadderImageLayout.h"

namespace {

using compiling_ladder::LadderWriter;

struct Ladder {
    std::unique_ptr<LadderLineStore> store = std::make_unique<LadderLineStore>();
    std::vector<uint8_t> image = std::vector<uint8_t>(ladder_image::kImageBytes, 0);
    LadderWriter writer;
};

// Both sections full: 29,996 system and 29,998 user words and the framing make 60,000.
const Ladder& FullLadder() {
    static const Ladder* ladder = [] {
        auto* l = new Ladder;
        l->image = compiling_ladder::FullImage(l->writer);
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
