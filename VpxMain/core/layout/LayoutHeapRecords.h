// The small heap records that the screen components post to the layout window with a private message.
// A record belongs to the receiver from the moment it is posted: the receiver deletes it on every path,
// also when it ignores the event; a sender frees a record only when its post fails.
//
// Every record counts itself while it lives, so that a test can prove that none leaks.
#pragma once
#include "VpxMain/core/base/CAreaButtonCode.h"
#include "VpxMain/core/base/CLayoutHeapCount.h"
#include "VpxMain/core/base/CMenuData.h"

#include <cstdint>

// A choice of the simple and tab menus: {item, sub-item}; posted with WM_PP_SIMPLE_MENU. The text that
// the menu gives is not kept.
class CSimpleMenuData : private CLayoutHeapCount {
public:
    CSimpleMenuData(int32_t item, int32_t subItem, const wchar_t* /*text*/ = nullptr)
        : m_item(item), m_subItem(subItem) {}
    virtual ~CSimpleMenuData() = default;
    int32_t m_item;
    int32_t m_subItem;
};
