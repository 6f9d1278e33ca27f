// The layout window's part for a menu under test: answers the focus question, records the events posted
// with the menu's message and frees their records.
#pragma once
#include "tests/ui/WidgetTestSupport.h"
#include "shared/PostedItems.h"
#include "ui/base/CMenuData.h"
#include "ui/base/portable/PendantMessages.h"

#include <memory>
#include <vector>

struct MenuEvent {
    WPARAM event;
    int32_t item, subItem, data;
    friend bool operator==(const MenuEvent& a, const MenuEvent& b) {
        return a.event == b.event && a.item == b.item && a.subItem == b.subItem && a.data == b.data;
    }
};

class MenuEventOwner : public HostWindow {
public:
    explicit MenuEventOwner(UINT menuMessage) : m_menuMessage(menuMessage) {}
    LRESULT focusAnswer = 0;
    int focusAsked = 0;
    std::vector<MenuEvent> events;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != m_menuMessage) return HostWindow::WindowProc(message, wParam, lParam);
        if (wParam == PP_CMD_FOCUS) {
            ++focusAsked;
            return focusAnswer;
        }
        std::unique_ptr<CMenuData> data = PostedItems<CMenuData>::Take(lParam);
        events.push_back(
            {wParam, data ? data->m_item : 0, data ? data->m_subItem : 0, data ? data->m_data : 0});
        return 0;
    }

private:
    UINT m_menuMessage;
};
