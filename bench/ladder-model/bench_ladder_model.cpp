// Loading a full ladder image (60,000 words in the user section) into the line store, and drawing every
// line of it into the grid. Targets: the load under 5 ms, all lines drawn under 100 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Rqd32/model/InstructionListToGrid.h"
#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderLineStore.h"
#include "bench/ladder-model/FullLadderImage.h"
#include "shared/LadderImageLayout.h"

namespace {

using full_ladder::FullImage;

// The image is built outside the timed loop, and one store takes every load, so from the second
// iteration on the time is that of loading over an already filled store.
void BM_LoadFullImage(benchmark::State& state) {
    const auto image = FullImage();
    auto store = std::make_unique<LadderLineStore>();
    for (auto _ : state) {
        if (LoadImageIntoStore(*store, image.data(), image.size()) != 0) state.SkipWithError("image refused");
        benchmark::DoNotOptimize(store->totalWords);
    }
    state.counters["words"] = store->totalWords;
    state.counters["lines"] = store->totalLines;
}
BENCHMARK(BM_LoadFullImage)->Unit(benchmark::kMillisecond);

void BM_DrawEveryLine(benchmark::State& state) {
    const auto image = FullImage();
    auto store = std::make_unique<LadderLineStore>();
    LoadImageIntoStore(*store, image.data(), image.size());
    LadderLineRecord record;
    LadderMatrix matrix;
    int64_t lines = 0;
    for (auto _ : state) {
        // Restarted on each pass, so the counters below describe one pass and not the sum of all
        // iterations.
        lines = 0;
        const int32_t count = GetTotalLineNum(*store);
        for (int32_t line = 0; line < count; ++line) {
            ProbeLine(*store, line, line == 0 ? kProbeTop : kProbeNext);
            CommitProbe(*store);
            TransferLineRecord(*store, record, kTransferRead, false);
            if (InstructionListToGrid(matrix, record) != 0) state.SkipWithError("a line did not draw");
            ++lines;
        }
        benchmark::DoNotOptimize(matrix);
    }
    state.counters["lines"] = static_cast<double>(lines);
    // The rate flag scales the lines of one pass by the iteration count and divides by the time;
    // kInvert turns that into seconds per line. A pass of 10,000 lines in 100 ms gives 10
    // microseconds.
    state.counters["per_line"] =
        benchmark::Counter(static_cast<double>(lines),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawEveryLine)->Unit(benchmark::kMillisecond);

} // namespace
