// The messages a menu sub-panel (a main-menu sub-menu or a pull-down drop-down) takes itself: its
// operations, where its profile takes them as messages, and its buttons' keys and clicks. Both kinds of
// sub-panel route them the same way.
#pragma once
#include "ui/menus/MenuPanelCommands.h"
#include "ui/menus/portable/MenuProfile.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <windows.h>

// Hands the message to the panel's OnPanelCommand, OnKey or OnClick (with the bits of the click's lParam
// in clickBits) and gives its result; false for any other message.
template <class Panel>
bool RouteSubPanelMessage(Panel& panel, const MenuProfile& profile, UINT message, WPARAM wParam,
                          LPARAM lParam, LPARAM clickBits, LRESULT& result) {
    if (profile.panelCommands && message == WM_PP_SUBPANEL_COMMAND) {
        result = panel.OnPanelCommand(static_cast<int>(wParam), lParam);
        return true;
    }
    switch (ButtonKeyMessage(*profile.widgets, message)) {
    case WM_PP_BUTTON_KEY:
        panel.OnKey(static_cast<UINT>(wParam));
        break;
    case WM_PP_BUTTON_CLICK:
        panel.OnClick(static_cast<int>(lParam & clickBits));
        break;
    default:
        return false;
    }
    result = 0;
    return true;
}
