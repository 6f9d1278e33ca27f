// ladder-print: loads a ladder image file and prints both sections line by line, and lines as grids.
//
//   ladder-print IMAGE                      every line of both sections as instructions
//   ladder-print IMAGE --grids              the same, each line followed by its grid
//   ladder-print IMAGE --grid SECTION LINE  one line as a grid
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Rqd32/model/InstructionListToGrid.h"
#include "Rqd32/model/LadderLineStore.h"
#include "shared/LadderImageLayout.h"
#include "tests/support/ladder-print/LadderText.h"

namespace {

int Usage() {
    std::fputs("usage: ladder-print IMAGE [--grids | --grid SECTION LINE]\n", stderr);
    return 2;
}

void PrintGrid(const LadderLineRecord &record) {
    LadderMatrix m;
    ListToGridInfo info;
    const int result = InstructionListToGrid(m, record, &info);
    const int drawable = CheckDrawable(record.count, record.words);
    std::printf("  grid: result %d, drawable %d%s\n", result, drawable,
                result == 0 && info.undrawnInstructions > 0 ? ", not editable in the grid" : "");
    std::string text = GridText(m);
    while (text.size() > 1 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n')
        text.pop_back(); // rows below the drawing are empty
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::printf("  |%s\n", text.substr(start, end - start).c_str());
        start = end + 1;
    }
}

void PrintSection(LadderLineStore &store, int section, bool grids) {
    store.currentSection = static_cast<std::uint16_t>(section);
    const LadderSectionHead &h = store.sections[section].head;
    std::printf("section %d (%s): %d words, %d lines\n", section, section == 0 ? "system" : "user",
                h.wordCount, h.lineCount);
    std::int32_t nextWord = 0;
    for (std::int32_t line = 0; line < h.lineCount; ++line) {
        const int r = ProbeLine(store, line, line == 0 ? kProbeTop : kProbeNext);
        if (r != 0) {
            std::printf("line %d: not found (%d)\n", line, r);
            return;
        }
        CommitProbe(store);
        LadderLineRecord record{};
        const int read = TransferLineRecord(store, record, kTransferRead, false);
        std::printf("line %d (words %d-%d)%s\n", line, h.currentFirst, h.currentLast,
                    read != 0 ? (" read refused: " + std::to_string(read)).c_str() : "");
        if (read == 0) {
            std::fputs(LineText(record.words, record.count).c_str(), stdout);
            if (grids)
                PrintGrid(record);
        }
        nextWord = h.currentLast + 1;
    }
    if (nextWord < h.wordCount) {
        std::printf("words after the last line (%d-%d):\n", nextWord, h.wordCount - 1);
        std::fputs(LineText(store.sections[section].words + nextWord, h.wordCount - nextWord).c_str(),
                   stdout);
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2)
        return Usage();
    bool grids = false;
    int gridSection = -1, gridLine = -1;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--grids") == 0) {
            grids = true;
        } else if (std::strcmp(argv[i], "--grid") == 0 && i + 2 < argc) {
            gridSection = std::atoi(argv[i + 1]);
            gridLine = std::atoi(argv[i + 2]);
            i += 2;
        } else {
            return Usage();
        }
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "ladder-print: cannot open %s\n", argv[1]);
        return 1;
    }
    std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (image.size() > ladder_image::kImageBytes)
        image.resize(ladder_image::kImageBytes);
    auto store = std::make_unique<LadderLineStore>();
    ClearLineStore(*store);
    const int loaded = LoadImageIntoStore(*store, image.data(), image.size());
    if (loaded != 0) {
        std::printf("image refused: format error %d\n", loaded);
        return 1;
    }
    if (gridSection >= 0) {
        if (gridSection > 1) {
            std::printf("no section %d\n", gridSection);
            return 1;
        }
        store->currentSection = static_cast<std::uint16_t>(gridSection);
        const int r = ProbeLine(*store, gridLine, kProbeGoTo);
        if (r != 0) {
            std::printf("section %d has no line %d\n", gridSection, gridLine);
            return 1;
        }
        CommitProbe(*store);
        LadderLineRecord record{};
        const int read = TransferLineRecord(*store, record, kTransferRead, false);
        if (read != 0) {
            std::printf("line %d refused: %d\n", gridLine, read);
            return 1;
        }
        std::fputs(LineText(record.words, record.count).c_str(), stdout);
        PrintGrid(record);
        return 0;
    }
    std::printf("image: %d words in the store\n", store->totalWords);
    PrintSection(*store, 0, grids);
    PrintSection(*store, 1, grids);
    return 0;
}
