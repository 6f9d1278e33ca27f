// The core's layout of the editing grid (margins, cell size, hit test, view size) and its painting: frame
// or number box, cells, the links between them with the monitor's powered paths, and the rubber band.
#include <algorithm>

#include "Rqd32/model/CLadderCore.h"
#include "Rqd32/model/PartsTable.h"

namespace {

inline constexpr uint32_t kBlack = 0x000000;
inline constexpr int kRubberBandWidth = 2;

} // namespace

void CLadderCore::InitView() {
    m_leftMargin = kEditLeftMargin;
    m_topMargin = kEditTopMargin;
    ClearHighlights();
    m_highlightShown = false;
    ResetLineDraw();
    m_edit.cellHeight = kCellHeight;
    RecalcLayout(true, 0);
    m_cursorColumn = 0;
    m_cursorRow = 0;
}

void CLadderCore::RecalcLayout(bool initCells, int32_t yOffset) {
    const LadderRect client = m_host ? m_host->ClientRect() : LadderRect{0, 0, 0, 0};
    const bool editing = !m_display.previewMode;
    m_leftMargin = editing ? kEditLeftMargin : kPreviewLeftMargin;
    m_topMargin = editing ? kEditTopMargin : 0;
    m_edit.cellWidth = editing ? (client.Width() - kEditLeftMargin) / kGridColumns
                               : (client.Width() - kPreviewLeftMargin - kPreviewRightRoom) / kGridColumns;
    m_edit.cellHeight = kCellHeight;
    const bool frame = m_props.dispTopSideFrame;
    const int32_t left = frame ? m_leftMargin : 0;
    const int32_t top = frame ? m_topMargin : 0;
    const int32_t w = m_edit.cellWidth, h = m_edit.cellHeight;
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            CLadderObj& cell = CellObj(column, row);
            const LadderRect r = {left + column * w, top + row * h + yOffset, left + (column + 1) * w,
                                  top + (row + 1) * h + yOffset};
            cell.SetColRow(column, row);
            if (initCells)
                cell.Init(r, row * kGridColumns + column, this);
            else
                cell.Layout(r);
        }
    }
    const LadderRect& last = CellObj(kGridColumns - 1, kGridRows - 1).Rect();
    m_gridRect = {left, top + yOffset, last.right, last.bottom};
    if (frame) {
        if (editing) {
            m_frame.SetRect(0, m_topMargin, m_leftMargin, last.bottom);
            m_frame.SetRange(m_leftMargin, 0, last.right, m_topMargin);
        } else {
            m_frame.SetHeaderRect({client.left, client.top, kPreviewLeftMargin, client.bottom});
            m_frame.SetBodyRect({kPreviewLeftMargin, client.top, client.right, client.bottom});
        }
        m_frame.SetFrameColor(m_props.EditColor(kColorMatrixFrame));
        m_frame.SetDivisions(kGridRows, kGridColumns);
    }
    m_yOffset = yOffset;
}

void CLadderCore::SetMatrixSize() {
    const LadderRect client = m_host ? m_host->ClientRect() : LadderRect{0, 0, 0, 0};
    const bool editing = !m_display.previewMode;
    m_leftMargin = editing ? kEditLeftMargin : kPreviewLeftMargin;
    m_topMargin = editing ? kEditTopMargin : 0;
    m_edit.cellWidth = (client.Width() - m_leftMargin - kPreviewRightRoom) / kGridColumns;
}

void CLadderCore::GetViewSize(int32_t& width, int32_t& height) const {
    const bool frame = m_props.dispTopSideFrame;
    const int32_t m = frame ? m_leftMargin : 0;
    const int32_t n = frame ? m_topMargin : 0;
    const int32_t t = m_props.dispOutLongName ? m_textHeight : 0;
    width = m + kGridColumns * m_edit.cellWidth + m / 2;
    height = n + t + kGridRows * m_edit.cellHeight + n / 2;
}

LadderCellPos CLadderCore::HitTestCell(int32_t x, int32_t y) const {
    // Before the host sizes the control the cell width can be 0 or negative: no cell then.
    if (m_edit.cellWidth <= 0 || m_edit.cellHeight <= 0) return {};
    if (m_props.dispTopSideFrame) {
        x -= m_leftMargin;
        y -= m_topMargin;
    }
    if (x < 0 || y < 0) return {};
    const int column = x / m_edit.cellWidth;
    const int row = y / m_edit.cellHeight;
    if (column >= kGridColumns || row >= kGridRows) return {};
    return {column, row};
}

