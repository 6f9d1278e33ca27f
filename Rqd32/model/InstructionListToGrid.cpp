#include "Rqd32/model/InstructionListToGrid.h"

#include <algorithm>
#include <memory>
#include <new>
#include <span>

#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderErrors.h"

namespace {

// A partial drawing: its cells, the columns and rows it uses, and whether it holds a TMR or CNT.
struct Block {
    LadderMatrix m;
    int width;
    int height;
    bool hasTimer;
};

void StartBlock(Block& b) {
    ClearMatrix(b.m);
    b.width = 0;
    b.height = 0;
    b.hasTimer = false;
}

LadderCell PartCell(uint8_t code, const DecodedInstruction& d, int operands) {
    LadderCell c = MakeEmptyCell();
    c.op = OpWordOf(code);
    for (int i = 0; i < operands && i < d.operandCount; ++i) {
        c.kind[i] = d.kind[i];
        c.value[i] = d.value[i];
    }
    return c;
}

// A one-contact block: the contact at (0, 0), fed by the rail, its output to the next column.
void ContactBlock(Block& b, uint8_t code, const DecodedInstruction& d) {
    StartBlock(b);
    LadderCell& c = b.m.At(0, 0);
    c = PartCell(code, d, 1);
    c.left = LadderLink::To(0, 0, 1);
    c.right = LadderLink::To(1, 0, 0);
    b.width = 1;
    b.height = 1;
}

// Moves every cell of a block; its links follow. The caller has checked that the block stays in the grid.
void MoveBlock(Block& b, int dc, int dr) {
    if (dc == 0 && dr == 0) return;
    LadderMatrix moved;
    ClearMatrix(moved);
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            LadderCell cell = b.m.At(c, r);
            if (cell.IsEmpty()) continue;
            for (int which = 0; which < 2; ++which) {
                LadderLink& l = cell.Link(which);
                if (l.IsPresent()) l = LadderLink::To(l.Column() + dc, l.Row() + dr, l.Side());
            }
            if (IsGridCell(c + dc, r + dr)) moved.At(c + dc, r + dr) = cell;
        }
    }
    b.m = moved;
}

void MergeInto(Block& dst, const Block& src) {
    for (int i = 0; i < kGridCells; ++i)
        if (!src.m.cells[i].IsEmpty()) dst.m.cells[i] = src.m.cells[i];
}

int UsedHeight(const Block& b) {
    for (int r = kGridRows - 1; r >= 0; --r)
        for (int c = 0; c < kGridColumns; ++c)
            if (!b.m.At(c, r).IsEmpty()) return r + 1;
    return 0;
}

// Widens a block to `w` columns with connections in its top row.
void Widen(Block& b, int w) {
    for (int c = b.width; c < w; ++c) {
        LadderCell& h = b.m.At(c, 0);
        h = MakeEmptyCell();
        h.op = OpWordOf(kCellHline);
        h.left = LadderLink::To(c - 1, 0, 1);
        h.right = LadderLink::To(c + 1, 0, 0);
    }
    b.width = std::max(b.width, w);
}

// Two cells that stand for the same part of a circuit: the same part, operands and links. A left link that
// names its own cell is the rail whatever its flag (a parallel contact's block marks its branch that way).
bool SameCell(const LadderCell& x, const LadderCell& y, int col, int row) {
    if (x.op != y.op) return false;
    for (int i = 0; i < 3; ++i)
        if (x.kind[i] != y.kind[i] || x.value[i] != y.value[i]) return false;
    const bool xRail = x.left.Names(col, row), yRail = y.left.Names(col, row);
    if (xRail != yRail) return false;
    if (!xRail && (x.left.column != y.left.column || x.left.row != y.left.row)) return false;
    return x.right.column == y.right.column && x.right.row == y.right.row;
}

