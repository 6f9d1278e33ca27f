/*
 * Keeps a caret position in character cells and turns any given position into a pixel rectangle,
 * using the cell grid of a DC and the margins of the window kind.
 */
#include "ui/widgets/CCaret.h"

#include "ui/base/CQvMatrix.h"
#include "ui/base/portable/HelperRules.h"
#include "ui/widgets/portable/SmallControlRules.h"

void CCaret::SetCaret(int a, int b, int column, int row, int width) {
    m_a = a;
    m_b = b;
    m_pos = {column, row, width};
}

// Works on the position passed in, not on the stored one; on a null dc, pos or out it leaves out
// unchanged.
void CCaret::GetCaretRect(CDC* dc, const CaretPosition* pos, CFont* font, RECT* out, int narrow, int grow,
                          int bold) {
    if (!dc || !pos || !out) return;
    HGDIOBJ oldFont = font ? dc->SelectObject(font) : nullptr;
    // The font must be selected by now, because the grid takes its cell size from the DC.
    CQvMatrix grid(dc, bold);
    if (oldFont) dc->SelectObject(oldFont);
    CaretCell cell;
    cell.x = grid.ColumnToX(pos->column);
    cell.y = grid.RowToY(pos->row);
    cell.cellWidth = grid.m_cellWidth;
    cell.cellHeight = grid.m_cellHeight;
    cell.widthInCells = pos->width;
    GetKindMargins(static_cast<uint8_t>(m_kind & 0xFF), cell.marginX, cell.marginY);
    CaretBox box = CaretRect(cell, narrow != 0, grow != 0);
    *out = {box.left, box.top, box.right, box.bottom};
}
