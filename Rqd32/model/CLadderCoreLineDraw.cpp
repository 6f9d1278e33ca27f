// Connection lines drawn between two cells of the grid: which connection points the two ends use, whether
// the line may be laid, and laying it as a run of grid-filled connections along the lower row with a chain
// of links up the column where it turns.
#include <algorithm>

#include "Rqd32/model/CLadderCore.h"
#include "Rqd32/model/PartsTable.h"

namespace {

// Cells of either code may be filled over by a new run, and JoinsChain walks through them as plain
// wire.
bool IsConnectionCell(const LadderCell& c) {
    const uint8_t code = OpCodeOf(c.op);
    return !c.IsEmpty() && (code == kCellHline || code == kCellHlineDrawn);
}

} // namespace

void CLadderCore::ResetLineDraw() {
    m_lineDraw.start = {};
    m_lineDraw.end = {};
}

// An empty cell or one outside the grid answers kRoleSingle, so callers can compare the result
// with kRoleBoxLower without a bounds check of their own.
uint16_t CLadderCore::RoleAt(int column, int row) const {
    if (!IsGridCell(column, row) || m_grid.IsEmpty(column, row)) return kRoleSingle;
    return GetPartCellRole(m_grid.Cell(column, row).op);
}

// Side 1 asks for the point on the right, any other value for the one on the left. Empty and
// outside cells have neither.
bool CLadderCore::HasPoint(int column, int row, int side) const {
    if (!IsGridCell(column, row) || m_grid.IsEmpty(column, row)) return false;
    return GetPartGroup(m_grid.Cell(column, row).op) & (side == 1 ? kGroupRight : kGroupLeft);
}

// The side stays -1 here because it depends on where the line ends; CheckLineEnd fills it in. A
// refused start leaves the record cleared, which makes CheckLineEnd answer 0.
int16_t CLadderCore::StartLine(int32_t x, int32_t y) {
    const LadderCellPos cell = HitTestCell(x, y);
    m_lineDraw.start = {};
    if (!cell.IsValid() || (!HasPoint(cell.column, cell.row, 0) && !HasPoint(cell.column, cell.row, 1)))
        return -1;
    m_lineDraw.start = {cell.column, cell.row, -1, true};
    return 0;
}

// Empty cells pass everywhere. Of the occupied ones, the leftmost needs a right point, the
// rightmost a left point and those between need both: for columns 2 and 5, cell 2 is asked for its
// right, 3 and 4 for both, 5 for its left. The order of the two columns does not matter.
bool CLadderCore::RowPathFree(int row, int columnA, int columnB) const {
    const int a = std::min(columnA, columnB), b = std::max(columnA, columnB);
    auto empty = [&](int c) { return m_grid.IsEmpty(c, row); };
    if (!empty(a) && !HasPoint(a, row, 1)) return false;
    for (int c = a + 1; c < b; ++c)
        if (!empty(c) && !(HasPoint(c, row, 0) && HasPoint(c, row, 1))) return false;
    return empty(b) || HasPoint(b, row, 0);
}