// True when the columns before `k` meet the rest of the block only through the top row's series link from
// (k - 1, 0) to (k, 0). Only then is their network a single path in front of that point, which the rest
// of either block can follow.
bool SplitsAtTopRow(const Block& b, int k) {
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            const LadderCell& cell = b.m.At(c, r);
            if (cell.IsEmpty()) continue;
            for (int which = 0; which < 2; ++which) {
                const LadderLink& l = cell.Link(which);
                if (!l.IsPresent() || (c < k) == (l.Column() < k)) continue;
                const bool series = which == kLinkRight
                                        ? c == k - 1 && r == 0 && l.Names(k, 0) && l.Side() == 0
                                        : c == k && r == 0 && l.Names(k - 1, 0) && l.Side() == 1;
                if (!series) return false;
            }
        }
    }
    return true;
}

// The columns from the left that two blocks share: in every row the same cells, linked alike. None when
// either block's rows cross from those columns into the rest anywhere but along the top row: what is left
// of the second block could then not be joined in below the first as the same circuit.
int CommonLeftPart(const Block& a, const Block& b, int w) {
    int k = 0;
    for (int c = 0; c < w; ++c) {
        bool same = true;
        for (int r = 0; r < kGridRows && same; ++r) same = SameCell(a.m.At(c, r), b.m.At(c, r), c, r);
        if (!same) break;
        k = c + 1;
    }
    if (k == 0 || !SplitsAtTopRow(a, k) || !SplitsAtTopRow(b, k)) return 0;
    return k;
}

// True when the block holds nothing but connections from column `k` on.
bool OnlyConnectionsFrom(const Block& b, int k) {
    for (int r = 0; r < kGridRows; ++r)
        for (int c = k; c < kGridColumns; ++c) {
            const LadderCell& cell = b.m.At(c, r);
            if (!cell.IsEmpty() && OpCodeOf(cell.op) != kCellHline && OpCodeOf(cell.op) != kCellHlineDrawn)
                return false;
        }
    return true;
}

// True when the block holds a TMR or CNT from column `k` on.
bool HoldsTimerFrom(const Block& b, int k) {
    for (int r = 0; r < kGridRows; ++r)
        for (int c = k; c < kGridColumns; ++c) {
            const LadderCell& cell = b.m.At(c, r);
            if (!cell.IsEmpty() && (OpCodeOf(cell.op) == kOpTmr || OpCodeOf(cell.op) == kOpCnt)) return true;
        }
    return false;
}

// A shared start after which one block holds only connections while the other is a plain network would
// draw that network shorted by a parallel path of connections only, which the grid cannot store.
bool LeavesShortedPath(const Block& a, const Block& b, int k) {
    return (OnlyConnectionsFrom(b, k) && !HoldsTimerFrom(a, k)) ||
           (OnlyConnectionsFrom(a, k) && !HoldsTimerFrom(b, k));
}

void DropColumnsBefore(Block& b, int k) {
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < k; ++c) b.m.At(c, r) = MakeEmptyCell();
    b.height = UsedHeight(b);
}

// The nearest row above `row` in a column whose cell is occupied and not one of the excluded codes.
int NearestAbove(const LadderMatrix& m, int col, int row, uint8_t exclude1, uint8_t exclude2) {
    for (int r = row - 1; r >= 0; --r) {
        const LadderCell& c = m.At(col, r);
        if (c.IsEmpty()) continue;
        const uint8_t code = OpCodeOf(c.op);
        if (code == exclude1 || code == exclude2) continue;
        return r;
    }
    return -1;
}

constexpr uint8_t kNoCode = 0xFF;

int16_t JoinSeries(Block& a, Block& b) {
    if (b.hasTimer) return kErrTimerInSeries;
    if (a.width + b.width > kGridColumns - 1) return kErrListTooWide;
    MoveBlock(b, a.width, 0);
    b.m.At(a.width, 0).left = LadderLink::To(a.width - 1, 0, 1);
    MergeInto(a, b);
    a.width += b.width;
    a.height = std::max(a.height, b.height);
    return 0;
}

