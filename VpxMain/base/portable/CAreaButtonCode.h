// A general-area button code; posted as wparam of WM_PP_AREA_BUTTON. Like every heap record posted to the
// layout window it belongs to the receiver from the moment it is posted; a sender frees it only when the
// post fails.
#pragma once
#include "ui/base/portable/CLayoutHeapCount.h"

#include <cstdint>

class CAreaButtonCode : private CLayoutHeapCount {
public:
    explicit CAreaButtonCode(uint16_t code) : m_code(code) {}
    uint16_t m_code;
};
