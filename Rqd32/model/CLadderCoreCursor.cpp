// The core's edit modes, the cell cursor with its highlight, and the action of a mode at the cursor.
#include <algorithm>

#include "Rqd32/model/CLadderCore.h"
#include "Rqd32/model/PartsTable.h"

namespace {

bool IsRowMode(int mode) { return mode == kModeInsertRow || mode == kModeDeleteRow; }
bool IsColumnMode(int mode) { return mode == kModeInsertColumn || mode == kModeDeleteColumn; }

// The range test comes before the cast, so that -1, the value for no part selected, is not turned
// into code 0xFF and looked up as a part.
bool IsTwoRowPart(int32_t op) { return op >= 0 && GetPartHeight(OpWordOf(static_cast<uint8_t>(op))) >= 2; }

bool IsConnection(uint32_t op) {
    const uint8_t code = OpCodeOf(op);
    return op != kCellEmpty && (code == kCellHline || code == kCellHlineDrawn);
}

} // namespace

// The test is stricter than the one in SetPartsMode: a part can be selected there and still be
// refused here, and ExecuteAtCursor then changes nothing. Codes up to kOpOrNot, OUT and the plain
// connection pass without a table lookup. Other codes need a parts row and the head role, so a
// lower half is never placed on its own.
bool CLadderCore::IsPlaceablePart(int32_t op) {
    if (op < 0 || op > 0xFF) return false;
    const uint8_t code = static_cast<uint8_t>(op);
    if (code <= kOpOrNot || code == kOpOut || code == kCellHline) return true;
    return FindPartsRow(OpWordOf(code)) >= 0 && GetPartCellRole(OpWordOf(code)) == kRoleBoxHead;
}

// In part insert the colour index is insertSubState, the same value ExecuteAtCursor checks before
// it places the part, so the colour follows what the action would do. In the other modes the mode
// number itself is the index.
uint32_t CLadderCore::CursorColour() const {
    const int index = m_edit.editMode == kModeInsertPart ? m_edit.insertSubState : m_edit.editMode;
    return m_props.EditColor(index);
}

void CLadderCore::ClearHighlights() {
    for (CLadderObj& cell : m_cells) cell.ClearHighlight();
}

// A position outside the grid is ignored, so callers may pass row + 1 for a two-row part on the
// last row without a check. The part's rectangle is added to rects, when given, so that a move can
// repaint all touched cells in one go.
void CLadderCore::HighlightCell(int column, int row, uint32_t colour, std::vector<LadderRect>* rects) {
    if (!IsGridCell(column, row)) return;
    CellObj(column, row).SetHighlight(colour);
    if (rects) rects->push_back(CellObj(column, row).GetPartRect());
}

void CLadderCore::UnhighlightCell(int column, int row, std::vector<LadderRect>* rects) {
    if (!IsGridCell(column, row)) return;
    CellObj(column, row).ClearHighlight();
    if (rects) rects->push_back(CellObj(column, row).GetPartRect());
}

// Each rectangle grows by half a cell on every side, so a cell size of 40 by 30 adds 20 left and
// right and 15 above and below. The repaint therefore reaches into the neighbouring cells too.
void CLadderCore::InvalidateGrown(const std::vector<LadderRect>& rects) {
    if (!m_host) return;
    const int32_t dx = m_edit.cellWidth / 2, dy = m_edit.cellHeight / 2;
    for (const LadderRect& r : rects)
        m_host->InvalidateRect({r.left - dx, r.top - dy, r.right + dx, r.bottom + dy}, true);
}

// The other half of a two-row part, or (-1, -1); never a cell outside the grid.
static int PartnerRow(const LadderGrid& grid, int column, int row) {
    const LadderCell& c = grid.Cell(column, row);
    if (c.IsEmpty()) return -1;
    // The role gives the direction: a head in row 3 yields row 4, and its lower half in row 4
    // yields row 3. A head on the last row yields -1.
    const uint16_t role = GetPartCellRole(c.op);
    if (role == kRoleBoxLower) return row > 0 ? row - 1 : -1;
    if (role == kRoleBoxHead) return row + 1 < kGridRows ? row + 1 : -1;
    return -1;
}

