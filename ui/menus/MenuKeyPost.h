// The editor's menu buttons take their keys themselves (MenuButtonKey) and post them to their panel.
#pragma once
#include "ui/menus/portable/MenuButtonKeys.h"
#include "ui/widgets/WidgetApp.h"

#include <windows.h>

// Posts (as the button's key message, WidgetProfile::buttonKeyMessage) or drops the key as the rule
// says; false: the button's own handling takes it.
inline bool PostMenuButtonKey(HWND button, UINT key, UINT flags, UINT keyMessage) {
    constexpr UINT kKeyWasDown = 0x4000; // the key flags' auto-repeat bit
    constexpr int kHeldNavigationKey = 0x9D;
    switch (MenuButtonKey(key, (flags & kKeyWasDown) != 0, IsPendantKeyHeld(kHeldNavigationKey) != 0)) {
    case MenuKeyAction::Post:
        ::PostMessageW(::GetParent(button), keyMessage, key, 0);
        return true;
    case MenuKeyAction::Drop:
        return true;
    case MenuKeyAction::PassOn:
        break;
    }
    return false;
}
