#include "Vpx/LauncherWait.h"

#include "classlib/MessagePump.h"

namespace {
bool IsInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}
} // namespace

bool WaitDroppingInput(HANDLE event, DWORD milliseconds) {
    DWORD start = ::GetTickCount();
    DWORD count = event ? 1 : 0;
    for (;;) {
        DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= milliseconds) return false;
        DWORD woke = ::MsgWaitForMultipleObjects(count, &event, FALSE, milliseconds - elapsed, QS_ALLINPUT);
        if (event && woke == WAIT_OBJECT_0) return true;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Left for the loop that owns the thread.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return event && ::WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
            }
            if (!IsInput(msg.message)) AfxDispatchOne(&msg);
        }
    }
}

void DropQueuedInput() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (::PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}
