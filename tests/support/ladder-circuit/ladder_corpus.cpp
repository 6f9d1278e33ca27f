// ladder-corpus: writes the seed corpora of the ladder fuzz targets from the test corpus of lines.
//
//   ladder-corpus ROOT    writes ROOT/fuzz/ladder-grid/corpus, ROOT/fuzz/ladder-mnemonic/corpus and
//                         ROOT/fuzz/ladder-check/corpus (the folders must exist)
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "Rqd32/model/InstructionListToGrid.h"
#include "Rqd32/model/MnemonicText.h"
#include "tests/support/ladder-circuit/LadderCorpus.h"

namespace {

// True only when every byte was written and the file closed without error. The close is checked
// because buffered data may fail only then, and it comes first in the return so that the file is
// closed after a short write too. Empty input makes an empty file and counts as success.
bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Appends the low byte first: 0x01020304 becomes 04 03 02 01.
void PutWord(std::vector<uint8_t>& b, uint32_t w) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(w >> (8 * i)));
}

// Decodes one instruction at a time and moves on by its length in words. The first one that does
// not decode ends the text, and the lines before it are kept.
std::string Mnemonics(const std::vector<uint32_t>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size();) {
        DecodedInstruction d;
        if (DecodeInstruction(std::span<const uint32_t>(words).subspan(i), d) != 0) break;
        text += FormatMnemonicLine(d) + "\n";
        i += static_cast<std::size_t>(d.length);
    }
    return text;
}

// The image up to its END pair only: a short seed.
std::vector<uint8_t> ShortImage(const std::vector<std::vector<uint32_t>>& system,
                                const std::vector<std::vector<uint32_t>>& user) {
    std::vector<uint8_t> image = ImageOfLines(system, user);
    // Offsets 38 and 212 must match kWordCountOffset and kWordsOffset, which ImageOfLines writes
    // to. An image without lines holds two words, so it shrinks to 212 + 4 * 2 = 220 bytes.
    const std::size_t count = image[38] | image[39] << 8;
    image.resize(212 + 4 * count);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: ladder-corpus ROOT\n", stderr);
        return 2;
    }
    const std::string root = argv[1];
    // One builder with a fixed seed serves all lines, so its counters keep running from the
    // hand-made lines into the random ones, and their outputs can share an image.
    CorpusBuilder builder(11);
    std::vector<CorpusLine> lines = builder.HandMadeLines();
    for (CorpusLine& l : builder.RandomLines(60)) {
        LadderMatrix m;
        // Keeps only random lines that convert to a grid; hand-made lines are taken without this
        // test. The size is read before the move empties the line.
        if (InstructionListToGrid(m, l.words.data(), static_cast<int32_t>(l.words.size())) == 0)
            lines.push_back(std::move(l));
    }
    int written = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& w = lines[i].words;
        // The line, then a few edits: a part placed, a link drawn, a column inserted, a row deleted.
        std::vector<uint8_t> grid = {static_cast<uint8_t>(w.size()), static_cast<uint8_t>(w.size() >> 8)};
        for (uint32_t x : w) PutWord(grid, x);
        const uint8_t k = static_cast<uint8_t>(i);
        const uint8_t edits[] = {0,
                                 static_cast<uint8_t>(k % 9),
                                 static_cast<uint8_t>(1 + k % 6),
                                 k,
                                 0,
                                 7,
                                 static_cast<uint8_t>(k % 9),
                                 static_cast<uint8_t>(1 + k % 6),
                                 0,
                                 static_cast<uint8_t>(k % 9),
                                 5,
                                 static_cast<uint8_t>(k % 3),
                                 0,
                                 0,
                                 0,
                                 2,
                                 0,
                                 static_cast<uint8_t>(1 + k % 7),
                                 0,
                                 0};
        // Only lines with an odd index get the edits; an even one ends after its words.
        grid.insert(grid.end(), edits, edits + (i % 2 ? sizeof edits : 0));
        char name[64];
        std::snprintf(name, sizeof name, "/fuzz/ladder-grid/corpus/line%03zu.bin", i);
        written += Write(root + name, grid);

        const std::string text = Mnemonics(w);
        std::snprintf(name, sizeof name, "/fuzz/ladder-mnemonic/corpus/line%03zu.txt", i);
        written += Write(root + name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // Typed by hand to reach the parser's edges: lower case, tabs, missing or extra blanks,
    // missing operands, and 4294967295 next to 4294967296, the largest 32-bit value and the one
    // after it.
    const char* texts[] = {"STR  #00010\nOUT     #00020\n",
                           "ADD M001 , 100 ,M002\n",
                           "str #00010\n",
                           "PART 2\nPART 3\nPART    1\n",
                           "OUT #10\nOUT #0001A\nSTR#00010\n",
                           "END\nOUT\n",
                           "MOV 4294967295,M001\nMOV 4294967296,M001\nOUT #000000000010\n",
                           "\tSTR-NOT\t#00010 \nBMOV M010,999,M500\nWAND W#70010,W#70030,W#70050\n"};
    for (std::size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/fuzz/ladder-mnemonic/corpus/text%02zu.txt", i);
        const std::string t = texts[i];
        written += Write(root + name, std::vector<uint8_t>(t.begin(), t.end()));
    }

    // Images: the corpus in both sections, each section alone, and lines that break a rule of the check.
    std::vector<std::vector<uint32_t>> all;
    for (const CorpusLine& l : lines) all.push_back(l.words);
    // With an odd number of lines the second half gets the extra one: 5 lines split into 2 and 3.
    const std::vector<std::vector<uint32_t>> half(all.begin(),
                                                  all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2));
    const std::vector<std::vector<uint32_t>> rest(all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2),
                                                  all.end());
    // The position in this list is the file number, so new images belong at the end. Among the
    // last four, one has an OUT with no contact before it, one puts a timer second in a series,
    // and one writes the word at 20 and then relay 30, which lies in that word's second byte.
    const std::vector<std::vector<uint8_t>> images = {
        ShortImage(half, rest),
        ShortImage({}, all),
        ShortImage(all, {}),
        ShortImage({}, {}),
        ShortImage({}, {EncodeLadder(kOpOut, {{kKindRelay, 10010}})}),
        ShortImage({}, {EncodeLadder(kOpStr, {{kKindRelay, 10}}), EncodeLadder(kOpStr, {{kKindRelay, 11}}),
                        EncodeLadder(kOpTmr, {{kKindRegister, 1}, {kKindConstant, 5}}),
                        EncodeLadder(kOpAndStr), EncodeLadder(kOpOut, {{kKindRelay, 20}})}),
        ShortImage({}, {EncodeLadder(kOpStr, {{kKindRelay, 10}}),
                        EncodeLadder(kOpMov, {{kKindConstant, 5}, {kKindWordRelay, 20}}),
                        EncodeLadder(kOpStr, {{kKindRelay, 10}}), EncodeLadder(kOpOut, {{kKindRelay, 30}})}),
        ShortImage({},
                   {EncodeLadder(kOpStr, {{kKindRelay, 10}}),
                    EncodeLadder(kOpBmov, {{kKindRegister, 10}, {kKindConstant, 999}, {kKindRelay, 30010}})}),
    };
    for (std::size_t i = 0; i < images.size(); ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/fuzz/ladder-check/corpus/image%02zu.bin", i);
        written += Write(root + name, images[i]);
    }
    // Counts successful writes only. A missing folder shows up as a lower number here, while the
    // exit status remains 0.
    std::printf("%d files written\n", written);
    return 0;
}
