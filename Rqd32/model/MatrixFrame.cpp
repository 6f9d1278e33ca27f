/*
 * Paints the frame parts of the ladder view from rectangles, counts and a colour that the setters
 * store beforehand. Draw uses the row and column header rectangles and DrawLineNumber the number
 * box and band, so neither needs the other's rectangles. Each sets its own pen before drawing
 * lines.
 */
#include "Rqd32/model/MatrixFrame.h"

#include <cstdio>
#include <string>

namespace {

std::u16string Number(const char* format, int32_t n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, format, static_cast<int>(n));
    return std::u16string(buf, buf + std::char_traits<char>::length(buf));
}

void Line(ILadderCanvas& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

} // namespace

// The first corner is repeated as the fifth point to close the outline.
void MatrixFrame::Outline(ILadderCanvas& dc, const LadderRect& r) const {
    const LadderPoint p[] = {
        {r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    dc.Polyline(p, 5);
}

void MatrixFrame::Draw(ILadderCanvas& dc) const {
    // Also protects the two divisions below from a zero count.
    if (m_rowCount <= 0 || m_columnCount <= 0) return;
    dc.SetPen(m_frameColor, m_frameWidth);
    const LadderRect& rh = m_rows;
    const LadderRect& ch = m_columns;
    Outline(dc, rh);
    // Integer division can leave a remainder, which falls to the last row: a height of 100 with 8
    // rows gives a step of 12, and the last row runs from 84 to 100. That is why the bottom line
    // is drawn separately at rh.bottom.
    const int32_t rowStep = rh.Height() / m_rowCount;
    int32_t y = rh.top;
    Line(dc, rh.left, y, ch.right, y);
    for (int row = 0; row < m_rowCount; ++row) {
        const std::u16string label = Number("%02d", row);
        const LadderTextSize size = dc.TextExtent(label);
        dc.PutText(rh.left + (rh.Width() - size.cx) / 2, y + (rowStep - size.cy) / 2, label);
        if (row < m_rowCount - 1) {
            y += rowStep;
            Line(dc, rh.left, y, ch.right, y);
        }
    }
    Line(dc, rh.left, rh.bottom, ch.right, rh.bottom);
    Outline(dc, ch);
    const int32_t columnStep = ch.Width() / m_columnCount;
    int32_t x = ch.left;
    for (int column = 0; column < m_columnCount; ++column) {
        const std::u16string label = Number("%02d", column);
        const LadderTextSize size = dc.TextExtent(label);
        dc.PutText(x + columnStep / 2 - size.cx / 2, ch.top + (ch.Height() - size.cy) / 2, label);
        x += columnStep;
        // Runs down to the bottom of the row header, so together with the row lines it rules the
        // cells as well as the headers.
        Line(dc, x, ch.top, x, rh.bottom);
    }
}

void MatrixFrame::DrawLineNumber(ILadderCanvas& dc, int usedRows, int32_t line, bool selected, bool faulty,
                                 uint32_t windowColour) const {
    const LadderRect& nb = m_numberBox;
    const uint32_t colour =
        selected ? (faulty ? kBoxSelectedFaulty : kBoxSelected) : (faulty ? kBoxFaulty : windowColour);
    // The fill covers the box and the band together and must come first, or it would paint over
    // the outline and the number.
    dc.FillRect({nb.left, nb.top, m_band.right, nb.bottom}, colour);
    dc.SetPen(m_frameColor, m_frameWidth);
    const LadderPoint p[] = {{nb.left, nb.top},
                             {nb.left, nb.bottom},
                             {nb.right, nb.bottom},
                             {nb.right, nb.top},
                             {nb.left, nb.top}};
    dc.Polyline(p, 5);
    Line(dc, nb.left, nb.top, m_band.right, nb.top);
    // Centred on one line in the height of the used rows.
    const std::u16string text = Number("%05d", line);
    const LadderTextSize size = dc.TextExtent(text);
    // Each used row counts 32 units: 3 rows give 96, so a text 16 high starts 40 below the top.
    const int32_t height = usedRows * 32;
    dc.PutText(nb.left + (nb.Width() - size.cx) / 2, nb.top + (height - size.cy) / 2, text);
    Line(dc, m_band.right - 1, nb.top, m_band.right - 1, nb.bottom);
}
