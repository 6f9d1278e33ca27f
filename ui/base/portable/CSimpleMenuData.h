// A choice of the simple and tab menus: {item, sub-item}; posted with WM_PP_SIMPLE_MENU. It belongs to the
// receiver from the moment it is posted. The text that the menu gives is not kept.
#pragma once
#include "ui/base/portable/CLayoutHeapCount.h"

#include <cstdint>

class CSimpleMenuData : private CLayoutHeapCount {
public:
    CSimpleMenuData(int32_t item, int32_t subItem, const wchar_t* /*text*/ = nullptr)
        : m_item(item), m_subItem(subItem) {}
    virtual ~CSimpleMenuData() = default;
    int32_t m_item;
    int32_t m_subItem;
};
