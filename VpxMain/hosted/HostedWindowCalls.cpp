#include "VpxMain/hosted/HostedWindowCalls.h"

#include "VpxMain/base/portable/ThreadHolds.h"

namespace {

HostedWindowSystem g_system{::SendMessageTimeoutW, ::IsHungAppWindow, ::SendMessageCallbackW, HoldClockMs};

void DeliverSentMessages() {
    MSG msg;
    // Peeking delivers the messages sent to this thread; posted ones stay queued.
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

} // namespace

void PlaceHostedWindow(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    ::SetWindowPos(window, insertAfter, x, y, width, height, flags | SWP_ASYNCWINDOWPOS);
}

bool TakeSentMessages() {
    if (!(HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE)) return false;
    DeliverSentMessages();
    NoteThreadHeld();
    return true;
}

bool WaitTakingSentMessages(DWORD milliseconds, HANDLE until, bool* abandoned) {
    if (abandoned) *abandoned = false;
    const DWORD handles = until ? 1 : 0;
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        const DWORD left = now < end ? static_cast<DWORD>(end - now) : 0;
        // The handle is looked at once even when the bound has passed.
        const DWORD woken =
            ::MsgWaitForMultipleObjectsEx(handles, until ? &until : nullptr, left, QS_SENDMESSAGE, 0);
        if (woken == WAIT_OBJECT_0 + handles) {
            DeliverSentMessages();
            if (left == 0) return false;
            continue;
        }
        if (until && woken == WAIT_ABANDONED_0) {
            if (abandoned) *abandoned = true;
            return true;
        }
        return until && woken == WAIT_OBJECT_0;
    }
}

bool HungVerdictCouldBeOurs() {
    return hosted::VerdictCouldBeOurs(::InSendMessage() != FALSE, ThreadHeldNow(), ThreadHoldEndedMs(),
                                      g_system.nowMs());
}

UINT HostedSendFlags() { return HungVerdictCouldBeOurs() ? SMTO_NORMAL : SMTO_ABORTIFHUNG; }

bool SendToHostedWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                        DWORD_PTR* answer) {
    TakeSentMessages();
    DWORD_PTR ignored = 0;
    return g_system.sendMessageTimeout(window, message, wParam, lParam, HostedSendFlags(), timeoutMs,
                                       answer ? answer : &ignored) != 0;
}

bool SendToHostedWindowWithin(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                              DWORD_PTR* answer) {
    DWORD_PTR ignored = 0;
    return g_system.sendMessageTimeout(window, message, wParam, lParam, SMTO_NORMAL, timeoutMs,
                                       answer ? answer : &ignored) != 0;
}

bool HostedWindowNotResponding(HWND window) {
    TakeSentMessages();
    return !HungVerdictCouldBeOurs() && g_system.isHungAppWindow(window);
}

bool SystemCountsNotResponding(HWND window) { return g_system.isHungAppWindow(window) != FALSE; }

bool HostedWindowResponds(HWND window, UINT timeoutMs) {
    return !HostedWindowNotResponding(window) && SendToHostedWindow(window, WM_NULL, 0, 0, timeoutMs);
}

bool HostedWindowRespondsBlocked(HWND window, UINT timeoutMs) {
    DWORD_PTR ignored = 0;
    return g_system.sendMessageTimeout(window, WM_NULL, 0, 0, SMTO_BLOCK, timeoutMs, &ignored) != 0;
}

bool ProbeHostedWindow(HWND window, SENDASYNCPROC returned, ULONG_PTR data) {
    return g_system.sendMessageCallback(window, WM_NULL, 0, 0, returned, data) != FALSE;
}

ULONGLONG HostedClockMs() { return g_system.nowMs(); }

HostedWindowSystem ReplaceHostedWindowSystem(HostedWindowSystem calls) {
    const HostedWindowSystem previous = g_system;
    g_system = calls;
    return previous;
}
