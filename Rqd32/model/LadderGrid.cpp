/*
 * Edits one ladder line held as a matrix of cells, in which a part's left and right links name the
 * cell and the side they connect to. Side 1 is the target's output point and side 0 its input
 * point; a left link to the cell itself means the rail feeds it, and an output's right link names
 * the output. The placing, deleting and shifting operations change cells first, which may leave
 * links dangling for a while, and then call Repair to drop what no longer connects. They return 0
 * when done and -1 when refused.
 */
#include "Rqd32/model/LadderGrid.h"

#include <cstring>

#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/PartsTable.h"

namespace {

// Both the plain and the drawn connection count; the empty op word is ruled out separately.
bool IsHline(uint32_t op) {
    const uint8_t code = OpCodeOf(op);
    return op != kCellEmpty && (code == kCellHline || code == kCellHlineDrawn);
}

// Empty cells get group 0, and the single role in RoleOf, so callers can test them without asking
// the parts table about an op word that is no part.
uint32_t GroupOf(const LadderCell& c) { return c.IsEmpty() ? 0 : GetPartGroup(c.op); }

uint16_t RoleOf(const LadderCell& c) { return c.IsEmpty() ? kRoleSingle : GetPartCellRole(c.op); }

bool IsBoxHalf(const LadderCell& c) {
    const uint16_t role = RoleOf(c);
    return !c.IsEmpty() && (role == kRoleBoxHead || role == kRoleBoxLower);
}

// Maps a box's head to the code of the cell below it. PlaceBox uses it both to write the lower
// half and to recognise one that is already in place.
uint8_t LowerCodeOf(uint8_t head) {
    switch (head) {
    case kOpTmr:
        return kCellTmrLower;
    case kOpCnt:
        return kCellCntReset;
    case kOpGstr:
        return kOpGout;
    default:
        return kCellBoxLower;
    }
}

bool IsOutAt(const LadderMatrix& m, int col, int row) {
    const LadderCell& c = m.At(col, row);
    return !c.IsEmpty() && OpCodeOf(c.op) == kOpOut;
}

} // namespace

// Uses the same byte pattern as ClearMatrix, so a cell cleared alone equals a cell of a cleared
// matrix.
LadderCell MakeEmptyCell() {
    LadderCell c;
    std::memset(&c, 0xFF, sizeof c);
    return c;
}

void ClearMatrix(LadderMatrix& m) { std::memset(&m, 0xFF, sizeof m); }

bool MatrixLinksConsistent(const LadderMatrix& m) {
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns; ++col) {
            const LadderCell& c = m.At(col, row);
            for (int which = 0; which < 2; ++which) {
                // A link passes if it is absent, or if it is fully set, belongs to an occupied
                // cell and names an occupied cell inside the grid. Whether the target links back
                // is not tested. The grid test stands before the lookup so that a bad position is
                // not used as an index.
                const LadderLink& l = c.Link(which);
                if (l.IsAbsent()) continue;
                if (c.IsEmpty() || !l.IsPresent() || !IsGridCell(l.Column(), l.Row()) ||
                    m.At(l.Column(), l.Row()).IsEmpty())
                    return false;
            }
        }
    }
    return true;
}

LadderGrid::LadderGrid() { Clear(); }

void LadderGrid::Clear() { ClearMatrix(m_); }

void LadderGrid::Load(const LadderMatrix& m) {
    m_ = m;
    // The group is derived again from the op word, so a group stored in the incoming matrix has no
    // effect. Links are taken over as they are, without a Repair.
    for (LadderCell& c : m_.cells)
        if (!c.IsEmpty()) c.group = GetPartGroup(c.op);
}

// Links in other cells that name this one stay until Repair runs.
void LadderGrid::ClearCell(int col, int row) { At(col, row) = MakeEmptyCell(); }

