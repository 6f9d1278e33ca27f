// A menu choice: {item (top item id), sub-item (item id), data}; posted with WM_PP_MAIN_MENU and
// WM_PP_PULLDOWN. It belongs to the receiver from the moment it is posted: the receiver deletes it on
// every path, also when it ignores the event; a sender never frees what it posted.
#pragma once
#include "classlib/CObject.h"
#include "ui/base/portable/CLayoutHeapCount.h"

#include <cstdint>

class CMenuData : public CObject, private CLayoutHeapCount {
public:
    CMenuData() = default;
    CMenuData(int32_t item, int32_t subItem, int32_t data) : m_item(item), m_subItem(subItem), m_data(data) {}
    int32_t m_item = -1;
    int32_t m_subItem = -1;
    int32_t m_data = -1;
};
