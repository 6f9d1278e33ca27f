#include "ui/menus/MenuEventQueue.h"

#include "shared/PostedMessage.h"
#include "ui/base/CMenuData.h"
#include "ui/base/portable/PendantMessages.h"

void DiscardQueuedMenuEvents(CWnd* owner, UINT message) {
    if (!owner || !owner->GetSafeHwnd()) return;
    MSG queued;
    bool quit = false;
    int quitCode = 0;
    while (::PeekMessageW(&queued, owner->GetSafeHwnd(), message, message, PM_REMOVE | PM_NOYIELD)) {
        // A filtered peek still hands back a pending WM_QUIT: it belongs to the message loop and goes back
        // once the events are gone.
        if (queued.message == WM_QUIT) {
            quit = true;
            quitCode = static_cast<int>(queued.wParam);
            continue;
        }
        // The focus question carries a plain value; every other event the token of a record, or nothing.
        if (queued.wParam != PP_CMD_FOCUS) DropPosted<CMenuData>(queued.lParam);
    }
    if (quit) ::PostQuitMessage(quitCode);
}