void LadderGrid::SetPart(int col, int row, uint32_t opWord) {
    if (!IsGridCell(col, row)) return;
    LadderCell& c = At(col, row);
    // Operands survive a change between parts with the same operand kinds, and are reset otherwise
    // so that the new part does not inherit values of another kind. Links are not touched.
    if (!SamePartOperandKinds(c.op, opWord)) {
        for (int i = 0; i < 3; ++i) {
            c.kind[i] = kKindNone;
            c.value[i] = 0;
        }
    }
    c.op = opWord;
    c.group = GetPartGroup(opWord);
}

void LadderGrid::SetOperand(int col, int row, int index, uint8_t kind, int32_t value) {
    if (!IsGridCell(col, row) || index < 0 || index > 2) return;
    At(col, row).kind[index] = kind;
    At(col, row).value[index] = value;
}

// Writes one end only; the caller sets the matching link in the target cell. An empty target is
// accepted here, but the next Repair drops the link.
void LadderGrid::SetLink(int col, int row, int which, int targetCol, int targetRow, int side) {
    if (!IsGridCell(col, row) || !IsGridCell(targetCol, targetRow)) return;
    At(col, row).Link(which) = LadderLink::To(targetCol, targetRow, side);
}

void LadderGrid::ClearLink(int col, int row, int which) {
    if (IsGridCell(col, row)) At(col, row).Link(which) = LadderLink::None();
}

// The position must lie inside the grid, as it is not checked. A head in row 2 looks for a lower
// half in row 3, and that lower half looks back to row 2; a half standing alone gives -1. Only the
// roles are compared, not whether the two codes belong together.
int LadderGrid::BoxPartnerRow(int col, int row) const {
    const LadderCell& c = m_.At(col, row);
    if (c.IsEmpty()) return -1;
    const uint16_t role = RoleOf(c);
    if (role == kRoleBoxHead && row + 1 < kGridRows && !m_.At(col, row + 1).IsEmpty() &&
        RoleOf(m_.At(col, row + 1)) == kRoleBoxLower)
        return row + 1;
    if (role == kRoleBoxLower && row > 0 && !m_.At(col, row - 1).IsEmpty() &&
        RoleOf(m_.At(col, row - 1)) == kRoleBoxHead)
        return row - 1;
    return -1;
}

void LadderGrid::EraseWithPartner(int col, int row) {
    // The partner is found through this cell's role, so it has to be looked up before the cell is
    // cleared.
    const int partner = BoxPartnerRow(col, row);
    ClearCell(col, row);
    if (partner >= 0) ClearCell(col, partner);
}

// Drops every link that is half set, leaves the grid or names an empty cell. A horizontal connection that
// loses a link that way has nothing left to connect and goes too, which may leave further links dangling.
void LadderGrid::Repair() {
    // Passes repeat until one drops nothing. The loop ends because a pass that changes something
    // removes at least one link and none is added. For example, when (2,0) is gone, the connection
    // at (3,0) loses its left link and is cleared; (4,0), scanned later, loses its link to it in
    // the same pass, while a cell scanned earlier that names (3,0) needs another pass.
    for (bool changed = true; changed;) {
        changed = false;
        for (int row = 0; row < kGridRows; ++row) {
            for (int col = 0; col < kGridColumns; ++col) {
                LadderCell& c = At(col, row);
                if (c.IsEmpty()) {
                    c.left = c.right = LadderLink::None();
                    continue;
                }
                for (int which = 0; which < 2; ++which) {
                    LadderLink& l = c.Link(which);
                    if (l.IsAbsent()) continue;
                    if (l.IsPresent() && IsGridCell(l.Column(), l.Row()) &&
                        !At(l.Column(), l.Row()).IsEmpty())
                        continue;
                    l = LadderLink::None();
                    changed = true;
                    if (IsHline(c.op)) {
                        ClearCell(col, row);
                        // Clearing the cell removed its other link too.
                        break;
                    }
                }
            }
        }
    }
}