int16_t JoinParallel(Block& a, Block& b) {
    const int w = std::max(a.width, b.width);
    Widen(a, w);
    Widen(b, w);
    int k = CommonLeftPart(a, b, w);
    if (k > 0 && k < w && LeavesShortedPath(a, b, k)) k = 0; // both paths drawn whole
    if (k > 0) {
        DropColumnsBefore(b, k);
        if (b.height == 0) return 0; // the same path twice: drawn once
    }
    if (a.height + b.height > kGridRows) return kErrListTooWide;
    const int top = a.height;
    MoveBlock(b, 0, top);
    int x = 0;
    while (x < w && b.m.At(x, top).IsEmpty()) ++x;
    if (x == w) return -1;
    const int branchRow = NearestAbove(a.m, x, top, kCellTmrLower, kNoCode);
    const int joinRow = NearestAbove(a.m, w - 1, top, kCellTmrLower, kCellCntReset);
    if (branchRow < 0 || joinRow < 0 || b.m.At(w - 1, top).IsEmpty()) return -1;
    b.m.At(x, top).left = LadderLink::To(x, branchRow, 0);
    b.m.At(w - 1, top).right = LadderLink::To(w - 1, joinRow, 1);
    MergeInto(a, b);
    a.height = top + b.height;
    a.hasTimer = a.hasTimer || b.hasTimer;
    return 0;
}

// `a` is the counting input, `b` the reset input.
int16_t JoinCounter(Block& a, Block& b, const DecodedInstruction& d) {
    const int w = std::max(a.width, b.width);
    Widen(a, w);
    Widen(b, w);
    const int k = CommonLeftPart(a, b, w);
    if (k > 0) DropColumnsBefore(b, k);
    if (a.height + b.height > kGridRows) return kErrListTooWide;
    // The counter must leave the last column to the output.
    if (w > kGridColumns - 2) return kErrListTooWide;
    const int top = a.height;
    if (b.height > 0) {
        MoveBlock(b, 0, top);
        int x = k;
        while (x < w && b.m.At(x, top).IsEmpty()) ++x;
        if (x == w || b.m.At(w - 1, top).IsEmpty()) return -1;
        // A timer's lower cell has no input to share.
        const int above = NearestAbove(a.m, x, top, kCellTmrLower, kNoCode);
        if (above < 0) return -1;
        b.m.At(x, top).left = LadderLink::To(x, above, 0);
        b.m.At(w - 1, top).right = LadderLink::To(w, 1, 0);
    }
    LadderCell& head = a.m.At(w, 0);
    head = PartCell(kOpCnt, d, 2);
    head.left = LadderLink::To(w - 1, 0, 1);
    head.right = LadderLink::To(w + 1, 0, 0);
    LadderCell& lower = a.m.At(w, 1);
    lower = PartCell(kCellCntReset, d, 2);
    // With both inputs the same path, the reset input takes the counting input's.
    lower.left = b.height > 0 ? LadderLink::To(w - 1, top, 1) : LadderLink::To(w, 0, 0);
    a.m.At(w - 1, 0).right = LadderLink::To(w, 0, 0);
    MergeInto(a, b);
    a.width = w + 1;
    a.height = std::max(2, top + b.height);
    a.hasTimer = true;
    return 0;
}

bool IsOperatorBox(uint8_t op) { return (op >= kOpAdd && op <= kOpPlf) || op == kOpBmov || op == kOpCmp; }

struct Drawing {
    Block blocks[kListToGridBlocks];
    Block scratch;
    int depth = 0; // blocks on the stack
    bool groupOpen = false;
};

