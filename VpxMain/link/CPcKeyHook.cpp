#include "VpxMain/link/CPcKeyHook.h"

#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/link/ControllerLink.h"

#include <algorithm>

namespace {

// The hook of the thread that runs it: the system calls the procedure on that thread, inside its
// message loop.
thread_local CPcKeyHook* t_hook = nullptr;

// Messages taken between two looks at the stop: a flood of posts cannot hold the thread from it.
constexpr int kMessagesPerLook = 64;
// A call that ends this long after its key counts as slow, unless the system waits less (Windows reads
// its time-out from the user's settings; without the value it waits longer than this).
constexpr DWORD kSlowCallMs = 200;

DWORD SlowCallBound() {
    DWORD timeout = 0, size = sizeof timeout;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LowLevelHooksTimeout", RRF_RT_REG_DWORD,
                     nullptr, &timeout, &size) == ERROR_SUCCESS &&
        timeout > 0)
        return std::min(timeout, kSlowCallMs);
    return kSlowCallMs;
}

HHOOK SetHook(LRESULT(CALLBACK* proc)(int, WPARAM, LPARAM)) {
    return SetWindowsHookExW(WH_KEYBOARD_LL, proc, GetModuleHandleW(nullptr), 0);
}

} // namespace

bool CPcKeyHook::Start(CPcKeyLatch& latch, const std::atomic<HWND>& pendantRoot, HANDLE wake) {
    if (m_thread) return true;
    m_latch = &latch;
    m_pendantRoot = &pendantRoot;
    m_wake = wake;
    m_slowCallMs = SlowCallBound();
    m_lost = false;
    m_nextCheckMs = 0;
    if (!m_stop) m_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_ready) m_ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_stop || !m_ready) return false;
    ResetEvent(m_stop);
    if (!StartThread()) return false;
    const HANDLE either[] = {m_ready, m_thread};
    WaitForMultipleObjects(2, either, FALSE, INFINITE); // the hook is set (or not) at once
    m_wanted = Running();
    if (!m_wanted) Stop(); // no hook to be had: the keys are read at the key slots
    return m_wanted;
}

bool CPcKeyHook::StartThread() {
    ResetEvent(m_ready);
    m_thread = CreateThread(nullptr, 0, ThreadEntry, this, 0, nullptr);
    // The hook answers the whole desktop's keyboard: its thread must never wait behind others.
    if (m_thread) SetThreadPriority(m_thread, THREAD_PRIORITY_TIME_CRITICAL);
    return m_thread != nullptr;
}

void CPcKeyHook::Stop() {
    m_wanted = false;
    if (m_thread) {
        // The event stays set: the thread's one wait ends on it, and it looks at it again after every
        // few messages it takes, so that it returns within a hook call and a batch of messages.
        SetEvent(m_stop);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    m_hooked = false;
    for (HANDLE* e : {&m_stop, &m_ready}) {
        if (*e) CloseHandle(*e);
        *e = nullptr;
    }
}

void CPcKeyHook::Keep(uint64_t nowMs) {
    if (!m_wanted || nowMs < m_nextCheckMs) return;
    m_nextCheckMs = nowMs + kCheckMs;
    if (m_thread && WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT) {
        if (m_lost && Running()) {
            m_lost = false;
            if (PendantTraceOn()) WriteTraceLine("pchook back cause=thread-gone");
        }
        return;
    }
    // The thread has gone, and its hook with it.
    m_hooked = false;
    if (!m_lost) {
        m_lost = true;
        if (PendantTraceOn()) WriteTraceLine("pchook lost cause=thread-gone");
    }
    if (m_thread) CloseHandle(m_thread);
    m_thread = nullptr;
    // What the latch kept is from before the gap, and releases made in it were never seen.
    m_latch->Clear();
    StartThread(); // no wait: it says when its hook is in place, and one that failed is tried again
}

DWORD WINAPI CPcKeyHook::ThreadEntry(void* hook) { return static_cast<CPcKeyHook*>(hook)->Run(); }

DWORD CPcKeyHook::Run() {
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE); // makes the thread's message queue
    t_hook = this;
    HHOOK hook = SetHook(HookProc);
    m_hooked = hook != nullptr;
    SetEvent(m_ready);
    if (!hook) return 0;
    Pump(hook);
    m_hooked = false;
    UnhookWindowsHookEx(hook);
    t_hook = nullptr;
    return 0;
}

// Takes the hook's calls (the system sends them to this thread's queue) until the stop. Posted messages
// are passed over unread, WM_QUIT among them. After a slow call the hook is set anew (Windows may have
// dropped the old one), the new one first so that no key falls between.
void CPcKeyHook::Pump(HHOOK& hook) {
    for (;;) {
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(1, &m_stop, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken != WAIT_OBJECT_0 + 1) return; // the stop, or a wait that failed (the link starts a new one)
        MSG msg;
        for (int i = 0; i < kMessagesPerLook && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
            if (msg.hwnd) DispatchMessageW(&msg);
        if (!m_slowCall.exchange(false)) continue;
        HHOOK fresh = SetHook(HookProc);
        if (!fresh) return;        // the link starts a new thread
        UnhookWindowsHookEx(hook); // fails when the system had dropped it
        hook = fresh;
        m_hooked = true;
        if (PendantTraceOn()) WriteTraceLine("pchook back cause=slow-call");
    }
}

LRESULT CALLBACK CPcKeyHook::HookProc(int code, WPARAM message, LPARAM data) {
    if (code != HC_ACTION || !t_hook) return CallNextHookEx(nullptr, code, message, data);
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    t_hook->Take(key->vkCode, (key->flags & LLKHF_UP) != 0);
    const LRESULT result = CallNextHookEx(nullptr, code, message, data);
    // The system's time-out runs from the key's sending to this return: signed, for a stamp in the future.
    const auto late = static_cast<LONG>(GetTickCount() - key->time);
    if (late > static_cast<LONG>(t_hook->m_slowCallMs) && t_hook->m_hooked.exchange(false)) {
        t_hook->m_slowCall = true;
        if (PendantTraceOn()) WriteTraceLine("pchook lost cause=slow-call late=%ld", static_cast<long>(late));
    }
    return result;
}

void CPcKeyHook::Take(uint32_t virtualKey, bool up) {
    const int index = CPcKeyLatch::IndexOf(virtualKey);
    if (index < 0) return;
    bool changed;
    if (up) {
        changed = m_latch->Release(index);
    } else {
        // Asked only for the pendant's keys, and only when one goes down.
        HWND root = m_pendantRoot->load();
        HWND front = GetForegroundWindow();
        const bool inFront = root && front && GetAncestor(front, GA_ROOTOWNER) == root;
        changed = m_latch->Press(index, LinkClockUs() / 1000, inFront);
    }
    if (changed) SetEvent(m_wake);
}