// Old highlights are wiped first because each mode lights a different shape (a cell, a pair, a row
// or a column), and the new mode's cursor moves would not clear all of the old one.
int16_t CLadderCore::SetEditMode(int mode) {
    if (m_highlightShown) {
        ClearHighlights();
        m_highlightShown = false;
        Redraw(0);
    }
    switch (mode) {
    case kModeInsertRow:
    case kModeInsertColumn:
    case kModeDeleteRow:
    case kModeDeleteColumn:
    case kModeValueInput:
    case kModeRelayNameInput:
    case kModeDeletePart:
    case kModeInsertPart:
        CancelLineDrawing();
        m_highlightShown = true;
        break;
    case kModeReset:
        // Leaving every mode passes through part insert with no part selected, which also drops a
        // connection started from the keyboard (Esc abandons it).
        SetPartsMode(-1);
        break;
    default:
        break;
    }
    // The mode is stored after the switch on purpose: for kModeReset, SetPartsMode(-1) calls back
    // into this method and leaves kModeInsertPart here, which this line replaces.
    m_edit.editMode = static_cast<int16_t>(mode);
    // A move by nothing lights the cursor in the new mode's shape and colour. It has to be forced,
    // since MoveCursor returns early when the position is unchanged.
    MoveCursorBy(0, 0, true);
    Redraw(0);
    return 0;
}

// -1 is accepted and means insert mode with no part. A refused code clears the selection but
// leaves the edit mode as it was.
int16_t CLadderCore::SetPartsMode(int32_t op) {
    const bool known = op >= 0 && op <= 0xFF && FindInstructionDesc(OpWordOf(static_cast<uint8_t>(op)));
    const bool selectable = op == -1 || known || op == kCellCntReset || op == kCellTmrLower ||
                            op == kCellHline || op == kCellHlineDrawn;
    if (!selectable) {
        m_edit.selectedPart = -1;
        return -1;
    }
    // The part must be set before SetEditMode, which moves the cursor and reads selectedPart to
    // decide whether to light one row or two.
    m_edit.selectedPart = op;
    SetEditMode(kModeInsertPart);
    return 0;
}

// A target outside the grid only clears the old highlight and stores the position; the next
// MoveCursorBy then starts again from the first cell.
int CLadderCore::MoveCursor(int column, int row, bool force) {
    if (column == m_cursorColumn && row == m_cursorRow && !force) return column;
    std::vector<LadderRect> rects;
    const int mode = m_edit.editMode;
    // The old cells are cleared before the new ones are lit, because they can overlap. When a
    // two-row part moves from row 2 to row 3, rows 2 and 3 are cleared and then 3 and 4 are lit;
    // in the opposite order row 3 would end up dark.
    if (IsGridCell(m_cursorColumn, m_cursorRow)) {
        UnhighlightCell(m_cursorColumn, m_cursorRow, &rects);
        if (mode == kModeDeletePart) {
            const int partner = PartnerRow(m_grid, m_cursorColumn, m_cursorRow);
            if (partner >= 0) UnhighlightCell(m_cursorColumn, partner, &rects);
        } else if (mode == kModeInsertPart && IsTwoRowPart(m_edit.selectedPart)) {
            UnhighlightCell(m_cursorColumn, m_cursorRow + 1, &rects);
        }
    }
    if (IsGridCell(column, row)) {
        const uint32_t colour = CursorColour();
        HighlightCell(column, row, colour, &rects);
        if (mode == kModeInsertPart && IsTwoRowPart(m_edit.selectedPart)) {
            HighlightCell(column, row + 1, colour, &rects);
        } else if (mode == kModeDeletePart) {
            // Deleting takes in both halves of a two-row part, so the partner is lit as well,
            // whichever half the cursor is on.
            const int partner = PartnerRow(m_grid, column, row);
            if (partner >= 0) HighlightCell(column, partner, colour, &rects);
        }
    }
    InvalidateGrown(rects);
    m_cursorColumn = column;
    m_cursorRow = row;
    return column;
}

void CLadderCore::MoveRowCursor(int row) {
    if (row < 0 || row >= kGridRows) return;
    std::vector<LadderRect> rects;
    if (m_cursorRow >= 0 && m_cursorRow < kGridRows)
        for (int c = 0; c < kGridColumns; ++c) UnhighlightCell(c, m_cursorRow, &rects);
    for (int c = 0; c < kGridColumns; ++c) HighlightCell(c, row, CursorColour(), &rects);
    InvalidateGrown(rects);
    m_cursorRow = row;
    // A column still at -1 becomes 0, so that the cursor names a real cell and ExecuteAtCursor
    // accepts it.
    if (m_cursorColumn < 0) m_cursorColumn = 0;
}