int16_t DrawInstruction(Drawing& g, const DecodedInstruction& d, bool& finished) {
    const uint8_t op = d.desc->op;
    if (g.groupOpen && op != kOpGout) return -1;
    Block* top = g.depth > 0 ? &g.blocks[g.depth - 1] : nullptr;
    switch (op) {
    case kOpStr:
    case kOpStrNot:
        if (g.depth >= kListToGridBlocks) return -1;
        ContactBlock(g.blocks[g.depth++], op == kOpStr ? kOpAnd : kOpAndNot, d);
        return 0;
    case kOpAnd:
    case kOpAndNot:
        if (!top) return -1;
        ContactBlock(g.scratch, op == kOpAnd ? kOpAnd : kOpAndNot, d);
        return JoinSeries(*top, g.scratch);
    case kOpOr:
    case kOpOrNot:
        if (!top) return -1;
        ContactBlock(g.scratch, op == kOpOr ? kOpAnd : kOpAndNot, d);
        g.scratch.m.At(0, 0).left = LadderLink::To(0, 0, 0);
        return JoinParallel(*top, g.scratch);
    case kOpAndStr:
    case kOpOrStr:
    case kOpCnt: {
        if (g.depth < 2) return -1;
        Block& a = g.blocks[g.depth - 2];
        Block& b = g.blocks[g.depth - 1];
        const int16_t r = op == kOpAndStr  ? JoinSeries(a, b)
                          : op == kOpOrStr ? JoinParallel(a, b)
                                           : JoinCounter(a, b, d);
        if (r == 0) --g.depth;
        return r;
    }
    case kOpTmr: {
        if (!top) return -1;
        const int w = top->width;
        if (w > kGridColumns - 2)
            return kErrListTooWide; // the timer must leave the last column to the output
        LadderCell& head = top->m.At(w, 0);
        head = PartCell(kOpTmr, d, 2);
        head.left = LadderLink::To(w - 1, 0, 1);
        head.right = LadderLink::To(w + 1, 0, 0);
        top->m.At(w, 1) = PartCell(kCellTmrLower, d, 2);
        top->width = w + 1;
        top->height = std::max(top->height, 2);
        top->hasTimer = true;
        return 0;
    }
    case kOpGstr: {
        if (g.depth != 0) return -1;
        Block& b = g.blocks[g.depth++];
        StartBlock(b);
        LadderCell& c = b.m.At(0, 0);
        c = PartCell(kOpGstr, d, 1);
        c.left = LadderLink::To(0, 0, 0);
        b.width = 1;
        b.height = 1;
        g.groupOpen = true;
        return 0;
    }
    case kOpGout: {
        if (!g.groupOpen || g.depth != 1) return -1;
        g.blocks[0].m.At(0, 1) = PartCell(kOpGout, d, 1);
        g.blocks[0].height = 2;
        g.groupOpen = false;
        finished = true;
        return 0;
    }
    case kOpOut: {
        if (g.depth != 1) return -1;
        Block& b = g.blocks[0];
        for (int c = 0; c < kGridColumns - 1; ++c) {
            LadderCell& cell = b.m.At(c, 0);
            if (!cell.IsEmpty()) continue;
            cell = MakeEmptyCell();
            cell.op = OpWordOf(kCellHlineDrawn);
            cell.left = c > 0 ? LadderLink::To(c - 1, 0, 1) : LadderLink::To(0, 0, 0);
            cell.right = LadderLink::To(c + 1, 0, 0);
        }
        LadderCell& out = b.m.At(kGridColumns - 1, 0);
        out = PartCell(kOpOut, d, 1);
        out.left = LadderLink::To(kGridColumns - 2, 0, 1);
        out.right = LadderLink::To(kGridColumns - 1, 0, 0);
        b.width = kGridColumns;
        finished = true;
        return 0;
    }
    default:
        break;
    }
    if (IsOperatorBox(op)) {
        if (g.depth != 1) return -1;
        Block& b = g.blocks[0];
        const int w = b.width;
        if (w > kGridColumns - 1) return kErrListTooWide; // never left out silently
        LadderCell& head = b.m.At(w, 0);
        head = PartCell(op, d, (op == kOpPls || op == kOpPlf) ? 1 : 3);
        head.left = LadderLink::To(w - 1, 0, 1);
        b.m.At(w, 1) = PartCell(kCellBoxLower, d, 0);
        b.width = w + 1;
        b.height = std::max(b.height, 2);
        finished = true;
        return 0;
    }
    return 1; // nothing drawn: MLTMR, PART, END
}

void CountRemaining(const uint32_t* words, int32_t i, int32_t count, ListToGridInfo* info) {
    if (!info) return;
    while (i < count) {
        const int length = InstructionLength(words[i]);
        i += length < 0 ? 1 : length;
        ++info->undrawnInstructions;
    }
}

} // namespace