void CLadderCore::Draw(ILadderCanvas& dc, int32_t yOffset) {
    if (m_penWidth <= 0) m_penWidth = std::max<int16_t>(m_props.drawLinePoint, 1);
    dc.SetPen(kBlack, m_penWidth);
    m_textHeight = dc.TextExtent(u"#").cy;
    RecalcLayout(false, yOffset);
    const bool editing = !m_display.previewMode;
    const int used = GetUsedRowCount();
    if (m_props.dispTopSideFrame) {
        if (editing) {
            m_frame.Draw(dc);
        } else {
            const int32_t line = GetCurrentLineNo();
            const int32_t cursor = m_display.previewCursorLine;
            const int32_t anchor = m_props.selectionAnchor;
            const bool selected = anchor < 0
                                      ? line == cursor
                                      : line >= std::min(anchor, cursor) && line <= std::max(anchor, cursor);
            const bool faulty = Section() >= 0 && Check1LineDrawData(Section(), line) != 0;
            m_frame.DrawLineNumber(dc, used, line, selected, faulty, m_props.windowColor);
        }
        dc.SetPen(kBlack, m_penWidth);
    }
    NormaliseFirstRow();
    NormaliseLeftRail();

    const uint16_t id =
        static_cast<uint16_t>((m_props.dispTopLine & 0x7FFF) | (IsUserLadType() ? 0x8000 : 0));
    const bool monitor = m_display.monitoring && m_props.MonitorId() == id;
    const int lastRow = monitor || !editing ? used - 1 : kGridRows - 1;
    for (int row = lastRow; row >= 0; --row) {
        for (int column = 0; column < kGridColumns; ++column) {
            const CLadderObj& cell = CellObj(column, row);
            if (monitor) {
                // Rows past the record (the end of the last preview band) read as unpowered.
                const uint8_t state = m_props.MonitorState(row + m_display.monitorRowOffset, column);
                cell.Draw(dc, 1, state & 1, state & 4, state & 2);
                DrawLinks(dc, cell, 1, state & 1, state & 4, state & 8);
            } else {
                cell.Draw(dc, 0, false, false, false);
                DrawLinks(dc, cell, 0, false, false, false);
            }
        }
    }
    if (IsLineDrawingPending()) DrawRubberBand(dc);
    dc.SetPen(kBlack, m_penWidth);
}

void CLadderCore::DrawLinks(ILadderCanvas& dc, const CLadderObj& cell, int monitoring, bool m0, bool m2,
                            bool m3) {
    const LadderCell& c = cell.GetCellData();
    for (const LadderLink* l : {&c.left, &c.right})
        if (l->IsPresent() && !IsGridCell(l->Column(), l->Row())) return;
    auto pen = [&](bool bit) { dc.SetPen(monitoring == 1 && bit ? kLadderPoweredPen : kBlack, m_penWidth); };
    auto targetPoint = [&](const LadderLink& l) {
        const CLadderObj& t = CellObj(l.Column(), l.Row());
        return l.Side() == 1 ? t.GetRightPoint() : t.GetLeftPoint();
    };
    if (c.left.IsPresent()) {
        if (cell.GetCellRole() == kRoleBoxLower && c.left.Row() != cell.Row()) return;
        const LadderPoint p1 = cell.GetLeftPoint(), t = targetPoint(c.left);
        pen(m0);
        dc.MoveTo(p1.x, p1.y);
        dc.LineTo(t.x, p1.y);
        dc.LineTo(t.x, t.y);
    }
    if (c.right.IsPresent()) {
        const LadderPoint p2 = cell.GetRightPoint(), t = targetPoint(c.right);
        dc.MoveTo(p2.x, p2.y);
        if (t.x != p2.x) {
            pen(m2 || m3);
            dc.LineTo(t.x, p2.y);
        }
        if (t.y != p2.y) {
            pen(m3);
            dc.LineTo(t.x, t.y);
        }
    }
    pen(false);
}

void CLadderCore::DrawRubberBand(ILadderCanvas& dc) {
    dc.SetPen(m_props.EditColor(kColorConectLine), kRubberBandWidth);
    const LadderPoint a = dc.DeviceToLogical(m_lineDraw.rubberStart);
    const LadderPoint b = dc.DeviceToLogical(m_lineDraw.rubberEnd);
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
}
