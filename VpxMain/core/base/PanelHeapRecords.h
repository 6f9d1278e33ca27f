// The count of the heap records that screen components post to the layout window (a test proves with it
// that none leaks), and the general area's button code, which the button bar posts. A record belongs to
// the receiver from the moment it is posted; a sender frees it only when the post fails.
#pragma once
#include <cstdint>

// Records of every kind that are alive now.
int LiveLayoutHeapRecords();

class CLayoutHeapCount {
protected:
    CLayoutHeapCount();
    CLayoutHeapCount(const CLayoutHeapCount&);
    ~CLayoutHeapCount();
};

// A general-area button code; posted as wparam of WM_PP_AREA_BUTTON.
class CAreaButtonCode : private CLayoutHeapCount {
public:
    explicit CAreaButtonCode(uint16_t code) : m_code(code) {}
    uint16_t m_code;
};