// Removes a link together with the answering link at its target. The target's link goes only if it
// names this cell, since it may lead on to another part.
void LadderGrid::UnlinkSide(int col, int row, int which) {
    LadderLink& l = At(col, row).Link(which);
    if (!l.IsPresent()) {
        l = LadderLink::None();
        return;
    }
    // The values are copied first because l refers to the link that is about to be wiped.
    const int tc = l.Column(), tr = l.Row(), side = l.Side();
    l = LadderLink::None();
    if (!IsGridCell(tc, tr) || (tc == col && tr == row)) return;
    // A link that arrives at the output point is answered by the target's right link, one at the
    // input point by its left.
    LadderLink& arrival = At(tc, tr).Link(side == 1 ? kLinkRight : kLinkLeft);
    if (arrival.Names(col, row)) arrival = LadderLink::None();
}

// Must run after SetPart, since the sides are judged by the part now in the cell: a link on a side
// that the new part does not have is taken off at both ends.
void LadderGrid::DropMissingSides(int col, int row) {
    const LadderCell& c = At(col, row);
    const uint32_t group = GroupOf(c);
    if (!(group & kGroupLeft) && !c.left.IsAbsent()) UnlinkSide(col, row, kLinkLeft);
    // An output's right link names the output itself.
    if (!(group & kGroupRight) && !c.right.IsAbsent() && !c.right.Names(col, row))
        UnlinkSide(col, row, kLinkRight);
}

int LadderGrid::RemoveLink(int col, int row, int which) {
    if (!IsGridCell(col, row) || (which != kLinkLeft && which != kLinkRight)) return -1;
    LadderCell& c = At(col, row);
    // A copy, because the link in the cell is cleared before its target is used.
    const LadderLink l = c.Link(which);
    if (!l.IsPresent() || !IsGridCell(l.Column(), l.Row())) return -1;
    const int tc = l.Column(), tr = l.Row();
    const bool boxLower = RoleOf(c) == kRoleBoxLower;
    c.Link(which) = LadderLink::None();
    LadderCell& t = At(tc, tr);
    LadderLink& arrival = t.Link(l.Side() == 1 ? kLinkRight : kLinkLeft);
    if (arrival.Names(col, row)) arrival = LadderLink::None();
    // A connection at the other end goes with the link if it lies in the same row, or in any row
    // when the link starts from a box's lower half. Other parts stay and lose only the link.
    if ((tr == row || boxLower) && IsHline(t.op)) ClearCell(tc, tr);
    Repair();
    return 0;
}

// Keeps a vertical chain running from cell to cell when a part is put in between. If (0,2) takes
// its input from (0,0) and a part is placed at (0,1), the left link of (0,2) becomes (0,1) side 0.
// Only the first occupied cell below is looked at. The new part may not be in its cell yet, so
// Repair must not run before SetPart, or it would drop the fresh link.
void LadderGrid::RelinkBelow(int col, int row) {
    if (!IsGridCell(col, row)) return;
    for (int r = row + 1; r < kGridRows; ++r) {
        LadderCell& c = At(col, r);
        if (c.IsEmpty()) continue;
        if (c.left.IsPresent() && IsGridCell(c.left.Column(), c.left.Row()) && c.left.Row() < row)
            c.left = LadderLink::To(col, row, 0);
        if (c.right.IsPresent() && IsGridCell(c.right.Column(), c.right.Row()) && c.right.Row() < row)
            c.right = LadderLink::To(col, row, 1);
        return;
    }
}

