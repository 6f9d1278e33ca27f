// One ladder line as a grid of 8 rows by 10 columns of linked cells, and the editing operations that place
// and delete parts and insert or delete rows and columns while keeping the links consistent.
//
// Links: each cell has a left link (where its input comes from) and a right link (where its output goes).
// A link names a cell by column and row and says which connection point of that cell it ends at: the flag in
// bit 7 of the column byte set means the target's right point. So a left link with the flag set is the
// ordinary input from the named cell, without it a branch (the cell takes the same input as the named cell);
// a right link without the flag is the ordinary output, with it a join into another row. A cell in column 0
// whose left link names itself is fed by the rail.
#pragma once

#include <cstdint>

inline constexpr int kGridRows = 8;
inline constexpr int kGridColumns = 10;
inline constexpr int kGridCells = kGridRows * kGridColumns;

inline constexpr uint8_t kLinkNone = 0xFF;
inline constexpr uint8_t kLinkRightPoint = 0x80;
inline constexpr uint32_t kCellEmpty = 0xFFFFFFFF;

enum LadderLinkWhich : int { kLinkLeft = 0, kLinkRight = 1 };

struct LadderLink {
    uint8_t column; // column in bits 0-6, kLinkRightPoint in bit 7; kLinkNone when absent
    uint8_t row;    // kLinkNone when absent

    bool IsPresent() const { return column != kLinkNone && row != kLinkNone; }
    bool IsAbsent() const { return column == kLinkNone && row == kLinkNone; }
    int Column() const { return column & 0x7F; }
    int Row() const { return row; }
    int Side() const { return (column & kLinkRightPoint) ? 1 : 0; }
    bool Names(int col, int r) const { return IsPresent() && Column() == col && Row() == r; }

    static LadderLink None() { return {kLinkNone, kLinkNone}; }
    // side 1: the link ends at the target's right connection point.
    static LadderLink To(int col, int r, int side) {
        return {static_cast<uint8_t>((col & 0x7F) | (side ? kLinkRightPoint : 0)), static_cast<uint8_t>(r)};
    }
};

// One cell of a line, the same in the editing grid and in the conversion matrix.
struct LadderCell {
    uint32_t op;      // op word of the part (op code in bits 24-31); kCellEmpty when empty
    uint8_t kind[3];  // operand kinds; 255 none
    int32_t value[3]; // operand values, relays as relay numbers
    LadderLink left;
    LadderLink right;
    uint32_t group; // group bits of the part (all bits set in an empty matrix cell)

    bool IsEmpty() const { return op == kCellEmpty; }
    LadderLink& Link(int which) { return which == kLinkLeft ? left : right; }
    const LadderLink& Link(int which) const { return which == kLinkLeft ? left : right; }
};

// An empty cell: every byte 0xFF.
LadderCell MakeEmptyCell();

// One line as 8 x 10 cells, row-major.
struct LadderMatrix {
    LadderCell cells[kGridCells];

    LadderCell& At(int col, int row) { return cells[row * kGridColumns + col]; }
    const LadderCell& At(int col, int row) const { return cells[row * kGridColumns + col]; }
};

void ClearMatrix(LadderMatrix& m);
inline bool IsGridCell(int col, int row) {
    return col >= 0 && col < kGridColumns && row >= 0 && row < kGridRows;
}

// The link rules every stored grid keeps: each link complete or absent, inside the grid and naming an
// occupied cell; empty cells carry no links.
bool MatrixLinksConsistent(const LadderMatrix& m);

// The editing grid and its cell operations. Each operation returns 0, or -1 when the cell is not in the grid
// or the operation is refused; a refused operation changes nothing.
class LadderGrid {
public:
    LadderGrid();

    void Clear();
    // Takes a converted line; each cell's group bits come from the parts table.
    void Load(const LadderMatrix& m);
    const LadderMatrix& Matrix() const { return m_; }
    const LadderCell& Cell(int col, int row) const { return m_.At(col, row); }
    bool IsEmpty(int col, int row) const { return m_.At(col, row).IsEmpty(); }

    // Single-cell setters (operand input, undo, line drawing). Setting a part whose operand rows offer other
    // value kinds than the old part's clears the operands; otherwise they stay (a contact keeps its relay
    // when it becomes a break contact or a coil).
    void SetPart(int col, int row, uint32_t opWord);
    void SetOperand(int col, int row, int index, uint8_t kind, int32_t value);
    void SetLink(int col, int row, int which, int targetCol, int targetRow, int side);
    void ClearLink(int col, int row, int which);

    // Places a contact (any of the six contact codes), OUT, a horizontal connection, or a box (TMR, CNT,
    // GSTR, the operator boxes, PLS, PLF, BMOV, CMP) at the cell.
    int PlacePart(int col, int row, uint32_t opWord);
    // Removes the part at a cell (both halves of a box) and repairs the links around it.
    int DeletePart(int col, int row);
    int DeleteRow(int row);
    int DeleteColumn(int col);
    int InsertRow(int row);
    int InsertColumn(int col);
    // Removes link 1 (kLinkLeft) or link 2 (kLinkRight) of a cell and repairs the far side.
    int RemoveLink(int col, int row, int which);
    // Re-links the first part below a cell whose links reach past it into a row above, to the cell.
    void RelinkBelow(int col, int row);

private:
    LadderCell& At(int col, int row) { return m_.At(col, row); }
    void ClearCell(int col, int row);
    int BoxPartnerRow(int col, int row) const;
    void EraseWithPartner(int col, int row);
    int DeletePartAt(int col, int row, bool keepRungClosed);
    void UnlinkSide(int col, int row, int which);
    void DropMissingSides(int col, int row);
    int PlaceSingle(int col, int row, uint32_t op);
    int PlaceBox(int col, int row, uint32_t op);
    void Repair();

    LadderMatrix m_;
};
