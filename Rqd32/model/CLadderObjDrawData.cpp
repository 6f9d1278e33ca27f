/*
 * Draws the collected texts centred and evenly spaced.
 */
#include "Rqd32/model/CLadderObjDrawData.h"

#include "Rqd32/model/ILadderCanvas.h"

void CLadderObjDrawData::DrawLines(int32_t x, int32_t y0, int32_t y1, ILadderCanvas& dc) const {
    // Besides having nothing to draw, an empty band would divide by zero in the step.
    if (m_lines.empty()) return;
    const int32_t step = (y1 - y0) / static_cast<int32_t>(m_lines.size());
    int32_t y = y0;
    for (const Line& line : m_lines) {
        dc.SetTextColor(line.colour);
        dc.PutText(x - dc.TextExtent(line.text).cx / 2, y, line.text);
        y += step;
    }
}
