/*
 * Paints a report list as a grid whose cells show a state colour and whose one selected cell has a
 * frame. Each row packs its cell states and its selection mark into its item data, so that data is
 * not free for other uses. Clicks and arrow keys both end in SelectCell, which moves the mark,
 * redraws the rows involved and tells the parent; DrawRow reads the mark back when it paints.
 * States are counted from the first state column, while the selection mark uses the list's own
 * column number.
 */
#include "Rqd32/control/CListCtrlEx.h"

#include <vector>

// The pens and brushes are made once and shared by all rows until the destructor frees them, so
// DrawRow must leave none of them selected in the device context.
CListCtrlEx::CListCtrlEx() {
    for (int i = 0; i < kGridPaletteSize; ++i) {
        m_pens[i] = ::CreatePen(PS_SOLID, 1, kGridPalette[i]);
        m_brushes[i] = ::CreateSolidBrush(kGridPalette[i]);
    }
    m_framePen = ::CreatePen(PS_SOLID, 2, 0x000000);
    m_faceBrush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    m_facePen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
    m_shadowPen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
}

CListCtrlEx::~CListCtrlEx() {
    for (int i = 0; i < kGridPaletteSize; ++i) {
        ::DeleteObject(m_pens[i]);
        ::DeleteObject(m_brushes[i]);
    }
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(m_framePen), static_cast<HGDIOBJ>(m_faceBrush),
                      static_cast<HGDIOBJ>(m_facePen), static_cast<HGDIOBJ>(m_shadowPen)})
        ::DeleteObject(o);
}

// Header columns and rows outside the list are ignored. With two header columns, column 3 has
// state index 1.
void CListCtrlEx::SetCellState(int row, int column, int palette) {
    if (column < m_firstStateColumn || row < 0 || row >= GetItemCount()) return;
    const auto data = static_cast<uint32_t>(GetItemData(row));
    SetItemData(row, GridWithState(data, StateIndex(column), GridStateOfPalette(palette)));
}

int CListCtrlEx::GetCellState(int row, int column) const {
    if (column < m_firstStateColumn || row < 0 || row >= GetItemCount()) return 0;
    return GridStateAt(static_cast<uint32_t>(GetItemData(row)), StateIndex(column));
}

// The selection mark shares the item data and goes with the states, while m_selectedRow and
// m_selectedColumn keep their values.
void CListCtrlEx::ClearStates() {
    const int n = GetItemCount();
    for (int row = 0; row < n; ++row) SetItemData(row, 0);
    if (m_hWnd) Invalidate(FALSE);
}

// A header column changes nothing and sends nothing. A row outside the list removes the old mark
// and sets no new one, but is still remembered and reported to the parent.
void CListCtrlEx::SelectCell(int row, int column) {
    if (column < m_firstStateColumn) return;
    const int rows = GetItemCount();
    // The list may have lost rows since the last selection, so the old row is checked before its
    // mark is removed.
    if (m_selectedRow >= 0 && m_selectedRow < rows && m_selectedColumn >= 0) {
        SetItemState(m_selectedRow, 0, LVIS_SELECTED);
        SetItemData(m_selectedRow, GridWithoutSelection(static_cast<uint32_t>(GetItemData(m_selectedRow))));
        RedrawItems(m_selectedRow, m_selectedRow);
    }
    if (row >= 0 && column >= 0 && row < rows) {
        SetItemData(row, GridWithSelection(static_cast<uint32_t>(GetItemData(row)), column));
        EnsureVisible(row, false);
        RedrawItems(row, row);
    }
    m_selectedRow = row;
    m_selectedColumn = column;
    // The mask names both flags but the value only the focus, so the list's own selected state is
    // taken off and the frame alone shows the selection.
    if (row >= 0 && row < rows) SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED | LVIS_SELECTED);
    if (HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr)
        ::SendMessageW(parent, WM_GRID_CELL_SELECTED, static_cast<WPARAM>(row), column);
}

bool CListCtrlEx::CellOf(const NMITEMACTIVATE& click, int& row, int& column) const {
    if (click.iSubItem < 0) return false;
    row = click.iItem;
    column = click.iSubItem;
    // Without full row selection, a click beyond the first column can arrive with item -1, so the
    // row is looked up from the click point. If the hit test finds none either, the row stays -1
    // and the click names no cell.
    if (row < 0) {
        LVHITTESTINFO hit{};
        hit.pt = click.ptAction;
        SubItemHitTest(&hit);
        row = hit.iItem;
    }
    return row >= 0;
}

