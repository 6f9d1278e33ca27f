#include "VpxMain/widgets/menus/MenuEventQueue.h"

#include "VpxMain/core/base/CMenuData.h"
#include "VpxMain/core/base/PendantMessages.h"

void DiscardQueuedMenuEvents(CWnd* owner, UINT message) {
    if (!owner || !owner->GetSafeHwnd()) return;
    MSG queued;
    while (::PeekMessageW(&queued, owner->GetSafeHwnd(), message, message, PM_REMOVE | PM_NOYIELD)) {
        // The focus question carries a plain value; every other event a record or nothing.
        if (queued.wParam != PP_CMD_FOCUS) delete reinterpret_cast<CMenuData*>(queued.lParam);
    }
}
