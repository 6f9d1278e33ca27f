// Windows' rule for a program it counts as not responding, which Wine never applies (Wine counts no thread
// as hung): IsHungAppWindow says so for the windows a test names, and a send with SMTO_ABORTIFHUNG to one
// of them fails at once, as SendMessageTimeout does on Windows. Every send of the hosted-window calls is
// recorded with its flags. One rule at a time, on the test's thread.
#pragma once
#include "VpxMain/hosted/HostedWindowCalls.h"

#include <set>
#include <vector>

class WindowsHangRule {
public:
    struct Send {
        HWND window;
        UINT message;
        ULONG_PTR code; // a WM_COPYDATA's data word, else 0
        UINT flags;
    };
    std::set<HWND> hung;
    std::vector<Send> sends;

    WindowsHangRule() : m_previous(ReplaceHostedWindowSystem({&SendTimeout, &IsHung})) { s_rule = this; }
    ~WindowsHangRule() {
        ReplaceHostedWindowSystem(m_previous);
        s_rule = nullptr;
    }
    WindowsHangRule(const WindowsHangRule&) = delete;
    WindowsHangRule& operator=(const WindowsHangRule&) = delete;

private:
    static LRESULT WINAPI SendTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                                      UINT timeoutMs, PDWORD_PTR result) {
        const ULONG_PTR code =
            message == WM_COPYDATA && lParam ? reinterpret_cast<const COPYDATASTRUCT*>(lParam)->dwData : 0;
        s_rule->sends.push_back({window, message, code, flags});
        if ((flags & SMTO_ABORTIFHUNG) && s_rule->hung.count(window)) {
            ::SetLastError(ERROR_TIMEOUT);
            return 0;
        }
        return ::SendMessageTimeoutW(window, message, wParam, lParam, flags, timeoutMs, result);
    }
    static BOOL WINAPI IsHung(HWND window) {
        return s_rule->hung.count(window) ? TRUE : ::IsHungAppWindow(window);
    }

    static inline WindowsHangRule* s_rule = nullptr;
    HostedWindowSystem m_previous;
};
