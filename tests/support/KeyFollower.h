// Tests of a low-level keyboard hook: a hook of the test's own that tells when a key has been through
// every hook set after it.
#pragma once
#include <windows.h>

#include <atomic>
#include <thread>

// A second low-level hook, set before the one under test and so called after it: once a key came
// through here, the hook under test has taken it.
class KeyFollower {
public:
    KeyFollower() : m_seen(CreateEventW(nullptr, FALSE, FALSE, nullptr)), m_thread([this] { Run(); }) {
        WaitForSingleObject(m_seen, INFINITE); // set once the hook is in place
    }
    ~KeyFollower() {
        PostThreadMessageW(m_id, WM_QUIT, 0, 0); // our own thread: its queue exists from its start
        m_thread.join();
        CloseHandle(m_seen);
    }
    void Expect(DWORD key) {
        m_released = 0;
        m_awaited = key;
    }
    // The release of the key given to Expect came through.
    bool Released() {
        while (m_released != m_awaited)
            if (WaitForSingleObject(m_seen, 10000) != WAIT_OBJECT_0) return false;
        return true;
    }

private:
    static LRESULT CALLBACK Proc(int code, WPARAM message, LPARAM data) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
        if (code == HC_ACTION && (key->flags & LLKHF_UP) && key->vkCode == s_follower->m_awaited) {
            s_follower->m_released = key->vkCode;
            SetEvent(s_follower->m_seen);
        }
        return CallNextHookEx(nullptr, code, message, data);
    }
    void Run() {
        MSG msg;
        PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
        m_id = GetCurrentThreadId();
        s_follower = this;
        HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, Proc, GetModuleHandleW(nullptr), 0);
        SetEvent(m_seen);
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        UnhookWindowsHookEx(hook);
    }

    static inline KeyFollower* s_follower = nullptr;
    HANDLE m_seen;
    std::atomic<DWORD> m_awaited{0}, m_released{0};
    std::atomic<DWORD> m_id{0};
    std::thread m_thread;
};
