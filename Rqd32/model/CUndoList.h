// The undo history of the editing grid: snapshots of the 80 grid cells, oldest first, with a current
// position. It covers the grid only; the line store is never touched by undo or redo.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Rqd32/model/LadderGrid.h"

// One record: the grid cells as they were after an edit.
struct CUndoInfo {
    LadderMatrix cells;
    int state = -1; // 1 once the snapshot is taken
};

class CUndoList {
public:
    // Drops every record and starts again with the grid as it is.
    void Reset(const LadderMatrix& grid);
    // Drops the records after the current one (those that could be redone) and appends the grid.
    void Push(const LadderMatrix& grid);
    // The snapshot the grid steps back or forward to; nullptr when there is none.
    const LadderMatrix* Undo();
    const LadderMatrix* Redo();

    bool IsTop() const { return m_current == 0; }
    bool IsBottom() const { return m_current + 1 >= m_records.size(); }
    std::size_t Count() const { return m_records.size(); }
    std::size_t Position() const { return m_current; }
    const LadderMatrix& At(std::size_t i) const { return m_records[i]->cells; }

private:
    void Append(const LadderMatrix& grid);

    std::vector<std::unique_ptr<CUndoInfo>> m_records;
    std::size_t m_current = 0;
};
