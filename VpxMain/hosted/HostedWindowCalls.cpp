#include "VpxMain/hosted/HostedWindowCalls.h"

namespace {

HostedWindowSystem g_system{::SendMessageTimeoutW, ::IsHungAppWindow};

} // namespace

void PlaceHostedWindow(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    ::SetWindowPos(window, insertAfter, x, y, width, height, flags | SWP_ASYNCWINDOWPOS);
}

UINT HostedSendFlags(bool insideProgramRequest) {
    return insideProgramRequest || ::InSendMessage() ? SMTO_NORMAL : SMTO_ABORTIFHUNG;
}

bool SendToHostedWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                        DWORD_PTR* answer, bool insideProgramRequest) {
    DWORD_PTR ignored = 0;
    return g_system.sendMessageTimeout(window, message, wParam, lParam, HostedSendFlags(insideProgramRequest),
                                       timeoutMs, answer ? answer : &ignored) != 0;
}

bool HostedWindowHung(HWND window) { return !::InSendMessage() && g_system.isHungAppWindow(window); }

bool HostedWindowAnswers(HWND window, UINT timeoutMs) {
    return !HostedWindowHung(window) && SendToHostedWindow(window, WM_NULL, 0, 0, timeoutMs);
}

HostedWindowSystem ReplaceHostedWindowSystem(HostedWindowSystem calls) {
    const HostedWindowSystem previous = g_system;
    g_system = calls;
    return previous;
}
