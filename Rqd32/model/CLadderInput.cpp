#include "Rqd32/model/CLadderInput.h"

#include "Rqd32/model/PartsTable.h"

namespace {

// A press that moves farther than this (squared, in pixels) starts a connection drag.
inline constexpr int32_t kDragDistanceSquared = 25 * 25;
inline constexpr int32_t kRubberMargin = 10;

} // namespace

LadderPoint CLadderInput::ToLogical(LadderPoint device) {
    return m_host ? m_host->DeviceToLogical(device) : device;
}

void CLadderInput::OnLButtonDown(uint32_t, LadderPoint point) {
    m_lineDraw.rubberStart = point;
    m_lineDraw.rubberEnd = point;
    m_buttonDown = true;
}

void CLadderInput::OnMouseMove(uint32_t, LadderPoint point) {
    if (m_host) {
        if (IsLineDrawingPending()) {
            m_host->SetCursorShape(kCursorConnect);
        } else if (m_edit.editMode == kModeInsertPart) {
            const int id = m_edit.selectedPart >= 0 && m_edit.selectedPart <= 0xFF
                               ? GetPartCursorId(OpWordOf(static_cast<uint8_t>(m_edit.selectedPart)))
                               : -1;
            if (id >= 0) m_host->SetCursorShape(id);
        } else {
            m_host->SetCursorShape(kCursorArrow);
        }
        const LadderCellPos cell = CellAtPoint(point);
        m_host->MouseMoveOnMatrix(cell.column, cell.row);
    }
    if (m_buttonDown && !IsLineDrawingPending()) {
        const int32_t dx = point.x - m_lineDraw.rubberStart.x, dy = point.y - m_lineDraw.rubberStart.y;
        if (dx * dx + dy * dy <= kDragDistanceSquared) return;
        const LadderPoint start = ToLogical(m_lineDraw.rubberStart);
        StartLine(start.x, start.y);
        SetLineDrawingPending(true);
        return;
    }
    if (IsLineDrawingPending()) {
        const LadderPoint a = m_lineDraw.rubberStart, b = m_lineDraw.rubberEnd;
        const LadderRect r = {std::min(a.x, b.x) - kRubberMargin, std::min(a.y, b.y) - kRubberMargin,
                              std::max(a.x, b.x) + kRubberMargin, std::max(a.y, b.y) + kRubberMargin};
        if (m_host) m_host->InvalidateRect(r, true);
        m_lineDraw.rubberEnd = point;
    }
}

void CLadderInput::OnLButtonUp(uint32_t, LadderPoint point) {
    const LadderPoint logical = ToLogical(point);
    if (!m_buttonDown) return;
    m_buttonDown = false;
    if (IsLineDrawingPending()) {
        if (CheckLineEnd(logical.x, logical.y)) {
            CommitLine();
            PushUndo();
            SetLineAltFlag();
        }
        CancelLineDrawing();
        Redraw(0);
        return;
    }
    if (Click(logical) == 0) {
        PushUndo();
        SetLineAltFlag();
        Redraw(0);
    }
}

// The click of the edit mode at a logical point; 0 when it made an edit to book.
int16_t CLadderInput::Click(LadderPoint logical) {
    const LadderCellPos cell = HitTestCell(logical.x, logical.y);
    const int mode = m_edit.editMode;
    // A click beside the grid (its frame, the margins) moves no row or column cursor and edits nothing.
    if ((mode == kModeInsertRow || mode == kModeDeleteRow || mode == kModeInsertColumn ||
         mode == kModeDeleteColumn) &&
        !cell.IsValid())
        return -1;
    switch (mode) {
    case kModeInsertRow:
        MoveRowCursor(cell.row);
        return static_cast<int16_t>(m_grid.InsertRow(cell.row));
    case kModeDeleteRow:
        MoveRowCursor(cell.row);
        return static_cast<int16_t>(m_grid.DeleteRow(cell.row));
    case kModeInsertColumn:
        MoveColumnCursor(cell.column);
        return static_cast<int16_t>(m_grid.InsertColumn(cell.column));
    case kModeDeleteColumn:
        MoveColumnCursor(cell.column);
        return static_cast<int16_t>(m_grid.DeleteColumn(cell.column));
    case kModeValueInput:
        MoveCursor(cell.column, cell.row, false);
        ValueInputAt(logical);
        return -1;
    case kModeRelayNameInput:
        MoveCursor(cell.column, cell.row, false);
        RelayNameInputAt(logical);
        return -1;
    case kModeDeletePart:
        MoveCursor(cell.column, cell.row, false);
        return static_cast<int16_t>(m_grid.DeletePart(cell.column, cell.row));
    case kModeInsertPart: {
        MoveCursor(cell.column, cell.row, false);
        if (!IsPlaceablePart(m_edit.selectedPart)) return -1;
        if (m_edit.insertSubState == 8)
            return static_cast<int16_t>(
                m_grid.PlacePart(cell.column, cell.row, OpWordOf(static_cast<uint8_t>(m_edit.selectedPart))));
        if (m_edit.insertSubState == 0) return IsCellInRange(cell.column, cell.row) ? 0 : -1;
        return -1;
    }
    default:
        MoveCursor(cell.column, cell.row, false);
        return -1;
    }
}

void CLadderInput::OnLButtonDblClk(uint32_t flags, LadderPoint point) {
    if (m_display.previewMode || (flags & kMouseShift)) return;
    ValueInputAt(ToLogical(point));
}
