// Feeds any bytes, read as little-endian 32-bit instruction words, to the drawing of a line into the grid and
// to the drawability test. A drawn grid must keep the link rules and, when it holds the whole line, be the
// circuit the list computes; it is then edited in the grid with an edit script taken from the same bytes,
// and every edit must keep the link rules too.
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <tuple>
#include <vector>

#include "Rqd32/model/InstructionListToGrid.h"
#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderGrid.h"
#include "tests/support/ladder-circuit/LadderCircuit.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

// A timer or counter run twice with the same operands: the evaluator of lists records each run, the grid
// draws a path it has twice once, so such lines are left out of the circuit comparison.
bool RepeatsATimer(const std::vector<uint32_t>& words) {
    std::set<std::tuple<int, int, int, int, int>> seen;
    for (std::size_t i = 0; i < words.size();) {
        DecodedInstruction d;
        if (DecodeInstruction(std::span<const uint32_t>(words).subspan(i), d) != 0) return false;
        const uint8_t op = d.desc->op;
        if ((op == kOpTmr || op == kOpCnt) &&
            !seen.insert({op, d.kind[0], d.value[0], d.kind[1], d.value[1]}).second)
            return true;
        i += static_cast<std::size_t>(d.length);
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::size_t count = size / 4 > 2048 ? 2048 : size / 4;
    std::vector<uint32_t> words(count);
    for (std::size_t i = 0; i < count; ++i)
        words[i] = static_cast<uint32_t>(data[4 * i]) | static_cast<uint32_t>(data[4 * i + 1]) << 8 |
                   static_cast<uint32_t>(data[4 * i + 2]) << 16 |
                   static_cast<uint32_t>(data[4 * i + 3]) << 24;
    LadderMatrix m;
    ListToGridInfo info;
    const int16_t r = InstructionListToGrid(m, words.data(), static_cast<int32_t>(count), &info);
    const int16_t drawable = CheckDrawable(static_cast<int32_t>(count), words.data());
    Require(r == 0 || r == -1 || r == 108 || r == 141);
    Require(drawable == 0 || drawable == -1);
    if (r != 0 || size == 0) return 0;
    Require(MatrixLinksConsistent(m));
    if (info.undrawnInstructions == 0 && !RepeatsATimer(words))
        Require(ListIsCircuit(words.data(), static_cast<int32_t>(count), m, nullptr, 1));

    LadderGrid g;
    g.Load(m);
    for (std::size_t k = 0; k + 1 < size && k < 48; ++k) {
        const int b = data[k], col = (b >> 3) % 11, row = data[k + 1] % 9;
        switch (b % 8) {
        case 0:
            g.PlacePart(col, row, static_cast<uint32_t>(data[k + 1] % 0x56) << 24);
            break;
        case 1:
            g.DeletePart(col, row);
            break;
        case 2:
            g.DeleteRow(row);
            break;
        case 3:
            g.DeleteColumn(col);
            break;
        case 4:
            g.InsertRow(row);
            break;
        case 5:
            g.InsertColumn(col);
            break;
        case 6:
            g.RemoveLink(col, row, data[k + 1] & 1);
            break;
        default:
            g.PlacePart(col, row, uint32_t{kOpTmr} << 24);
            break;
        }
        Require(MatrixLinksConsistent(g.Matrix()));
    }
    return 0;
}