void CLadderCore::MoveColumnCursor(int column) {
    if (column < 0 || column >= kGridColumns) return;
    std::vector<LadderRect> rects;
    if (m_cursorColumn >= 0 && m_cursorColumn < kGridColumns)
        for (int r = 0; r < kGridRows; ++r) UnhighlightCell(m_cursorColumn, r, &rects);
    for (int r = 0; r < kGridRows; ++r) HighlightCell(column, r, CursorColour(), &rects);
    InvalidateGrown(rects);
    m_cursorColumn = column;
    if (m_cursorRow < 0) m_cursorRow = 0;
}

void CLadderCore::MoveCursorBy(int dx, int dy, bool force) {
    // With the cursor off the grid, the step is dropped and the cursor appears at the first cell.
    // A pending line is cancelled.
    if (!IsGridCell(m_cursorColumn, m_cursorRow)) {
        m_cursorColumn = 0;
        m_cursorRow = 0;
        dx = dy = 0;
        CancelLineDrawing();
    }
    // Steps past an edge stop there: one to the right from the last column stays in it, and
    // MoveCursor then does nothing unless forced.
    const int column = std::clamp(m_cursorColumn + dx, 0, kGridColumns - 1);
    const int row = std::clamp(m_cursorRow + dy, 0, kGridRows - 1);
    const int mode = m_edit.editMode;
    if (IsRowMode(mode)) {
        MoveRowCursor(row);
        // MoveRowCursor changes only the row, so the column is kept here; a later cell mode
        // continues from it.
        m_cursorColumn = column;
        return;
    }
    if (IsColumnMode(mode)) {
        MoveColumnCursor(column);
        m_cursorRow = row;
        return;
    }
    MoveCursor(column, row, force);
    // While a line is being drawn from the keyboard, its loose end follows the centre of the
    // cursor's cell.
    if (IsLineDrawingPending()) {
        const LadderRect& r = CellObj(column, row).Rect();
        m_lineDraw.rubberEnd = {r.left + r.Width() / 2, r.top + r.Height() / 2};
        Redraw(0);
    }
}

// The cell that holds the operands of a part: the head for a lower half; (-1, -1) when there is none.
LadderCellPos CLadderCore::PartCellOf(int column, int row) const {
    if (!IsGridCell(column, row)) return {};
    const LadderCell& c = m_grid.Cell(column, row);
    if (!c.IsEmpty() && GetPartCellRole(c.op) == kRoleBoxLower) {
        if (row == 0) return {};
        return {column, row - 1};
    }
    // Any other cell stands for itself, even an empty one, so callers have to test for emptiness
    // themselves.
    return {column, row};
}

// Grid edits report 0 on success, and only then are the undo step, the flag and the redraw done at
// the end. Value input, relay names and line drawing return early because they do their own
// follow-up.
void CLadderCore::ExecuteAtCursor() {
    if (!IsGridCell(m_cursorColumn, m_cursorRow)) {
        CancelLineDrawing();
        return;
    }
    const int column = m_cursorColumn, row = m_cursorRow;
    int result = -1;
    switch (m_edit.editMode) {
    case kModeInsertRow:
        result = m_grid.InsertRow(row);
        break;
    case kModeInsertColumn:
        result = m_grid.InsertColumn(column);
        break;
    case kModeDeleteRow:
        result = m_grid.DeleteRow(row);
        break;
    case kModeDeleteColumn:
        result = m_grid.DeleteColumn(column);
        break;
    case kModeDeletePart:
        result = m_grid.DeletePart(column, row);
        break;
    // Substate 8 places the part, 0 counts as success without a placement here, and any other
    // value fails.
    case kModeInsertPart:
        if (!IsPlaceablePart(m_edit.selectedPart))
            result = -1;
        else if (m_edit.insertSubState == 8)
            result = m_grid.PlacePart(column, row, OpWordOf(static_cast<uint8_t>(m_edit.selectedPart)));
        else
            result = m_edit.insertSubState == 0 ? 0 : -1;
        break;
    case kModeValueInput:
        CellValueInput(column, row);
        return;
    case kModeRelayNameInput:
        RelayNameAction(column, row);
        return;
    default:
        KeyboardLineAction();
        return;
    }
    if (result == 0) {
        PushUndo();
        SetLineAltFlag();
        Redraw(0);
    }
}

