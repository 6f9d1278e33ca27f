// Feeds any bytes as a ladder image (of that size) to the compile check and the section index, and compiles
// the store loaded from it: a failed compile leaves the target image byte for byte as it was, a successful
// one loads back into the same sections.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Rqd32/model/LadderCheck.h"
#include "Rqd32/model/LadderCompiler.h"
#include "Rqd32/model/LadderLineStore.h"
#include "shared/LadderImageLayout.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // An exact-size copy, so that the sanitizer sees any read past the image.
    std::unique_ptr<uint8_t[]> image(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(image.get(), data, size);
    LadderCheckState state;
    const int r = CheckLadderCode(image.get(), size, state);
    Require(r <= 0 && r >= -19);
    Require(state.depth >= 0 && state.depth <= kMaxNestedStr);

    LadderSectionIndex index;
    if (IndexImageSections(index, image.get(), size) == 0) {
        for (int s = 0; s < 2; ++s) {
            for (int32_t n = 0; n < index.sections[s].instructions && n < 4096; ++n) {
                DecodedInstruction d;
                int32_t line;
                Require(FindSectionInstruction(index, s, n, d, line) == 0);
            }
            DecodedInstruction d;
            int32_t line;
            Require(FindSectionInstruction(index, s, index.sections[s].instructions, d, line) == -1);
        }
    }

    auto store = std::make_unique<LadderLineStore>();
    ClearLineStore(*store);
    if (LoadImageIntoStore(*store, image.get(), size) != 0) return 0;
    std::vector<uint8_t> target(ladder_image::kImageBytes, 0xA5);
    const std::vector<uint8_t> before = target;
    CompileFailure failure;
    if (CompileLadder(*store, target.data(), target.size(), failure) != 0) {
        Require(target == before);
        Require(failure.code != 0);
        return 0;
    }
    auto back = std::make_unique<LadderLineStore>();
    ClearLineStore(*back);
    Require(LoadImageIntoStore(*back, target.data(), target.size()) == 0);
    for (int s = 0; s < 2; ++s) {
        const LadderSection &a = store->sections[s], &b = back->sections[s];
        Require(a.head.wordCount == b.head.wordCount && a.head.lineCount == b.head.lineCount);
        Require(std::memcmp(a.words, b.words,
                            sizeof(uint32_t) * static_cast<std::size_t>(a.head.wordCount)) == 0);
    }
    return 0;
}