int16_t InstructionListToGrid(LadderMatrix& matrix, const uint32_t* words, int32_t count,
                              ListToGridInfo* info) {
    ClearMatrix(matrix);
    if (info) *info = ListToGridInfo{};
    std::unique_ptr<Drawing> g(new (std::nothrow) Drawing);
    if (!g) return -1;
    if (!words) count = 0;
    int16_t result = -1;
    bool finished = false;
    int32_t i = 0;
    while (i < count && !finished) {
        const InstructionDesc* desc = FindInstructionDesc(words[i]);
        if (!desc) {
            if (info) ++info->undrawnInstructions;
            ++i; // an unknown op code skips one word
            continue;
        }
        DecodedInstruction d;
        if (DecodeInstruction(std::span<const uint32_t>(words + i, static_cast<std::size_t>(count - i)), d) !=
            0)
            break; // the words end inside the instruction
        const int16_t r = DrawInstruction(*g, d, finished);
        if (r == 1 && info) ++info->undrawnInstructions;
        if (r < 0 || (r > 1)) {
            result = r;
            break;
        }
        i += d.length;
    }
    if (finished) {
        result = 0;
        CountRemaining(words, i, count, info);
        LadderCell& rail = g->blocks[0].m.At(0, 0);
        if (rail.left.Names(0, 0)) rail.left = LadderLink::To(0, 0, 0);
    }
    if (g->depth > 0) matrix = g->blocks[0].m;
    return result;
}

int16_t InstructionListToGrid(LadderMatrix& matrix, const LadderLineRecord& line, ListToGridInfo* info) {
    const int32_t count = std::min<int32_t>(line.count, kLineRecordWords);
    return InstructionListToGrid(matrix, line.words, count, info);
}

int16_t CheckDrawable(int32_t count, const uint32_t* words) {
    if (!words || count <= 0) return -1;
    int depth = 0;
    bool marks[32] = {};
    bool afterGroup = false;
    bool finished = false;
    for (int32_t i = 0; i < count;) {
        DecodedInstruction d;
        if (DecodeInstruction(std::span<const uint32_t>(words + i, static_cast<std::size_t>(count - i)), d) !=
            0)
            return -1;
        // One line only: nothing may follow its output.
        if (finished) return -1;
        const uint8_t op = d.desc->op;
        if (afterGroup && op != kOpGout) return -1;
        if (depth == 0 && op != kOpStr && op != kOpStrNot && op != kOpPart && op != kOpGstr && op != kOpEnd)
            return -1;
        switch (op) {
        case kOpStr:
        case kOpStrNot:
            if (depth > 16) return -1;
            ++depth;
            marks[depth] = false;
            break;
        case kOpAndStr:
            if (depth < 2 || marks[depth]) return -1; // a block holding a timer or counter joined in series
            --depth;
            break;
        case kOpOrStr:
        case kOpCnt:
            if (depth < 2) return -1;
            marks[depth - 1] = marks[depth - 1] || marks[depth];
            marks[depth] = false;
            --depth;
            if (op == kOpCnt) marks[depth] = true;
            break;
        case kOpTmr:
            marks[depth] = true;
            break;
        case kOpPart:
        case kOpEnd:
            if (depth != 0) return -1;
            break;
        case kOpGstr:
            depth = 1;
            afterGroup = true;
            break;
        case kOpGout:
            if (!afterGroup) return -1;
            afterGroup = false;
            depth = 0;
            finished = true;
            break;
        default:
            if (op == kOpOut || IsOperatorBox(op)) {
                if (depth != 1) return -1;
                depth = 0;
                finished = true;
            }
            break; // AND, AND-NOT, OR, OR-NOT, MLTMR: no rule of their own
        }
        if (depth == 0)
            for (bool& m : marks) m = false;
        i += d.length;
    }
    return finished ? 0 : -1;
}

bool IsGridEditable(const uint32_t* words, int32_t count) {
    LadderMatrix m;
    ListToGridInfo info;
    return InstructionListToGrid(m, words, count, &info) == 0 && info.undrawnInstructions == 0;
}