// The first call fixes the start of a line at the centre of the cursor's cell and marks it
// pending; the second call, after the cursor has moved, tries to end it there.
void CLadderCore::KeyboardLineAction() {
    const LadderRect& r = CellObj(m_cursorColumn, m_cursorRow).Rect();
    const LadderPoint centre = {r.left + r.Width() / 2, r.top + r.Height() / 2};
    if (IsLineDrawingPending()) {
        LadderPoint end = centre;
        // The end point moves off the centre line so that a line in one column picks a side.
        end.x += m_lineDraw.rubberStart.y < centre.y ? -2 : 2;
        // With a start at y 50 and an end centre at y 90, the tested point lies 2 to the left of
        // the centre; for a line going up or staying level it lies 2 to the right.
        if (CheckLineEnd(end.x, end.y)) {
            CommitLine();
            PushUndo();
            SetLineAltFlag();
        }
        Redraw(0);
        // The pending state ends whether or not the line was accepted, so the next call starts a
        // new line.
        CancelLineDrawing();
        return;
    }
    m_lineDraw.rubberStart = m_lineDraw.rubberEnd = centre;
    StartLine(centre.x, centre.y);
    SetLineDrawingPending(true);
}

void CLadderCore::RelayNameAction(int column, int row) {
    // Only the plain lower cells stand for their head here: GOUT is the group's output and names its
    // own relay.
    LadderCellPos at{column, row};
    if (at.IsValid() && !m_grid.IsEmpty(column, row)) {
        const uint8_t code = OpCodeOf(m_grid.Cell(column, row).op);
        if (code == kCellCntReset || code == kCellTmrLower || code == kCellBoxLower)
            at = PartCellOf(column, row);
    }
    // The position is tested again because PartCellOf returns an invalid one for a lower half in
    // row 0. The name input opens only for a cell with at least one operand in use.
    if (at.IsValid()) {
        const LadderCell& cell = m_grid.Cell(at.column, at.row);
        if (!cell.IsEmpty() &&
            (cell.kind[0] != kKindNone || cell.kind[1] != kKindNone || cell.kind[2] != kKindNone))
            ShowRelayNameInput(cell);
    }
    if (m_host) m_host->FocusControl();
}

// Returns -1 when there is nothing to edit: outside the grid, an empty cell, a connection or a
// lower half without a head. Otherwise it returns 0, even if the user cancels the input.
int16_t CLadderCore::CellValueInput(int column, int row) {
    if (!IsGridCell(column, row)) return -1;
    const LadderCell& first = m_grid.Cell(column, row);
    if (first.IsEmpty() || IsConnection(first.op)) return -1;
    const LadderCellPos at = PartCellOf(column, row);
    if (!at.IsValid()) return -1;
    const LadderCell& cell = m_grid.Cell(at.column, at.row);
    if (cell.IsEmpty()) return -1;
    const bool group = OpCodeOf(cell.op) == kOpGstr || OpCodeOf(cell.op) == kOpGout;
    const bool below = at.row + 1 < kGridRows;
    // The host edits this copy, so a cancelled input leaves the grid untouched.
    LadderOperandInput io;
    io.op = cell.op;
    for (int i = 0; i < 3; ++i) {
        io.kind[i] = cell.kind[i];
        io.value[i] = cell.value[i];
    }
    // For a group, the first operand of the cell below is edited together with the part's own
    // three and is written back to that cell alone.
    if (group && below) {
        io.secondKind = m_grid.Cell(at.column, at.row + 1).kind[0];
        io.secondValue = m_grid.Cell(at.column, at.row + 1).value[0];
    }
    if (m_host && m_host->InputOperands(io)) {
        for (int i = 0; i < 3; ++i) m_grid.SetOperand(at.column, at.row, i, io.kind[i], io.value[i]);
        const bool twoRows = GetPartCellRole(cell.op) == kRoleBoxHead;
        if (group && below) {
            m_grid.SetOperand(at.column, at.row + 1, 0, io.secondKind, io.secondValue);
        } else if (twoRows && below && !m_grid.IsEmpty(at.column, at.row + 1)) {
            for (int i = 0; i < 3; ++i) m_grid.SetOperand(at.column, at.row + 1, i, io.kind[i], io.value[i]);
        }
        PushUndo();
        SetLineAltFlag();
        Redraw(0);
    }
    if (m_host) m_host->FocusControl();
    return 0;
}

