/*
 * Collects rectangles in a fixed array and keeps each one's area beside it, so that merges need
 * not compute it again. Adding beyond the limit forces the cheapest merge, whereas Optimize makes
 * only merges that cost nothing. Slots below the count are valid, and order carries no meaning,
 * since merges fill gaps with the last rectangle.
 */
#include "ui/widgets/portable/CDirtyRect.h"

#include <algorithm>
#include <limits>

namespace {

int64_t Area(const DirtyBox& r) {
    return (static_cast<int64_t>(r.right) - r.left) * (static_cast<int64_t>(r.bottom) - r.top);
}

DirtyBox Union(const DirtyBox& a, const DirtyBox& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

CDirtyRect::CDirtyRect() : m_rects{}, m_areas{}, m_count(0) {}

void CDirtyRect::Clear() { m_count = 0; }

void CDirtyRect::MoveSlot(int32_t from, int32_t to) {
    m_rects[to] = m_rects[from];
    m_areas[to] = m_areas[from];
}

void CDirtyRect::AddRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int32_t n = m_count;
    // The count is at most five here, so the sixth slot is always free to take the new rectangle
    // before the limit is checked.
    m_rects[n] = {left, top, right, bottom};
    m_areas[n] = Area(m_rects[n]);
    if (n < kMaxHeld) {
        m_count = n + 1;
        return;
    }
    // Six rectangles now: merge the pair whose union adds the least; the first such pair wins a tie.
    int64_t best = std::numeric_limits<int64_t>::max();
    int32_t bi = 0, bj = 1;
    DirtyBox bestUnion{};
    for (int32_t i = 0; i < kSlots; ++i) {
        for (int32_t j = i + 1; j < kSlots; ++j) {
            DirtyBox u = Union(m_rects[i], m_rects[j]);
            // Boxes (0,0,10,10) and (10,0,20,10) have a union of 200 and areas of 100 each, so the
            // extra is 0; overlapping boxes can bring it below zero.
            int64_t extra = Area(u) - (m_areas[i] + m_areas[j]);
            if (extra < best) {
                best = extra;
                bi = i;
                bj = j;
                bestUnion = u;
            }
        }
    }
    m_rects[bi] = bestUnion;
    m_areas[bi] = Area(bestUnion);
    // bj is greater than bi, so only bj can be the last slot; otherwise the last rectangle moves
    // into the gap that bj leaves.
    if (bj != kMaxHeld) MoveSlot(kMaxHeld, bj);
    m_count = kMaxHeld;
}

void CDirtyRect::Optimize() {
    int32_t n = m_count;
    for (int32_t i = 0; i < n - 1; ++i) {
        for (int32_t j = i + 1; j < n;) {
            DirtyBox u = Union(m_rects[i], m_rects[j]);
            int64_t area = Area(u);
            if (area - (m_areas[i] + m_areas[j]) > 0) {
                ++j;
                continue;
            }
            m_rects[i] = u;
            m_areas[i] = area;
            // The last rectangle fills the gap, which keeps the valid slots contiguous.
            if (j != n - 1) MoveSlot(n - 1, j);
            --n; // slot j now holds the moved rectangle: test it again
        }
    }
    m_count = n;
}

void CDirtyRect::AddRectStruct(const DirtyBox* rect) {
    if (rect) AddRect(rect->left, rect->top, rect->right, rect->bottom);
}

void CDirtyRect::AddRectSize(int32_t x, int32_t y, int32_t width, int32_t height) {
    AddRect(x, y, x + width, y + height);
}

int32_t CDirtyRect::GetCount() { return m_count; }

// Points into the list's own array: only the first GetCount() entries count, and later adds or
// merges change them.
const DirtyBox* CDirtyRect::GetRects() { return m_rects; }

void CDirtyRect::AddCellRect(int32_t column, int32_t row, int32_t columns, int32_t rows) {
    // Column 2, row 1 with 3 columns and 2 rows gives (14, 22, 35, 66) in pixels.
    AddRect(column * kCellWidth, row * kCellHeight, (column + columns) * kCellWidth,
            (row + rows) * kCellHeight);
}