// Answers 1 when the line may be laid. The old end is made invalid first, so after a refusal
// CommitLine finds no valid end and lays nothing.
int CLadderCore::CheckLineEnd(int32_t x, int32_t y) {
    LineEndRecord& start = m_lineDraw.start;
    m_lineDraw.end.valid = false;
    if (!IsLineDrawingPending() || !start.valid) return 0;
    const LadderCellPos endCell = HitTestCell(x, y);
    if (!endCell.IsValid()) return 0;
    const int sc = start.column, sr = start.row, ec = endCell.column, er = endCell.row;
    const bool endLower = RoleAt(ec, er) == kRoleBoxLower;
    int ss = 0, es = 0;
    // The direction from start to end picks the sides. From (2,1) to (5,3), column before row,
    // both ends use their left point: the run lies in row 3 and the column climbs on the left of
    // column 2.
    if ((ec < sc && er < sr) || (ec > sc && er > sr)) {
        ss = es = 0;
    } else if (ec < sc && er > sr) {
        // When the end is a box's lower cell both sides stay 0, and the test of the lower end's
        // direction below then refuses the line.
        if (!endLower) {
            es = 1;
            ss = RoleAt(sc, sr) == kRoleBoxLower ? 0 : 1;
        }
    } else if (ec > sc && er < sr) {
        ss = 1;
        es = endLower ? 0 : 1;
    } else if (er == sr && ec != sc) {
        // In one row the two ends face each other: the left cell uses its right point and the
        // right cell its left point.
        es = ec < sc ? 1 : 0;
        ss = ec < sc ? 0 : 1;
    } else if (ec == sc && er != sr) {
        // Straight up or down, the direction does not tell the side, so the half of the end cell
        // that was hit decides for both ends.
        ss = es = CellObj(ec, er).HitRightHalf(x, y);
    }

    if (!IsCellInRange(sc, sr) || !IsCellInRange(ec, er)) return 0;
    if (!HasPoint(sc, sr, ss) || !HasPoint(ec, er, es)) return 0;
    if (sc == ec && sr == er) return 0;
    // From here on the ends are ordered by row instead of by drawing order, since the run always
    // lies in the lower row. In a level line the start counts as the lower end.
    const bool endIsLower = er > sr;
    const int lc = endIsLower ? ec : sc, lr = endIsLower ? er : sr, ls = endIsLower ? es : ss;
    const int uc = endIsLower ? sc : ec, ur = endIsLower ? sr : er, us = endIsLower ? ss : es;
    // A run leaving the lower end by its left point can only reach columns to the left or its own
    // column, and the mirror holds for the right point.
    if (ls == 0 && uc > lc) return 0;
    if (ls == 1 && uc < lc) return 0;
    const bool upperLower = RoleAt(uc, ur) == kRoleBoxLower;
    if (lr == ur) {
        if (ls == us) return 0;
    } else if (upperLower ? ls != 1 : ls != us) {
        // Ends in different rows must use the same side, except that a box's lower cell as the
        // upper end is reached from the right point of the lower end.
        return 0;
    }
    if (lc != uc && !RowPathFree(lr, lc, uc)) return 0;
    if (lr != ur && RoleAt(uc, lr) == kRoleBoxLower) return 0;
    // Below a box's lower cell the column must be empty down to and including the run's row.
    if (upperLower)
        for (int r = lr; r > ur; --r)
            if (!m_grid.IsEmpty(uc, r)) return 0;
    // The start's side is stored only once every test has passed, together with the end.
    start.side = ss;
    m_lineDraw.end = {ec, er, es, true};
    return 1;
}

// Works on copies of the ends, because LayColumn and LayBoxColumn change the start's side in the
// member while the rows and columns are still needed here.
void CLadderCore::CommitLine() {
    const LineEndRecord s = m_lineDraw.start, e = m_lineDraw.end;
    if (!s.valid || !e.valid || !IsGridCell(s.column, s.row) || !IsGridCell(e.column, e.row)) return;
    const bool startLower = RoleAt(s.column, s.row) == kRoleBoxLower;
    const bool endLower = RoleAt(e.column, e.row) == kRoleBoxLower;
    if (!startLower && !endLower) {
        LayRow(false, true);
        LayColumn();
        return;
    }
    // x is the end on a box's lower cell and y the other one; if both are such cells, x is the
    // start.
    const LineEndRecord& x = startLower ? s : e;
    const LineEndRecord& y = startLower ? e : s;
    const LadderLink in = m_grid.Cell(x.column, x.row).left;
    if (in.IsPresent() && IsGridCell(in.Column(), in.Row())) {
        // An older link into the box's left goes when it would compete with the new line: a link
        // within the box's row if the other end lies lower, a link to another row if that is not
        // the other end's row.
        if (in.Row() == x.row ? x.row < y.row : in.Row() != y.row)
            m_grid.RemoveLink(x.column, x.row, kLinkLeft);
    }
    // The last pair of the run is joined only when the box's lower cell lies in the run's row.
    const bool linkLast = startLower ? s.row >= e.row : e.row >= s.row;
    LayRow(true, linkLast);
    if (x.row < y.row)
        LayBoxColumn(x.column, x.row, y.row);
    else
        LayColumn();
}

// For a box at (4,1) and an end at (1,3), empty cells 1 to 3 of row 3 are filled and linked, and
// the loop stops before the pair 3-4. LayBoxColumn then joins (3,3) to (4,1).
void CLadderCore::LayRow(bool boxRow, bool linkLastPair) {
    const LineEndRecord& s = m_lineDraw.start;
    const LineEndRecord& e = m_lineDraw.end;
    const int row = std::max(s.row, e.row);
    const int a = std::min(s.column, e.column), b = std::max(s.column, e.column);
    if (a == b) return;
    const uint32_t drawn = OpWordOf(kCellHlineDrawn);
    // Only empty cells and earlier connections are filled; other parts in the run stay and are
    // merely linked.
    auto fillable = [&](int c) { return m_grid.IsEmpty(c, row) || IsConnectionCell(m_grid.Cell(c, row)); };
    // Every cell of the run holds a part before the links between them are set.
    std::vector<bool> filled(kGridColumns, false);
    for (int c = a; c < b; ++c) {
        if (!fillable(c)) continue;
        m_grid.SetPart(c, row, drawn);
        filled[c] = true;
    }
    // The last cell is filled only for ordinary lines. In a box row it is left as it is.
    if (!boxRow && fillable(b)) {
        m_grid.RelinkBelow(b, row);
        m_grid.SetPart(b, row, drawn);
    }
    for (int c = a; c < b; ++c) {
        if (!boxRow || filled[c]) m_grid.RelinkBelow(c, row);
        if (boxRow && c == b - 1 && !linkLastPair) break;
        if (m_grid.IsEmpty(c, row) || m_grid.IsEmpty(c + 1, row)) continue;
        m_grid.SetLink(c, row, kLinkRight, c + 1, row, 0);
        m_grid.SetLink(c + 1, row, kLinkLeft, c, row, 1);
    }
}

