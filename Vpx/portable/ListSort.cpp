#include "Vpx/portable/ListSort.h"

#include <algorithm>
#include <numeric>

bool ListSortDirections::Click(int column, bool* descending) {
    if (column < 0 || column >= kSortableColumns) return false;
    *descending = m_descending[column];
    m_descending[column] = !m_descending[column];
    return true;
}

std::vector<size_t> SortedRows(const std::vector<std::u16string>& texts, bool descending) {
    std::vector<size_t> rows(texts.size());
    std::iota(rows.begin(), rows.end(), size_t{0});
    std::stable_sort(rows.begin(), rows.end(), [&](size_t a, size_t b) {
        return descending ? texts[b] < texts[a] : texts[a] < texts[b];
    });
    return rows;
}
