// Sorting of the launcher's lists by a clicked column: a plain, case-sensitive comparison of the
// column's texts. Each of the first four columns keeps its own direction for the launcher's life; the
// first click on a column sorts from the greatest text down, the next one back up.
#pragma once
#include <string>
#include <vector>

inline constexpr int kSortableColumns = 4;

class ListSortDirections {
public:
    // The direction of this click on column (true: greatest first) and flips it; false when the column
    // does not sort.
    bool Click(int column, bool* descending);

private:
    bool m_descending[kSortableColumns] = {true, true, true, true};
};

// The rows' order after sorting texts (row i has texts[i]): result[k] is the row shown k-th. Rows with
// equal texts keep their order.
std::vector<size_t> SortedRows(const std::vector<std::u16string>& texts, bool descending);