// Chains the upper end's column downwards on one side, each cell linked to the nearest joined one
// above. With ends in rows 1 and 4 and a part in row 3 that stays, row 3 is linked to row 1 and
// row 4 to row 3.
void CLadderCore::LayColumn() {
    LineEndRecord& s = m_lineDraw.start;
    const LineEndRecord& e = m_lineDraw.end;
    s.side = e.side;
    if (s.row == e.row) return;
    const int side = e.side;
    const bool startUpper = s.row < e.row;
    const int k = startUpper ? s.column : e.column;
    const int u = std::min(s.row, e.row), l = std::max(s.row, e.row);
    int targetRow = u;
    for (int r = u + 1; r < l; ++r) {
        if (m_grid.IsEmpty(k, r) || !HasPoint(k, r, side)) continue;
        // JoinsChain can delete the cell it is asked about, hence the second look before linking.
        if (!JoinsChain(k, r, side) || m_grid.IsEmpty(k, r)) continue;
        m_grid.SetLink(k, r, side, k, targetRow, side);
        targetRow = r;
    }
    if (m_grid.IsEmpty(k, l)) return;
    m_grid.RemoveLink(k, l, side);
    if (m_grid.IsEmpty(k, l) || m_grid.IsEmpty(k, targetRow)) return;
    m_grid.SetLink(k, l, side, k, targetRow, side);
}

// Decides whether a cell between the two ends takes part in the chain. A cell with no usable link
// on that side does. Otherwise its row is followed away from the chain, and if only connections
// are met before the links end, the cell is deleted as a loose piece of wire.
bool CLadderCore::JoinsChain(int column, int row, int side) {
    const LadderLink link = m_grid.Cell(column, row).Link(side);
    if (!link.IsPresent() || !IsGridCell(link.Column(), link.Row())) return true;
    // A link that leads outwards on the chain's side is cut, as the chain is about to use that
    // point.
    if ((side == 1 && link.Column() > column) || (side == 0 && link.Column() < column))
        m_grid.RemoveLink(column, row, side);
    const int step = side == 0 ? 1 : -1;
    const int walking = side == 0 ? kLinkRight : kLinkLeft;
    for (int c = column; c >= 0 && c < kGridColumns; c += step) {
        const LadderCell& cell = m_grid.Cell(c, row);
        if (!cell.IsEmpty() && !IsConnectionCell(cell)) return true;
        const LadderLink& l = cell.Link(walking);
        if (!l.IsPresent() || !IsGridCell(l.Column(), l.Row()) || l.Row() != row) break;
    }
    m_grid.DeletePart(column, row);
    return false;
}

// Joins the run to a box's lower cell above it. The link goes diagonally from the column left of
// the box, so a box in column 0 gets none.
void CLadderCore::LayBoxColumn(int boxColumn, int upperRow, int lowerRow) {
    m_lineDraw.start.side = m_lineDraw.end.side;
    const int k = boxColumn;
    if (k == 0 || upperRow == lowerRow) return;
    // Rows strictly between the two ends are cleared of what would meet the box's left edge:
    // connections are deleted, while other parts stay and lose only their right link.
    for (int r = upperRow + 1; r < lowerRow; ++r) {
        const LadderCell& c = m_grid.Cell(k - 1, r);
        if (c.IsEmpty()) continue;
        if (IsConnectionCell(c))
            m_grid.DeletePart(k - 1, r);
        else
            m_grid.ClearLink(k - 1, r, kLinkRight);
    }
    if (m_grid.IsEmpty(k - 1, lowerRow) || m_grid.IsEmpty(k, upperRow)) return;
    m_grid.SetLink(k - 1, lowerRow, kLinkRight, k, upperRow, 0);
    m_grid.SetLink(k, upperRow, kLinkLeft, k - 1, lowerRow, 1);
}
