// Edits grids with the grid operations and converts each result into an instruction list. The conversion
// either refuses the grid with one of its errors, or gives a list that obeys the order rules, draws back as
// the same circuit (checked by an evaluation of power flow that shares no code with the conversion), and goes
// round: the grid it draws converts into a list that draws that grid again.
//
// The grid is the one of a ladder control's core, so that the edits include the mouse and the keyboard:
// presses, moves and releases at any point of the control (connection lines drawn between cells) and Space
// in the mode without a part (connection lines from cell to cell).
//
// Input: a u16 word count and that many little-endian words (the line drawn first; an empty grid when it
// does not draw), then edits of 5 bytes each.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Rqd32/model/CLadderControlBase.h"
#include "Rqd32/model/GridToInstructionList.h"
#include "Rqd32/model/InstructionListToGrid.h"
#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderGrid.h"
#include "tests/Rqd32/model/ScriptedLadderHost.h"
#include "tests/support/ladder-circuit/LadderCircuit.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

// Codes the editing offers, and a few it never places.
constexpr uint8_t kPlaceable[] = {kOpStr,     kOpStrNot, kOpAnd, kOpAndNot, kOpOr,  kOpOrNot, kOpOut,
                                  kCellHline, kOpTmr,    kOpCnt, kOpGstr,   kOpAdd, kOpMul,   kOpMov,
                                  kOpShl,     kOpPls,    kOpPlf, kOpBmov,   kOpCmp, kOpBin};
constexpr int32_t kRelays[] = {10, 11, 17, 20, 5127, 10010, 10011, 29567, 70010, 87207, 8, 90330};

void CheckGrid(const LadderMatrix& m) {
    LadderLineRecord list{};
    const int16_t r = GridToInstructionList(list, m);
    Require(r == 0 || r == kErrNotConnected || r == kErrGridFormat || r == kErrBlockWithoutRelay ||
            r == kErrCircuitImpossible || r == kErrListTooLong);
    if (r != 0) {
        Require(list.count == 0);
        return;
    }
    Require(list.count > 0 && list.count <= kMaxGridLineWords);
    Require(CheckDrawable(list.count, list.words) == 0);
    LadderMatrix back;
    Require(InstructionListToGrid(back, list.words, list.count) == 0);
    Require(SameCircuit(m, back, nullptr, 2));
    Require(ListIsCircuit(list.words, list.count, m, nullptr, 2));
    // The list goes round: list -> grid -> list -> grid gives the same grid.
    LadderLineRecord again{};
    Require(GridToInstructionList(again, back) == 0);
    LadderMatrix back2;
    Require(InstructionListToGrid(back2, again.words, again.count) == 0);
    Require(std::memcmp(&back, &back2, sizeof back) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t n = std::min<std::size_t>(data[0] | data[1] << 8, (size - 2) / 4);
    std::vector<uint32_t> words(std::min<std::size_t>(n, 512));
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint32_t>(data[2 + 4 * i]) | static_cast<uint32_t>(data[3 + 4 * i]) << 8 |
                   static_cast<uint32_t>(data[4 + 4 * i]) << 16 |
                   static_cast<uint32_t>(data[5 + 4 * i]) << 24;
    LadderMatrix drawn;
    ScriptedLadderHost host;
    CLadderControlBase core;
    core.SetHost(&host);
    core.InitView();
    LadderGrid& g = core.Grid();
    if (InstructionListToGrid(drawn, words.data(), static_cast<int32_t>(words.size())) == 0) g.Load(drawn);
    CheckGrid(g.Matrix());
    std::size_t at = 2 + 4 * n;
    for (int edits = 0; at + 5 <= size && edits < 48; at += 5, ++edits) {
        const uint8_t* e = data + at;
        const int col = e[1] % 11, row = e[2] % 9; // one past the grid now and then: refused
        // A point anywhere on the 428 x 300 control, its frame and margins included.
        const LadderPoint point = {(e[3] | (e[4] & 1) << 8) % 440, e[4] >> 1 << 1 | (e[1] & 1)};
        switch (e[0] % 16) {
        case 0:
            g.PlacePart(col, row, OpWordOf(kPlaceable[e[3] % sizeof kPlaceable]));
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
            g.RemoveLink(col, row, e[3] & 1);
            break;
        case 7:
            g.SetLink(col, row, e[3] & 1, e[4] % 10, (e[4] / 10) % 8, (e[3] >> 1) & 1);
            break;
        case 8:
            g.SetOperand(col, row, 0, kKindRelay, kRelays[e[3] % (sizeof kRelays / sizeof kRelays[0])]);
            break;
        case 9:
            g.SetOperand(col, row, e[3] % 3, e[4] % 5 == 4 ? kKindNone : e[4] % 4, e[3] * 7 + e[4]);
            break;
        case 10:
            g.SetPart(col, row, OpWordOf(e[3]));
            break;
        case 11:
            g.ClearLink(col, row, e[3] & 1);
            break;
        case 12:
            core.OnLButtonDown(0, point);
            break;
        case 13:
            core.OnMouseMove(1, point);
            break;
        case 14:
            core.OnLButtonUp(0, point);
            break;
        default:
            if (!core.IsResetMode()) core.SetEditMode(kModeReset);
            core.MoveCursor(col % kGridColumns, row % kGridRows, false);
            core.ExecuteAtCursor();
            break;
        }
        CheckGrid(g.Matrix());
    }
    return 0;
}
