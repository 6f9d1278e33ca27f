// One drawable cell of the editing grid: its rectangle, the drawing geometry derived from it and the cursor
// highlight. The part, operands and links stay in the grid (LadderGrid), which the cell reads through its
// core, so that undo snapshots hold no cursor mark and cell and grid never disagree.
#pragma once

#include <cstdint>
#include <string>

#include "Rqd32/model/ILadderCanvas.h"
#include "Rqd32/model/LadderGrid.h"
#include "Rqd32/model/PartLabelIds.h"

class CLadderCore;

// Labels of the two-row parts among the control's texts.
inline constexpr int kTextLabelCnt = IDS_LABEL_CNT;
inline constexpr int kTextLabelGrp = IDS_LABEL_GRP;
inline constexpr int kTextLabelTmr = IDS_LABEL_TMR;

// The pen of what the monitor reports powered.
inline constexpr uint32_t kLadderPoweredPen = 0x0000FF;

class CLadderObj {
public:
    void Init(const LadderRect& rect, int index, const CLadderCore* core);
    // Stores the rectangle and recomputes the geometry; the wire height follows the relay-name display.
    void Layout(const LadderRect& rect);
    void SetColRow(int column, int row) {
        m_column = column;
        m_row = row;
    }
    int Column() const { return m_column; }
    int Row() const { return m_row; }
    const LadderRect& Rect() const { return m_rect; }

    // Geometry (logical units).
    int32_t Unit() const { return m_u; }
    int32_t HalfHeight() const { return m_h; }
    int32_t HalfWidth() const { return m_xw; }
    int32_t WireOffset() const { return m_yo; }
    int32_t Gap() const { return m_g; }
    int32_t BoxHalfWidth() const { return m_b; }
    int32_t LeadHalfWidth() const { return m_e; }

    // The content, read from the grid.
    const LadderCell& GetCellData() const;
    uint32_t GetPart() const { return GetCellData().op; }
    uint16_t GetCellRole() const;

    LadderPoint GetLeftPoint() const { return {m_rect.left + m_xw - m_e, m_rect.top + m_yo}; }
    LadderPoint GetRightPoint() const { return {m_rect.left + m_xw + m_e, m_rect.top + m_yo}; }
    // The cell, taller by a cell for the halves of a timer, counter or group box.
    LadderRect GetPartRect() const;
    // 0 in the left half (right and bottom edges excluded), else 1.
    int HitRightHalf(int32_t x, int32_t y) const;

    void SetHighlight(uint32_t colour) {
        m_highlight = true;
        m_highlightColor = colour;
    }
    void ClearHighlight() { m_highlight = false; }
    bool IsHighlighted() const { return m_highlight; }
    uint32_t HighlightColor() const { return m_highlightColor; }

    // Draws the highlight and the part. With monitoring 1 the elements of each state bit use the powered pen
    // when the bit is set.
    void Draw(ILadderCanvas& dc, int monitoring, bool m0, bool m2, bool m1) const;

private:
    std::u16string OperandText(int i) const;
    bool ShowsName(int i) const;
    std::u16string NameText(int i) const;
    void DrawText(ILadderCanvas& dc, std::u16string_view text, int32_t y) const;
    void DrawOperandAndName(ILadderCanvas& dc, int i, int32_t yOperand, int32_t yName) const;
    void DrawLabel(ILadderCanvas& dc, int textId) const;
    void DrawBand(ILadderCanvas& dc, int layout) const;

    const CLadderCore* m_core = nullptr;
    int m_index = 0;
    LadderRect m_rect = {0, 0, 0, 0};
    int32_t m_u = 0, m_h = 0, m_xw = 0, m_yo = 0, m_g = 0, m_b = 0, m_e = 0;
    int m_column = 0, m_row = 0;
    int16_t m_highlightPenWidth = 1;
    bool m_highlight = false;
    uint32_t m_highlightColor = 0;
};
