#include "shared/Foreground.h"

#include <climits>

namespace {

ForegroundCalls g_calls;

BOOL SetForeground(HWND window) {
    return g_calls.setForeground ? g_calls.setForeground(window) : ::SetForegroundWindow(window);
}

BOOL AllowSetForeground(DWORD processId) {
    return g_calls.allowSetForeground ? g_calls.allowSetForeground(processId)
                                      : ::AllowSetForegroundWindow(processId);
}

BOOL Flash(FLASHWINFO* info) { return g_calls.flash ? g_calls.flash(info) : ::FlashWindowEx(info); }

bool OfThisProcess(HWND window) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    return process == ::GetCurrentProcessId();
}

} // namespace

bool BringToFront(HWND window) {
    if (!window || !::IsWindow(window)) return false;
    if (SetForeground(window)) return true;
    // Positioning a window of another thread waits for that thread unless it is asynchronous; the window
    // moved here is ours or that of a program we raise, which may hang.
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    if (!OfThisProcess(window)) flags |= SWP_ASYNCWINDOWPOS;
    // The owner first, then the window above it: a request and the pendant screen it belongs to both come
    // above the program in front, whether or not the system moves an owner with its popup.
    HWND root = ::GetAncestor(window, GA_ROOT), owner = ::GetAncestor(window, GA_ROOTOWNER);
    if (owner != root) ::SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, flags);
    ::SetWindowPos(root, HWND_TOP, 0, 0, 0, 0, flags);
    FLASHWINFO flash{sizeof flash, owner, FLASHW_TRAY | FLASHW_TIMERNOFG, UINT_MAX, 0};
    Flash(&flash);
    return false;
}

void StopFlashing(HWND window) {
    if (!window || !::IsWindow(window)) return;
    FLASHWINFO stop{sizeof stop, ::GetAncestor(window, GA_ROOTOWNER), FLASHW_STOP, 0, 0};
    Flash(&stop);
}

void LetTakeFront(HWND window) {
    if (!window || !::IsWindow(window)) return;
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    LetProcessTakeFront(process);
}

void LetProcessTakeFront(DWORD processId) {
    if (processId) AllowSetForeground(processId);
}

void SetForegroundCallsForTest(const ForegroundCalls* calls) { g_calls = calls ? *calls : ForegroundCalls{}; }
