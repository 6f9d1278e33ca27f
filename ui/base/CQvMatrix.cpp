/*
 * Converts between character cells and pixels with a cell size and line spacing that Measure
 * derives from the font's "E", the narrow flag and the current language.
 */
#include "ui/base/CQvMatrix.h"

#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/LanguageText.h"

CQvMatrix::CQvMatrix(CDC* dc, int narrow) : m_narrow(narrow) {
    CSize extent = dc->GetTextExtent(L"E", 1);
    Measure(extent.cx, extent.cy, CQvLanguage().GetLanguageId());
}

CQvMatrix::~CQvMatrix() = default;

void CQvMatrix::Measure(int width, int height, int language) {
    m_cellWidth = width;
    m_cellHeight = height;
    if (m_narrow) --m_cellWidth;
    if (language == kLanguageRussian) {
        // These cuts come on top of the narrow pixel: a width of 9 becomes 8, then 6 at height 18.
        if (m_cellHeight == 18)
            m_cellWidth -= 2;
        else if (m_cellHeight > 18)
            m_cellWidth -= 1;
        m_lineSpacing = m_cellHeight >= 20 ? 2 : 1;
    } else if (language == kLanguageThai) {
        m_lineSpacing = 1;
    } else {
        m_lineSpacing = 2;
    }
}

int CQvMatrix::ColumnToX(int column) const { return column * m_cellWidth; }
// The spacing counts above and below the cell: height 18 with spacing 2 gives a pitch of 22, so
// row 3 starts at 3 x 22 + 2 = 68.
int CQvMatrix::GetLinePitch() const { return m_cellHeight + 2 * m_lineSpacing; }
int CQvMatrix::RowToY(int row) const { return row * GetLinePitch() + m_lineSpacing; }

int CQvMatrix::XToColumn(int x, int clamp) const {
    if (m_cellWidth == 0) return 0;
    int column = x / m_cellWidth - 1;
    if (clamp == 1 && column < 0) column = 0;
    return column;
}

int CQvMatrix::YToRow(int y, int clamp) const {
    int pitch = GetLinePitch();
    if (pitch == 0) return 0;
    int row = y / pitch - m_lineSpacing / pitch;
    if (clamp == 1 && row < 0) row = 0;
    return row;
}
