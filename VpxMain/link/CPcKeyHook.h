// The PC keyboard's key changes as they happen, for the key packet: a low-level keyboard hook on a thread
// of its own keeps the changes of the keys that stand for pendant keys (CPcKeyLatch) and wakes link
// thread 1, which sends them within a key slot. Reading the keys at the key slots alone lost taps: under
// Wine a key that read up is answered from a copy of the keyboard's state up to 50 ms old, so most taps
// shorter than that were never seen; and the keys of a program docked in the pendant's window go to that
// program's threads, where no message of the pendant's own sees them.
//
// The hook looks at those keys only and keeps nothing but their state; every other key passes untouched.
#pragma once
#include "VpxMain/link/portable/CPcKeyLatch.h"
#include "classlib/AfxWin.h"

#include <atomic>

class CPcKeyHook {
public:
    CPcKeyHook() = default;
    CPcKeyHook(const CPcKeyHook&) = delete;
    CPcKeyHook& operator=(const CPcKeyHook&) = delete;
    ~CPcKeyHook() { Stop(); }

    // Starts the hook's thread. A press counts while the root owner of the foreground window is
    // `pendantRoot`; `wake` is set after each change the latch takes. False when the thread or the hook
    // could not be made (the keys are then read at the key slots).
    bool Start(CPcKeyLatch& latch, const std::atomic<HWND>& pendantRoot, HANDLE wake);
    // Removes the hook and waits for its thread, which ends at once.
    void Stop();
    bool Running() const { return m_thread != nullptr; }

private:
    static DWORD WINAPI ThreadEntry(void* hook);
    static LRESULT CALLBACK HookProc(int code, WPARAM message, LPARAM data);
    DWORD Run();
    void Take(uint32_t virtualKey, bool up);

    CPcKeyLatch* m_latch = nullptr;
    const std::atomic<HWND>* m_pendantRoot = nullptr;
    HANDLE m_wake = nullptr;
    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
    // Set by the thread once its hook is in place (or failed): its message queue exists from then on.
    HANDLE m_ready = nullptr;
    bool m_installed = false;
};
