// The PC keyboard's key changes as they happen, for the key packet: a low-level keyboard hook on a thread
// of its own keeps the changes of the keys that stand for pendant keys (CPcKeyLatch) and wakes link
// thread 1, which sends them within a key slot. Reading the keys at the key slots alone lost taps: under
// Wine a key that read up is answered from a copy of the keyboard's state up to 50 ms old, so most taps
// shorter than that were never seen; and the keys of a program docked in the pendant's window go to that
// program's threads, where no message of the pendant's own sees them.
//
// The hook looks at those keys only and keeps nothing but their state; every other key passes untouched.
//
// Any program of the desktop can list the pendant's threads and post to them, so the hook's thread ends
// only on the link's own stop (an event) and passes over every posted message, WM_QUIT too. A hook can
// still go away: its thread gone, or the hook dropped by the system after a call slower than its time-out
// (Windows does that without a word). Running() says whether a hook is in place now; while none is, the
// link reads the keys at its key slots, and Keep() puts a hook back within a second.
#pragma once
#include "VpxMain/link/portable/CPcKeyLatch.h"
#include "classlib/AfxWin.h"

#include <atomic>

class CPcKeyHook {
public:
    // How often Keep() looks at the thread: a hook gone is back within this and link thread 1's longest
    // wait (100 ms).
    static constexpr uint64_t kCheckMs = 500;

    CPcKeyHook() = default;
    CPcKeyHook(const CPcKeyHook&) = delete;
    CPcKeyHook& operator=(const CPcKeyHook&) = delete;
    ~CPcKeyHook() { Stop(); }

    // Starts the hook's thread. A press counts while the root owner of the foreground window is
    // `pendantRoot`; `wake` is set after each change the latch takes. False when the thread or the hook
    // could not be made (the keys are then read at the key slots, and Keep() does not try again).
    bool Start(CPcKeyLatch& latch, const std::atomic<HWND>& pendantRoot, HANDLE wake);
    // Ends the thread, which removes its hook, and waits for it.
    void Stop();
    // Link thread 1, at each pass: once every kCheckMs, a started hook whose thread has gone is started
    // again. Traced once per loss and once when back.
    void Keep(uint64_t nowMs);
    // A hook is in place now.
    bool Running() const { return m_hooked.load(std::memory_order_relaxed); }

private:
    static DWORD WINAPI ThreadEntry(void* hook);
    static LRESULT CALLBACK HookProc(int code, WPARAM message, LPARAM data);
    bool StartThread();
    DWORD Run();
    void Pump(HHOOK& hook);
    void Take(uint32_t virtualKey, bool up);

    CPcKeyLatch* m_latch = nullptr;
    const std::atomic<HWND>* m_pendantRoot = nullptr;
    HANDLE m_wake = nullptr;
    HANDLE m_thread = nullptr;
    // Set by the stop; the thread's only way to end.
    HANDLE m_stop = nullptr;
    // Set by the thread once its hook is in place (or failed).
    HANDLE m_ready = nullptr;
    std::atomic<bool> m_hooked{false};
    // A call ended later than the system may wait for it: the hook may have been dropped.
    std::atomic<bool> m_slowCall{false};
    // A call that ends this long after its key may have outlived the system's time-out.
    DWORD m_slowCallMs = 0;
    bool m_wanted = false;
    bool m_lost = false;
    uint64_t m_nextCheckMs = 0;
};