BOOL CListCtrlEx::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // Requests for a focus or selection change alone are answered without drawing, because the
        // frame depends on the item data and SelectCell redraws its rows itself.
        if (di->itemAction & ODA_DRAWENTIRE) DrawRow(di->hDC, static_cast<int>(di->itemID), di->rcItem);
        *result = TRUE;
        return TRUE;
    }
    if (message != WM_NOTIFY) return FALSE;
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    if (nm->code != NM_CLICK && nm->code != NM_DBLCLK) return FALSE;
    int row = -1, column = -1;
    // A single click selects the cell, a double click is only passed on to the parent, and a click
    // that hits no cell still counts as handled.
    if (CellOf(*reinterpret_cast<const NMITEMACTIVATE*>(lParam), row, column)) {
        if (nm->code == NM_CLICK)
            SelectCell(row, column);
        else if (HWND parent = ::GetParent(m_hWnd))
            ::SendMessageW(parent, WM_GRID_CELL_DBLCLK, static_cast<WPARAM>(row), column);
    }
    *result = 0;
    return TRUE;
}

namespace {
bool GridKeyOf(UINT key, GridKey& out) {
    switch (key) {
    case VK_LEFT:
        out = GridKey::Left;
        return true;
    case VK_RIGHT:
        out = GridKey::Right;
        return true;
    case VK_UP:
        out = GridKey::Up;
        return true;
    case VK_DOWN:
        out = GridKey::Down;
        return true;
    default:
        return false;
    }
}
} // namespace

void CListCtrlEx::OnKeyUp(UINT key, UINT, UINT) {
    GridKey k;
    if (!GridKeyOf(key, k)) {
        Default();
        return;
    }
    // The move starts from the grid's own selected cell, not from the list's focused row, and is
    // given the first state column and the column and row counts as its bounds.
    const GridCell to =
        GridMove({m_selectedRow, m_selectedColumn}, k, m_firstStateColumn, GetColumnCount(), GetItemCount());
    SelectCell(to.row, to.column);
}

// Walks the columns from left to right and adds up their widths: after widths of 50 and 30 the
// third cell starts 80 from the row's left edge. Columns without width are skipped, and the
// caller's pen is selected again at the end.
void CListCtrlEx::DrawRow(HDC dc, int row, const RECT& rowRect) {
    if (row < 0 || row >= GetItemCount()) return;
    const auto data = static_cast<uint32_t>(GetItemData(row));
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    const int columns = GetColumnCount();
    int x = rowRect.left;
    for (int column = 0; column < columns; ++column) {
        const int width = GetColumnWidth(column);
        if (width <= 0) continue;
        RECT cell{x, rowRect.top, x + width, rowRect.bottom};
        x += width;
        const bool header = column < m_firstStateColumn;
        ::SelectObject(dc, ::GetStockObject(NULL_PEN));
        if (header)
            ::FillRect(dc, &cell, m_faceBrush);
        else if (m_drawMode == 2)
            ::FillRect(dc, &cell, m_brushes[GridPaletteOfState(GridStateAt(data, StateIndex(column)))]);
        const CString text = GetItemText(row, column);
        if (!text.IsEmpty()) {
            const int oldMode = ::SetBkMode(dc, TRANSPARENT);
            RECT textRect = cell;
            ::DrawTextW(dc, text.GetString(), -1, &textRect, DT_CENTER | DT_VCENTER);
            ::SetBkMode(dc, oldMode);
        }
        // A shadow line one pixel inside the outer edge gives header cells a raised look; state
        // cells get only the outer line drawn next.
        if (header) {
            ::SelectObject(dc, m_shadowPen);
            ::MoveToEx(dc, cell.left, cell.bottom - 2, nullptr);
            ::LineTo(dc, cell.right - 2, cell.bottom - 2);
            ::LineTo(dc, cell.right - 2, cell.top);
        }
        ::SelectObject(dc, header ? m_pens[0] : m_facePen);
        ::MoveToEx(dc, cell.left, cell.bottom - 1, nullptr);
        ::LineTo(dc, cell.right - 1, cell.bottom - 1);
        ::LineTo(dc, cell.right - 1, cell.top);
        // Asks with the list's column number, as SelectCell stored it, and not with the state
        // index.
        if (!header && GridHoldsSelection(data, column)) {
            ::SelectObject(dc, m_framePen);
            // With a filled brush the rectangle would cover the cell's colour and text.
            HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
            ::Rectangle(dc, cell.left + 1, cell.top + 1, cell.right - 2, cell.bottom - 2);
            ::SelectObject(dc, oldBrush);
        }
    }
    ::SelectObject(dc, oldPen);
}
