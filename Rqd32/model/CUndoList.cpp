/*
 * Keeps full grid copies and moves an index over them; a returned snapshot belongs to the list and
 * lasts until its record is dropped.
 */
#include "Rqd32/model/CUndoList.h"

void CUndoList::Append(const LadderMatrix& grid) {
    auto record = std::make_unique<CUndoInfo>();
    record->cells = grid;
    record->state = 1;
    m_records.push_back(std::move(record));
    m_current = m_records.size() - 1;
}

void CUndoList::Reset(const LadderMatrix& grid) {
    m_records.clear();
    Append(grid);
}

void CUndoList::Push(const LadderMatrix& grid) {
    if (!m_records.empty()) m_records.resize(m_current + 1);
    Append(grid);
}

const LadderMatrix* CUndoList::Undo() {
    // At position 0 the unsigned index would wrap if decremented.
    if (m_records.empty() || m_current == 0) return nullptr;
    --m_current;
    return &m_records[m_current]->cells;
}

const LadderMatrix* CUndoList::Redo() {
    // Adding to the index, not subtracting from the size, keeps an empty list correct.
    if (m_current + 1 >= m_records.size()) return nullptr;
    ++m_current;
    return &m_records[m_current]->cells;
}
