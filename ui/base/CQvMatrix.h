// Character-cell metrics of a device context's font for the controller-drawn text grids: the cell is
// the extent of "E", one pixel narrower when asked, with corrections for Russian and Thai.
#pragma once
#include "classlib/CDC.h"
#include "classlib/CObject.h"

class CQvMatrix : public CObject {
public:
    CQvMatrix(CDC* dc, int narrow);
    ~CQvMatrix() override;

    int ColumnToX(int column) const;
    int RowToY(int row) const;
    // One less than the column whose cell holds x; raised to 0 when clamp is 1.
    int XToColumn(int x, int clamp) const;
    int YToRow(int y, int clamp) const;
    int GetLinePitch() const;

    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_lineSpacing = 0;
    int m_narrow = 0;

    // The metrics of a measured "E" for a language (the constructor's rule, without a device context).
    void Measure(int width, int height, int language);
};
