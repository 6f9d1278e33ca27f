// The pendant's dirty-rectangle list: at most five rectangles between calls. A sixth one is merged at
// once with whichever pair grows the covered area least, so a partial redraw never loses a rectangle
// and never needs memory of its own.
#pragma once
#include "ui/widgets/portable/IDirtyRect.h"

class CDirtyRect : public IDirtyRect {
public:
    static constexpr int32_t kSlots = 6;
    static constexpr int32_t kMaxHeld = kSlots - 1;
    // Character cells of the controller-drawn windows, in pixels.
    static constexpr int32_t kCellWidth = 7;
    static constexpr int32_t kCellHeight = 22;

    CDirtyRect();

    void Clear() override;
    // Merges the pairs whose union covers no more than the two did.
    void Optimize() override;
    void AddRectStruct(const DirtyBox* rect) override;
    void AddRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void AddRectSize(int32_t x, int32_t y, int32_t width, int32_t height) override;
    int32_t GetCount() override;
    const DirtyBox* GetRects() override;
    ~CDirtyRect() override = default;

    // A block of character cells: columns and rows counted from (column, row).
    virtual void AddCellRect(int32_t column, int32_t row, int32_t columns, int32_t rows);

private:
    void MoveSlot(int32_t from, int32_t to);

    DirtyBox m_rects[kSlots];
    // Areas in 64 bits: a union of far-apart rectangles cannot overflow.
    int64_t m_areas[kSlots];
    int32_t m_count;
};