// The point goes to the hit test as it is, so it must already be in logical coordinates;
// CellAtPoint is the one that converts.
void CLadderCore::ValueInputAt(LadderPoint p) {
    const LadderCellPos cell = HitTestCell(p.x, p.y);
    if (cell.IsValid()) CellValueInput(cell.column, cell.row);
}

void CLadderCore::RelayNameInputAt(LadderPoint p) {
    const LadderCellPos cell = HitTestCell(p.x, p.y);
    if (cell.IsValid()) RelayNameAction(cell.column, cell.row);
}

bool CLadderCore::IsCellInRange(int column, int row) const {
    if (row < 0 || row >= kGridRows || column < 0 || column >= kGridColumns) return false;
    // A part that links to the right is refused in the last column, where there is no next cell to
    // link to.
    if (column == kGridColumns - 1 && m_edit.editMode == kModeInsertPart && m_edit.selectedPart >= 0 &&
        m_edit.selectedPart <= 0xFF &&
        (GetPartGroup(OpWordOf(static_cast<uint8_t>(m_edit.selectedPart))) & kGroupRight))
        return false;
    return true;
}

LadderCellPos CLadderCore::CellAtPoint(LadderPoint device) {
    const LadderPoint p = m_host ? m_host->DeviceToLogical(device) : device;
    return HitTestCell(p.x, p.y);
}

void CLadderCore::ClearGrid() { m_grid.Clear(); }

// The scan runs from the bottom up, so empty rows between used ones count: if the lowest part is
// in row 4, the result is 5.
int CLadderCore::GetUsedRowCount() const {
    for (int row = kGridRows - 1; row >= 0; --row)
        for (int column = 0; column < kGridColumns; ++column)
            if (!m_grid.IsEmpty(column, row)) return row + 1;
    return 0;
}

// The bottom edge comes from the leftmost part in the lowest used row; an empty grid gives 0.
int32_t CLadderCore::GetRealDrawHeight() const {
    for (int row = kGridRows - 1; row >= 0; --row)
        for (int column = 0; column < kGridColumns; ++column)
            if (!m_grid.IsEmpty(column, row)) return CellObj(column, row).GetPartRect().bottom;
    return 0;
}

void CLadderCore::Redraw(int kind) {
    if (!m_host) return;
    if (kind == 1)
        m_host->InvalidateRect(m_gridRect, true);
    else
        m_host->Redraw(kind);
}

// Closes row 0 from the left edge to its first OUT, and leaves the row alone if it has none. With
// a contact in column 0 and OUT in column 3, columns 1 and 2 become drawn connections, and then
// 0-1, 1-2 and 2-3 are linked.
void CLadderCore::NormaliseFirstRow() {
    int out = -1;
    for (int column = 0; column < kGridColumns && out < 0; ++column) {
        const LadderCell& c = m_grid.Cell(column, 0);
        if (!c.IsEmpty() && OpCodeOf(c.op) == kOpOut) out = column;
    }
    if (out < 0) return;
    for (int column = 0; column < out; ++column) {
        const LadderCell& c = m_grid.Cell(column, 0);
        if (c.IsEmpty() || IsConnection(c.op)) m_grid.SetPart(column, 0, OpWordOf(kCellHlineDrawn));
    }
    // Linked once every cell up to the OUT holds a part, so that no link names an empty cell. A part
    // before a filled gap is joined to it too: the rung drawn closed is closed in its links.
    for (int column = 0; column < out; ++column) {
        if (!(GetPartGroup(m_grid.Cell(column, 0).op) & kGroupRight)) continue;
        // Both ends are written as a pair, so that the right link of one cell and the left link of
        // the next name each other.
        m_grid.SetLink(column, 0, kLinkRight, column + 1, 0, 0);
        m_grid.SetLink(column + 1, 0, kLinkLeft, column, 0, 1);
    }
}

// A left link that names its own cell stands for the rail. Row 0 gets it; in the rows below it is
// removed, while left links to other cells stay.
void CLadderCore::NormaliseLeftRail() {
    // An empty cell carries no link, not even the rail's.
    if (!m_grid.IsEmpty(0, 0)) m_grid.SetLink(0, 0, kLinkLeft, 0, 0, 0);
    for (int row = 1; row < kGridRows; ++row)
        if (m_grid.Cell(0, row).left.Names(0, row)) m_grid.ClearLink(0, row, kLinkLeft);
}

std::u16string CLadderCore::ControlText(int id) const {
    return m_host ? m_host->ControlText(id) : std::u16string();
}
