// The PC keyboard's key changes as they happen, for the key packet: a low-level keyboard hook on a thread
// of its own keeps the changes of the keys that stand for pendant keys (CPcKeyLatch) and wakes link
// thread 1, which sends them within a key slot. Reading the keys at the key slots alone lost taps: under
// Wine a key that read up is answered from a copy of the keyboard's state up to 50 ms old, so most taps
// shorter than that were never seen; and the keys of a program docked in the pendant's window go to that
// program's threads, where no message of the pendant's own sees them.
//
// The hook looks at those keys only and keeps nothing but their state; every other key passes untouched.
// Keys the pendant types itself (the numeric keypad, the software keyboard, the key sheet, the remote
// client's keys) carry kOwnKeyMark and are passed over: the operator never pressed them, and the key sheet
// already sets its key in the matrix. Keys another program injects (a touch keyboard) count as the
// keyboard's.
//
// Any program of the desktop can list the pendant's threads and post to them, so the hook's thread ends
// only on the link's own stop (an event) and passes over every posted message, WM_QUIT too. A hook can
// still go away, and Windows drops one without a word: its thread gone; its thread held away from its wait
// (suspended by another program, or held in a call), when the system times out the hook's calls; a call
// slower than the system's time-out; the machine asleep or the session locked. Running() says whether a
// hook is in place now; while none is, the link reads the keys at its key slots. Keep() puts a thread back
// within a second and says so when one stops coming back to its wait; the thread sets its hook anew, the
// new one first, after each of the other cases and on a slow cadence for what nothing reports. Gaps()
// counts the stretches in which the hook may have missed keys, so that the reader asks the system about
// every key once the hook is back (a key held through the gap stays held).
//
// The trace has a line for each loss and each return, for each renewal with a cause from outside (a
// notice, a late call), whether or not it found the old hook dropped, and for a routine renewal (the
// cadence, a thread back from a hold) only when it found the old hook dropped: a minute's cadence would
// otherwise fill it.
#pragma once
#include "VpxMain/link/portable/CPcKeyLatch.h"
#include "classlib/AfxWin.h"

#include <atomic>
#include <cstdint>

class CSessionWakeWindow;

class CPcKeyHook {
public:
    // How often Keep() looks at the thread: a hook gone is back within this and link thread 1's longest
    // wait (100 ms).
    static constexpr uint64_t kCheckMs = 500;
    // A thread that has not come back to its wait for this long counts as no hook until it does.
    static constexpr uint64_t kStallMs = 1000;
    // The hook is set anew this often whatever happened: a hook the system dropped without any sign the
    // thread could see leaves the PC keys dead for at most this long. Setting it costs two calls of the
    // system a minute; an operator who found the keys dead for minutes would take the pendant for broken.
    static constexpr uint64_t kRenewMs = 60000;
    // A notice sets the hook anew at most this often after the last time it was set, so that a flood of
    // forged notices costs no more than one renewal (and one trace line) a second.
    static constexpr uint64_t kRenewGapMs = 1000;
    // The extra information (KEYBDINPUT's dwExtraInfo) of every key the pendant sends itself through
    // SendInput; the hook passes over an injected key that carries it.
    static constexpr ULONG_PTR kOwnKeyMark = 0x5054414Bu;
    // Whether the hook passes over a key of these flags and extra information (KBDLLHOOKSTRUCT's).
    static bool IsOwnKey(DWORD flags, ULONG_PTR extraInfo) {
        return (flags & LLKHF_INJECTED) != 0 && extraInfo == kOwnKeyMark;
    }

    // How a hook is set and removed, for tests that must know the handle (to drop the hook behind the
    // object's back) or the moment of its removal; null uses the system's own call. Set them before Start.
    using SetHookFn = HHOOK (*)(HOOKPROC proc);
    using UnhookFn = BOOL (*)(HHOOK hook);
    static void SetHookForTest(SetHookFn set, UnhookFn unhook = nullptr);

    // renewMs: the cadence of the routine renewal (a test shortens it).
    explicit CPcKeyHook(uint64_t renewMs = kRenewMs) : m_renewMs(renewMs) {}
    CPcKeyHook(const CPcKeyHook&) = delete;
    CPcKeyHook& operator=(const CPcKeyHook&) = delete;
    ~CPcKeyHook() { Stop(); }

    // Starts the hook's thread. A press counts while the root owner of the foreground window is
    // `pendantRoot`; `wake` is set after each change the latch takes. False when the thread or the hook
    // could not be made (the keys are then read at the key slots, and Keep() does not try again).
    bool Start(CPcKeyLatch& latch, const std::atomic<HWND>& pendantRoot, HANDLE wake);
    // Ends the thread, which removes its hook, and waits for it (resuming it if another program had
    // suspended it).
    void Stop();
    // Link thread 1, at each pass: a thread that has not come back to its wait for kStallMs counts as no
    // hook until it does; once every kCheckMs, a started hook whose thread has gone is started again.
    // Traced once per loss and once when back.
    void Keep(uint64_t nowMs);
    // A hook is in place now.
    bool Running() const { return m_hooked.load(std::memory_order_relaxed) && !m_stalled.load(); }
    // How many times the hook stopped taking keys (lost, or a call late enough for the system to have
    // dropped it). Read before Running(): a gap that begins after the read is then seen at the next one.
    uint32_t Gaps() const { return m_gaps.load(); }

private:
    static DWORD WINAPI ThreadEntry(void* hook);
    static LRESULT CALLBACK HookProc(int code, WPARAM message, LPARAM data);
    static void OnNotice(void* hook, const char* cause);
    bool StartThread();
    DWORD Run();
    void Pump(HHOOK& hook);
    bool Renew(HHOOK& hook);
    void RunWaitingCalls();
    void Want(const char* cause, bool notice = false);
    void Take(uint32_t virtualKey, bool up);
    void WatchStall(uint64_t nowMs);

    const uint64_t m_renewMs;
    CPcKeyLatch* m_latch = nullptr;
    const std::atomic<HWND>* m_pendantRoot = nullptr;
    HANDLE m_wake = nullptr;
    HANDLE m_thread = nullptr;
    // Set by the stop; the thread's only way to end.
    HANDLE m_stop = nullptr;
    // Set by the thread once its hook is in place (or failed).
    HANDLE m_ready = nullptr;
    std::atomic<bool> m_hooked{false};
    // When the thread last came back to its wait (link clock, ms).
    std::atomic<uint64_t> m_beatMs{0};
    // Link thread 1 found the thread away from its wait for kStallMs.
    std::atomic<bool> m_stalled{false};
    std::atomic<uint32_t> m_gaps{0};
    // A call that ends this long after its key may have outlived the system's time-out.
    DWORD m_slowCallMs = 0;
    bool m_wanted = false;
    bool m_lost = false;
    uint64_t m_nextCheckMs = 0;

    // The hook's thread only: its notice window, why the hook is to be set anew (null: it is not) and
    // whether a notice asked, when it was last set, and the run of late calls under way (one renewal for
    // the whole run) with the first one's lateness.
    CSessionWakeWindow* m_notices = nullptr;
    const char* m_renewCause = nullptr;
    bool m_renewIsNotice = false;
    uint64_t m_setAtMs = 0;
    bool m_lateRun = false;
    long m_lateMs = 0;
};
