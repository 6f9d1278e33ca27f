// The reference dialogs' grid list: a report list, owner-drawn with fixed rows, whose state columns show a
// coloured state per cell and one selected cell, as in a spreadsheet. States and the selection live in each
// row's item data; the parent hears of a selected cell (WM_USER+3) and a double-clicked one (WM_USER+4),
// row in wParam and column in lParam.
#pragma once
#include "classlib/CListCtrl.h"
#include "Rqd32/model/GridListCells.h"

inline constexpr UINT WM_GRID_CELL_SELECTED = WM_USER + 3;
inline constexpr UINT WM_GRID_CELL_DBLCLK = WM_USER + 4;

class CListCtrlEx : public CListCtrl {
public:
    CListCtrlEx();
    ~CListCtrlEx() override;

    // Columns before the first state column are header columns: no states, never selected.
    void SetFirstStateColumn(int column) { m_firstStateColumn = column; }
    // 1 leaves state cells unfilled, 2 fills them with their state colour.
    void SetDrawMode(int mode) { m_drawMode = mode; }
    // palette: an index of kGridPalette; red, blue and magenta are kept, any other clears the cell.
    void SetCellState(int row, int column, int palette);
    int GetCellState(int row, int column) const;
    void ClearStates();
    void SelectCell(int row, int column);
    // The selected row + 1, and the selected column counted from 1 at the first state column.
    int GetSelectedRow() const { return m_selectedRow + 1; }
    int GetSelectedColumn() const { return m_selectedColumn - m_firstStateColumn + 1; }

    // Paints one row into a device context over its rectangle.
    void DrawRow(HDC dc, int row, const RECT& rowRect);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The arrows move the selected cell on their release; a press gets the list's own handling.
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;

private:
    int StateIndex(int column) const { return column - m_firstStateColumn; }
    // The row and column of a click notification, found by hit test when it names no row.
    bool CellOf(const NMITEMACTIVATE& click, int& row, int& column) const;

    int m_firstStateColumn = 0;
    int m_drawMode = 1;
    int m_selectedRow = -1;
    int m_selectedColumn = -1;
    HPEN m_pens[kGridPaletteSize] = {};
    HBRUSH m_brushes[kGridPaletteSize] = {};
    HPEN m_framePen = nullptr;
    HBRUSH m_faceBrush = nullptr;
    HPEN m_facePen = nullptr;
    HPEN m_shadowPen = nullptr;
};
