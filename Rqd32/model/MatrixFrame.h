// The frame of the editing grid: in single-line editing the numbered row and column headers with a line
// around every cell; in the preview the number box that opens each line's band, coloured by the line's
// selection and drawability.
#pragma once

#include <cstdint>

#include "Rqd32/model/ILadderCanvas.h"

// Number box colours by (selected, faulty).
inline constexpr uint32_t kBoxSelected = 0xFFCCCC;
inline constexpr uint32_t kBoxSelectedFaulty = 0xCCCCFF;
inline constexpr uint32_t kBoxFaulty = 0x6666FF;

class MatrixFrame {
public:
    void SetRange(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        m_columns = {left, top, right, bottom};
    }
    void SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        m_rows = {left, top, right, bottom};
    }
    void SetHeaderRect(const LadderRect& r) { m_numberBox = r; }
    void SetBodyRect(const LadderRect& r) { m_band = r; }
    void SetFrameColor(uint32_t colour) { m_frameColor = colour; }
    void SetDivisions(int rows, int columns) {
        m_rowCount = rows;
        m_columnCount = columns;
    }
    uint32_t FrameColor() const { return m_frameColor; }
    const LadderRect& ColumnHeader() const { return m_columns; }
    const LadderRect& RowHeader() const { return m_rows; }

    // The header frame of single-line editing, in the surface's font and text colour.
    void Draw(ILadderCanvas& dc) const;
    // The number box and band background of one preview line; `windowColour` is the unselected colour.
    void DrawLineNumber(ILadderCanvas& dc, int usedRows, int32_t line, bool selected, bool faulty,
                        uint32_t windowColour) const;

private:
    void Outline(ILadderCanvas& dc, const LadderRect& r) const;

    LadderRect m_columns = {0, 0, 0, 0};
    LadderRect m_rows = {0, 0, 0, 0};
    LadderRect m_numberBox = {0, 0, 0, 0};
    LadderRect m_band = {0, 0, 0, 0};
    uint32_t m_frameColor = 0xFF0000;
    int m_frameWidth = 1;
    int m_rowCount = 8;
    int m_columnCount = 10;
};