int LadderGrid::PlacePart(int col, int row, uint32_t opWord) {
    if (!IsGridCell(col, row)) return -1;
    uint8_t code = OpCodeOf(opWord);
    // The grid holds every contact as the AND or AND-NOT code, whatever the palette offered.
    if (code == kOpStr || code == kOpAnd || code == kOpOr)
        code = kOpAnd;
    else if (code == kOpStrNot || code == kOpAndNot || code == kOpOrNot)
        code = kOpAndNot;
    // The op word is rebuilt from the normalised code, so STR and OR are both stored as the AND
    // word. Codes that are neither a single part nor a box head, such as a lower half, are
    // refused.
    const uint32_t op = OpWordOf(code);
    if (code == kOpAnd || code == kOpAndNot || code == kOpOut || code == kCellHline)
        return PlaceSingle(col, row, op);
    if (GetPartCellRole(op) == kRoleBoxHead) return PlaceBox(col, row, op);
    return -1;
}

int LadderGrid::PlaceSingle(int col, int row, uint32_t op) {
    // A part with an output needs a column to its right.
    if ((GetPartGroup(op) & kGroupRight) && col == kGridColumns - 1) return -1;
    LadderCell& c = At(col, row);
    // A single part put on one half of a box takes over that cell's links, and only the other half
    // is removed. The relinking and rail steps are for cells that were not part of a box.
    if (IsBoxHalf(c)) {
        const int partner = BoxPartnerRow(col, row);
        if (partner >= 0) ClearCell(col, partner);
    } else {
        RelinkBelow(col, row);
        const bool inputValid = c.left.IsPresent() && IsGridCell(c.left.Column(), c.left.Row()) &&
                                !At(c.left.Column(), c.left.Row()).IsEmpty();
        // With parts at (0,0) and (0,1), a new part at (0,3) gets the left link (0,1) side 0. With
        // nothing above, it names itself.
        if (col == 0 && !inputValid) {
            int above = row - 1;
            while (above >= 0 && At(0, above).IsEmpty()) --above;
            // Fed by the rail: through the nearest part above in the rail column, or directly.
            c.left = above >= 0 ? LadderLink::To(0, above, 0) : LadderLink::To(0, row, 0);
        }
    }
    // The old neighbour is unlinked at both ends before the output closes on itself. In the other
    // direction, a part that replaces an output must lose the self link, or its right side would
    // lead nowhere.
    if (OpCodeOf(op) == kOpOut) {
        if (c.right.IsPresent() && !c.right.Names(col, row)) UnlinkSide(col, row, kLinkRight);
        c.right = LadderLink::To(col, row, 0);
    } else if (c.right.Names(col, row)) {
        c.right = LadderLink::None();
    }
    // The part has to be in place before Repair, which drops links that name an empty cell.
    SetPart(col, row, op);
    DropMissingSides(col, row);
    Repair();
    return 0;
}

int LadderGrid::PlaceBox(int col, int row, uint32_t op) {
    if (row >= kGridRows - 1) return -1; // a box needs the row below
    if ((GetPartGroup(op) & kGroupRight) && col == kGridColumns - 1) return -1;
    const uint8_t lowerCode = LowerCodeOf(OpCodeOf(op));
    const uint32_t lowerOp = OpWordOf(lowerCode);
    LadderCell& head = At(col, row);
    // A box of another kind at the cursor gives way: its other half goes.
    if (IsBoxHalf(head) && !(RoleOf(head) == kRoleBoxHead && head.op == op)) {
        const int partner = BoxPartnerRow(col, row);
        if (partner >= 0) ClearCell(col, partner);
    }
    // Whatever else stands in the lower cell is deleted without leaving a connection, and if it is
    // half of a box its partner goes as well.
    if (!At(col, row + 1).IsEmpty() && At(col, row + 1).op != lowerOp) DeletePartAt(col, row + 1, false);
    // Read after the deletion, so a lower cell that was just vacated counts as empty. A reset cell
    // already in place keeps the feeds it has.
    const bool belowWasEmpty = At(col, row + 1).IsEmpty();
    SetPart(col, row, op);
    SetPart(col, row + 1, lowerOp);
    DropMissingSides(col, row);
    DropMissingSides(col, row + 1);
    if (OpCodeOf(op) == kOpCnt && belowWasEmpty) {
        // The reset input: the first part further down whose input comes from this column feeds the lower
        // cell.
        for (int r = row + 2; r < kGridRows; ++r) {
            LadderCell& x = At(col, r);
            if (!x.IsEmpty() && x.left.IsPresent() && x.left.Column() == col) {
                x.left = LadderLink::To(col, row + 1, 0);
                break;
            }
        }
    }
    // Joins the box to an occupied right neighbour with an input side, writing both ends and
    // replacing whatever those two links held.
    if ((GetPartGroup(op) & kGroupRight) && col + 1 < kGridColumns) {
        LadderCell& n = At(col + 1, row);
        if (!n.IsEmpty() && (GroupOf(n) & kGroupLeft)) {
            At(col, row).right = LadderLink::To(col + 1, row, 0);
            n.left = LadderLink::To(col, row, 1);
        }
    }
    Repair();
    return 0;
}

