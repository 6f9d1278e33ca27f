// Windows' rule for a program it counts as not responding, which Wine never applies (Wine counts no thread
// as hung): IsHungAppWindow says so for the windows a test names, a send with SMTO_ABORTIFHUNG to one of
// them fails at once, as SendMessageTimeout does on Windows, and a probe sent to one without waiting is
// answered only once the test lets the window answer again (Unhang), as a program that takes its messages
// again would. Every send of the hosted-window calls is recorded with its flags and its bound; the clock of
// the checks may be moved on (later). One rule at a time; sends may come from other threads (a liveness
// probe's), the rule's sets are changed on the test's thread only.
#pragma once
#include "VpxMain/hosted/HostedWindowCalls.h"
#include "classlib/SlimLock.h"

#include <mutex>
#include <set>
#include <vector>

class WindowsHangRule {
public:
    struct Send {
        HWND window;
        UINT message;
        ULONG_PTR code; // a WM_COPYDATA's data word, else 0
        UINT flags;
        UINT timeoutMs;
    };
    std::set<HWND> hung;
    // Written under the lock; read it through Sends() while another thread may send.
    std::vector<Send> sends;
    // How far the clock of the checks runs ahead of the system's (a hold this long ago is past its grace).
    ULONGLONG laterMs = 0;

    WindowsHangRule() : m_previous(ReplaceHostedWindowSystem({&SendTimeout, &IsHung, &SendCallback, &Now})) {
        s_rule = this;
    }
    ~WindowsHangRule() {
        ReplaceHostedWindowSystem(m_previous);
        s_rule = nullptr;
    }
    WindowsHangRule(const WindowsHangRule&) = delete;
    WindowsHangRule& operator=(const WindowsHangRule&) = delete;

    std::vector<Send> Sends() {
        std::lock_guard<SlimLock> hold(m_lock);
        return sends;
    }
    // The window answers again: the probes it held back go to it now.
    void Unhang(HWND window) {
        hung.erase(window);
        std::vector<Probe> kept;
        for (auto at = m_probes.begin(); at != m_probes.end();) {
            if (at->window == window) {
                kept.push_back(*at);
                at = m_probes.erase(at);
            } else {
                ++at;
            }
        }
        for (const Probe& p : kept) ::SendMessageCallbackW(p.window, p.message, 0, 0, p.answered, p.data);
    }
    // The probes sent so far that wait for a hung window.
    size_t HeldProbes() const { return m_probes.size(); }

private:
    struct Probe {
        HWND window;
        UINT message;
        SENDASYNCPROC answered;
        ULONG_PTR data;
    };
    static LRESULT WINAPI SendTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                                      UINT timeoutMs, PDWORD_PTR result) {
        const ULONG_PTR code =
            message == WM_COPYDATA && lParam ? reinterpret_cast<const COPYDATASTRUCT*>(lParam)->dwData : 0;
        {
            std::lock_guard<SlimLock> hold(s_rule->m_lock);
            s_rule->sends.push_back({window, message, code, flags, timeoutMs});
        }
        if ((flags & SMTO_ABORTIFHUNG) && s_rule->hung.count(window)) {
            ::SetLastError(ERROR_TIMEOUT);
            return 0;
        }
        return ::SendMessageTimeoutW(window, message, wParam, lParam, flags, timeoutMs, result);
    }
    static BOOL WINAPI IsHung(HWND window) {
        return s_rule->hung.count(window) ? TRUE : ::IsHungAppWindow(window);
    }
    static BOOL WINAPI SendCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    SENDASYNCPROC answered, ULONG_PTR data) {
        if (!s_rule->hung.count(window))
            return ::SendMessageCallbackW(window, message, wParam, lParam, answered, data);
        if (!::IsWindow(window)) return FALSE;
        s_rule->m_probes.push_back({window, message, answered, data});
        return TRUE;
    }
    static ULONGLONG Now() { return HostedClockOfSystem() + s_rule->laterMs; }
    static ULONGLONG HostedClockOfSystem() {
        return s_rule->m_previous.nowMs ? s_rule->m_previous.nowMs() : ::GetTickCount64();
    }

    static inline WindowsHangRule* s_rule = nullptr;
    HostedWindowSystem m_previous;
    SlimLock m_lock;
    std::vector<Probe> m_probes;
};
