// Counts the small heap records that the screen components post to the layout window while they live,
// so that a test can prove that none leaks.
#pragma once
#include <atomic>

// Records of every kind that are alive now.
int LiveLayoutHeapRecords();

class CLayoutHeapCount {
protected:
    CLayoutHeapCount();
    CLayoutHeapCount(const CLayoutHeapCount&);
    ~CLayoutHeapCount();
};