int LadderGrid::DeletePart(int col, int row) { return DeletePartAt(col, row, true); }

int LadderGrid::DeletePartAt(int col, int row, bool keepRungClosed) {
    if (!IsGridCell(col, row) || At(col, row).IsEmpty()) return -1;
    // Looked up before SetPart changes the cell's role, since the partner could not be found
    // afterwards.
    const int partner = BoxPartnerRow(col, row);
    bool rung = false;
    // Only the top row is kept closed, and only for a cell with an output to its right and none to
    // its left. With an output at (9,0), deleting the contact at (3,0) leaves a drawn connection
    // there, while a contact in row 1 is simply cleared.
    if (keepRungClosed && row == 0) {
        bool outRight = false, outLeft = false;
        for (int c = col + 1; c < kGridColumns; ++c) outRight = outRight || IsOutAt(m_, c, 0);
        for (int c = 0; c < col; ++c) outLeft = outLeft || IsOutAt(m_, c, 0);
        rung = outRight && !outLeft;
    }
    if (rung) {
        // The rung stays closed up to the output: the cell becomes a connection that keeps its links.
        LadderCell& c = At(col, row);
        // The cell already is what the deletion would leave, so nothing changes and the call
        // reports -1.
        if (OpCodeOf(c.op) == kCellHlineDrawn && partner < 0) return -1;
        SetPart(col, row, OpWordOf(kCellHlineDrawn));
        if (c.right.Names(col, row)) c.right = LadderLink::None();
        if (partner >= 0) ClearCell(col, partner);
    } else {
        EraseWithPartner(col, row);
    }
    Repair();
    return 0;
}

int LadderGrid::DeleteRow(int row) {
    if (!IsGridCell(0, row)) return -1;
    // A box with one half in this row is erased whole, including the half in the neighbouring row.
    for (int col = 0; col < kGridColumns; ++col)
        if (!At(col, row).IsEmpty()) EraseWithPartner(col, row);
    // Links into the deleted row must be dropped before the shift; afterwards they would name the
    // row that moved up into its place.
    Repair();
    for (int r = row; r + 1 < kGridRows; ++r)
        for (int col = 0; col < kGridColumns; ++col) At(col, r) = At(col, r + 1);
    for (int col = 0; col < kGridColumns; ++col) ClearCell(col, kGridRows - 1);
    // When row 2 is deleted, a link to row 3 becomes one to row 2, and links to rows 0 and 1 stay.
    for (LadderCell& c : m_.cells)
        for (int which = 0; which < 2; ++which) {
            LadderLink& l = c.Link(which);
            if (l.IsPresent() && l.Row() > row) l.row = static_cast<uint8_t>(l.Row() - 1);
        }
    Repair();
    return 0;
}

