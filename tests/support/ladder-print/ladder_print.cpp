// ladder-print: loads a ladder image file and prints both sections line by line, and lines as grids.
//
//   ladder-print IMAGE                      every line of both sections as instructions
//   ladder-print IMAGE --grids              the same, each line followed by its grid
//   ladder-print IMAGE --grid SECTION LINE  one line as a grid
//   ladder-print IMAGE --mnemonic           every line as mnemonic text
//   ladder-print --build TEXT IMAGE         builds an image from mnemonic lines ("PART 1" and "PART 2" open
//                                           the sections; END is added when missing), then prints it
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Rqd32/model/InstructionListToGrid.h"
#include "Rqd32/model/LadderLineStore.h"
#include "Rqd32/model/MnemonicText.h"
#include "shared/LadderImageLayout.h"
#include "tests/support/ladder-print/LadderText.h"

namespace {

int Usage() {
    std::fputs("usage: ladder-print IMAGE [--grids | --grid SECTION LINE | --mnemonic]\n"
               "       ladder-print --build TEXT IMAGE\n",
               stderr);
    return 2;
}

bool g_mnemonic = false;

// The instructions of a line as mnemonic text, one per text line, each led by its word index.
std::string MnemonicLines(const uint32_t* words, int32_t count) {
    std::string out;
    for (int32_t i = 0; i < count;) {
        DecodedInstruction d;
        char index[16];
        std::snprintf(index, sizeof index, "%5d  ", i);
        if (DecodeInstruction(std::span<const uint32_t>(words + i, static_cast<std::size_t>(count - i)), d) !=
            0) {
            int length = 1;
            out += index + InstructionText(words + i, count - i, length) + "\n";
            i += length;
            continue;
        }
        out += index + FormatMnemonicLine(d) + "\n";
        i += d.length;
    }
    return out;
}

std::string Lines(const uint32_t* words, int32_t count) {
    return g_mnemonic ? MnemonicLines(words, count) : LineText(words, count);
}

// Builds an image from mnemonic lines; blank lines and lines starting with ";" are skipped.
int BuildImage(const char* textPath, const char* imagePath) {
    std::ifstream in(textPath);
    if (!in) {
        std::fprintf(stderr, "ladder-print: cannot open %s\n", textPath);
        return 1;
    }
    std::vector<uint32_t> words(ladder_image::kMaxWordsInImage);
    int32_t count = 0;
    std::string line;
    bool ended = false;
    for (int number = 1; std::getline(in, line); ++number) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == ';') continue;
        const int32_t before = count;
        if (ParseMnemonicLine(std::span<uint32_t>(words).first(words.size() - 2), count,
                              line.substr(start)) != 0) {
            std::fprintf(stderr, "ladder-print: %s:%d: not an instruction: %s\n", textPath, number,
                         line.c_str());
            return 1;
        }
        ended = OpCodeOf(words[static_cast<std::size_t>(before)]) == kOpEnd;
    }
    if (!ended) {
        words[static_cast<std::size_t>(count)] = ladder_image::kEndOpWord;
        words[static_cast<std::size_t>(count) + 1] = 0;
        count += 2;
    }
    std::vector<uint8_t> image(ladder_image::kWordsOffset + 4 * static_cast<std::size_t>(count), 0);
    image[ladder_image::kWordCountOffset] = static_cast<uint8_t>(count);
    image[ladder_image::kWordCountOffset + 1] = static_cast<uint8_t>(count >> 8);
    for (int32_t i = 0; i < count; ++i)
        for (int b = 0; b < 4; ++b)
            image[ladder_image::kWordsOffset + 4 * static_cast<std::size_t>(i) + b] =
                static_cast<uint8_t>(words[static_cast<std::size_t>(i)] >> (8 * b));
    std::ofstream out(imagePath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out) {
        std::fprintf(stderr, "ladder-print: cannot write %s\n", imagePath);
        return 1;
    }
    return 0;
}

void PrintGrid(const LadderLineRecord& record) {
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

void PrintSection(LadderLineStore& store, int section, bool grids) {
    store.currentSection = static_cast<uint16_t>(section);
    const LadderSectionHead& h = store.sections[section].head;
    std::printf("section %d (%s): %d words, %d lines\n", section, section == 0 ? "system" : "user",
                h.wordCount, h.lineCount);
    int32_t nextWord = 0;
    for (int32_t line = 0; line < h.lineCount; ++line) {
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
            std::fputs(Lines(record.words, record.count).c_str(), stdout);
            if (grids) PrintGrid(record);
        }
        nextWord = h.currentLast + 1;
    }
    if (nextWord < h.wordCount) {
        std::printf("words after the last line (%d-%d):\n", nextWord, h.wordCount - 1);
        std::fputs(Lines(store.sections[section].words + nextWord, h.wordCount - nextWord).c_str(), stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const char* imagePath = argv[1];
    if (std::strcmp(argv[1], "--build") == 0) {
        if (argc != 4) return Usage();
        if (BuildImage(argv[2], argv[3]) != 0) return 1;
        imagePath = argv[3];
        g_mnemonic = true;
        argc = 2; // print the new image
    }
    bool grids = false;
    int gridSection = -1, gridLine = -1;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--grids") == 0) {
            grids = true;
        } else if (std::strcmp(argv[i], "--mnemonic") == 0) {
            g_mnemonic = true;
        } else if (std::strcmp(argv[i], "--grid") == 0 && i + 2 < argc) {
            gridSection = std::atoi(argv[i + 1]);
            gridLine = std::atoi(argv[i + 2]);
            i += 2;
        } else {
            return Usage();
        }
    }
    std::ifstream in(imagePath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "ladder-print: cannot open %s\n", imagePath);
        return 1;
    }
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (image.size() > ladder_image::kImageBytes) image.resize(ladder_image::kImageBytes);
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
        store->currentSection = static_cast<uint16_t>(gridSection);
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
        std::fputs(Lines(record.words, record.count).c_str(), stdout);
        PrintGrid(record);
        return 0;
    }
    std::printf("image: %d words in the store\n", store->totalWords);
    PrintSection(*store, 0, grids);
    PrintSection(*store, 1, grids);
    return 0;
}
