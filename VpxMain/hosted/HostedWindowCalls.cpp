#include "VpxMain/hosted/HostedWindowCalls.h"

void PlaceHostedWindow(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    ::SetWindowPos(window, insertAfter, x, y, width, height, flags | SWP_ASYNCWINDOWPOS);
}

bool SendToHostedWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                        DWORD_PTR* answer) {
    DWORD_PTR ignored = 0;
    return ::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, timeoutMs,
                                 answer ? answer : &ignored) != 0;
}

bool HostedWindowAnswers(HWND window, UINT timeoutMs) {
    return SendToHostedWindow(window, WM_NULL, 0, 0, timeoutMs);
}