int LadderGrid::InsertRow(int row) {
    if (!IsGridCell(0, row)) return -1;
    // Both refusals are decided before anything moves, so -1 leaves the grid as it was.
    for (int col = 0; col < kGridColumns; ++col) {
        if (!At(col, kGridRows - 1).IsEmpty()) return -1; // the last row would be lost
        // A box standing across the new row would be torn apart.
        if (row > 0 && RoleOf(At(col, row)) == kRoleBoxLower && BoxPartnerRow(col, row) == row - 1) return -1;
    }
    // From the bottom up, so that a row is copied before it is overwritten. Row itself still holds
    // its old cells afterwards and is cleared next.
    for (int r = kGridRows - 1; r > row; --r)
        for (int col = 0; col < kGridColumns; ++col) At(col, r) = At(col, r - 1);
    for (int col = 0; col < kGridColumns; ++col) ClearCell(col, row);
    // For a row inserted at 2, links to row 2 now name row 3 while links to row 1 stay, so a
    // vertical connection spans the new row.
    for (LadderCell& c : m_.cells)
        for (int which = 0; which < 2; ++which) {
            LadderLink& l = c.Link(which);
            if (l.IsPresent() && l.Row() >= row) l.row = static_cast<uint8_t>(l.Row() + 1);
        }
    Repair();
    return 0;
}

int LadderGrid::DeleteColumn(int col) {
    if (!IsGridCell(col, 0)) return -1;
    // A part whose links stay in its own row is simply cleared: the shift below joins its neighbours. Any
    // other is deleted with its links first.
    bool simple[kGridRows] = {};
    for (int r = 0; r < kGridRows; ++r) {
        const LadderCell& c = At(col, r);
        simple[r] = !c.IsEmpty() && (c.left.IsAbsent() || c.left.Row() == r) &&
                    (c.right.IsAbsent() || c.right.Row() == r);
    }
    for (int r = 0; r < kGridRows; ++r)
        if (!simple[r] && !At(col, r).IsEmpty()) EraseWithPartner(col, r);
    Repair();
    // The simple parts are cleared without a Repair here, because the links that name them are
    // still needed for the redirection below.
    for (int r = 0; r < kGridRows; ++r) ClearCell(col, r);
    if (col <= 8) {
        // Column 9 stays in place; only the columns up to 8 close the gap.
        for (int c = col; c < 8; ++c)
            for (int r = 0; r < kGridRows; ++r) At(c, r) = At(c + 1, r);
        for (int r = 0; r < kGridRows; ++r) ClearCell(8, r);
        for (int r = 0; r < kGridRows; ++r) {
            for (int c = 0; c < kGridColumns; ++c) {
                for (int which = 0; which < 2; ++which) {
                    LadderLink& l = At(c, r).Link(which);
                    if (!l.IsPresent()) continue;
                    // When column 3 is deleted, a link to column 4 becomes one to column 3, and a
                    // link to the output point of column 3 moves to the output point of column 2.
                    // A link to the input point of column 3 is left alone, since it now names the
                    // part that moved in from column 4.
                    const int t = l.Column();
                    if (t > col && t <= 8) {
                        l = LadderLink::To(t - 1, l.Row(), l.Side());
                    } else if (t == col && l.Side() == 1) {
                        // The deleted cell's output point is now the output point of its left neighbour.
                        if (col > 0)
                            l = LadderLink::To(col - 1, l.Row(), 1);
                        else if (which == kLinkLeft && c == 0)
                            l = LadderLink::To(c, r, 0); // fed by the rail
                    }
                }
            }
        }
        // A rung that ran on to the right through the vacated column is closed with a connection.
        for (int r = 0; r < kGridRows; ++r) {
            // A part moved from column 8 to 7 may still link to column 9; the connection put at
            // column 8 bridges that gap. A link to column 8 itself qualifies too, as happens when
            // column 8 was the one deleted.
            LadderCell& left = At(7, r);
            if (left.IsEmpty() || !(GroupOf(left) & kGroupRight) || !left.right.IsPresent() ||
                left.right.Row() != r || left.right.Column() < 8)
                continue;
            LadderCell& h = At(8, r);
            h = MakeEmptyCell();
            SetPart(8, r, OpWordOf(kCellHlineDrawn));
            h.left = LadderLink::To(7, r, 1);
            left.right = LadderLink::To(8, r, 0);
            LadderCell& next = At(9, r);
            // Without a neighbour that has an input side, the connection's right link stays
            // absent.
            if (!next.IsEmpty() && (GroupOf(next) & kGroupLeft)) {
                h.right = LadderLink::To(9, r, 0);
                next.left = LadderLink::To(8, r, 1);
            }
        }
    }
    Repair();
    return 0;
}

int LadderGrid::InsertColumn(int col) {
    if (col < 0 || col > 8) return -1;
    // Column 8 is the one pushed out, so it must be empty below the top row. This test and the one
    // for the top row come before any change.
    for (int r = 1; r < kGridRows; ++r)
        if (!At(8, r).IsEmpty()) return -1;
    LadderCell& last = At(8, 0);
    if (!last.IsEmpty()) {
        // Only a connection may give way; a part standing there would be pushed out of the grid.
        if (!IsHline(last.op)) return -1;
        // The connection is taken out by joining its neighbours directly: the left one gets its
        // right link and the right one its left link. Copies are used because the cell is cleared
        // afterwards.
        const LadderLink in = last.left, out = last.right;
        if (in.IsPresent() && IsGridCell(in.Column(), in.Row()) &&
            At(in.Column(), in.Row()).right.Names(8, 0))
            At(in.Column(), in.Row()).right = out.IsPresent() ? out : LadderLink::None();
        if (out.IsPresent() && IsGridCell(out.Column(), out.Row()) &&
            At(out.Column(), out.Row()).left.Names(8, 0))
            At(out.Column(), out.Row()).left = in.IsPresent() ? in : LadderLink::None();
        ClearCell(8, 0);
    }
    // From right to left, so that a column is copied before it is overwritten.
    for (int c = 8; c > col; --c)
        for (int r = 0; r < kGridRows; ++r) At(c, r) = At(c - 1, r);
    for (int r = 0; r < kGridRows; ++r) ClearCell(col, r);
    for (LadderCell& cell : m_.cells)
        for (int which = 0; which < 2; ++which) {
            LadderLink& l = cell.Link(which);
            // Links to column 9 stay, because that column does not move.
            if (l.IsPresent() && l.Column() >= col && l.Column() <= 7)
                l = LadderLink::To(l.Column() + 1, l.Row(), l.Side());
        }
    for (int r = 0; r < kGridRows; ++r) {
        // After inserting at column 3, the part at (2,r) links to (4,r) across the gap. A
        // connection at (3,r) is put between them and both ends are rewritten to name it. Rows
        // whose link leaves the row or does not reach past the new column stay empty.
        LadderCell& next = At(col + 1, r);
        if (col > 0) {
            LadderCell& prev = At(col - 1, r);
            if (prev.IsEmpty() || !prev.right.IsPresent() || prev.right.Row() != r ||
                prev.right.Column() <= col)
                continue;
            SetPart(col, r, OpWordOf(kCellHlineDrawn));
            At(col, r).left = LadderLink::To(col - 1, r, 1);
            prev.right = LadderLink::To(col, r, 0);
            if (!next.IsEmpty() && next.left.Names(col - 1, r)) {
                At(col, r).right = LadderLink::To(col + 1, r, 0);
                next.left = LadderLink::To(col, r, 1);
            }
        } else if (!next.IsEmpty() && next.left.Names(col + 1, r)) {
            // A part fed by the rail moved off the rail column: a connection feeds it from the rail.
            SetPart(col, r, OpWordOf(kCellHlineDrawn));
            // Naming its own cell marks the connection as fed by the rail. Parts fed through a
            // part above them need none, since their link moved along with that part.
            At(col, r).left = LadderLink::To(col, r, 0);
            At(col, r).right = LadderLink::To(col + 1, r, 0);
            next.left = LadderLink::To(col, r, 1);
        }
    }
    Repair();
    return 0;
}
