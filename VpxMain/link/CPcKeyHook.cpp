#include "VpxMain/link/CPcKeyHook.h"

#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/link/CSessionWakeWindow.h"
#include "VpxMain/link/ControllerLink.h"

#include <algorithm>
#include <utility>

namespace {

// The hook of the thread that runs it: the system calls the procedure on that thread, inside its
// message loop.
thread_local CPcKeyHook* t_hook = nullptr;

// Messages taken between two looks at the stop: a flood of posts cannot hold the thread from it.
constexpr int kMessagesPerLook = 64;
// A call that ends this long after its key counts as slow, unless the system waits less (Windows reads
// its time-out from the user's settings; without the value it waits longer than this).
constexpr DWORD kSlowCallMs = 200;
// The thread comes back to its wait at least this often, also when nothing happens, so that its beat
// says it is not held.
constexpr DWORD kBeatMs = 250;

// Why the hook is set anew. The routine ones are traced only when they find the old hook dropped.
constexpr char kCauseSlowCall[] = "slow-call";
constexpr char kCauseHeld[] = "held";
constexpr char kCauseCadence[] = "cadence";

std::atomic<CPcKeyHook::SetHookFn> g_setHookForTest{nullptr};
std::atomic<CPcKeyHook::UnhookFn> g_unhookForTest{nullptr};

DWORD SlowCallBound() {
    DWORD timeout = 0, size = sizeof timeout;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LowLevelHooksTimeout", RRF_RT_REG_DWORD,
                     nullptr, &timeout, &size) == ERROR_SUCCESS &&
        timeout > 0)
        return std::min(timeout, kSlowCallMs);
    return kSlowCallMs;
}

HHOOK SetHook(HOOKPROC proc) {
    if (CPcKeyHook::SetHookFn set = g_setHookForTest.load()) return set(proc);
    return SetWindowsHookExW(WH_KEYBOARD_LL, proc, GetModuleHandleW(nullptr), 0);
}

BOOL Unhook(HHOOK hook) {
    if (CPcKeyHook::UnhookFn unhook = g_unhookForTest.load()) return unhook(hook);
    return UnhookWindowsHookEx(hook);
}

uint64_t NowMs() { return LinkClockUs() / 1000; }

} // namespace

void CPcKeyHook::SetHookForTest(SetHookFn set, UnhookFn unhook) {
    g_setHookForTest = set;
    g_unhookForTest = unhook;
}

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
    m_beatMs = NowMs(); // a new thread is not a held one
    m_stalled = false;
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
        // A thread that another program suspended would hold the pendant's exit for good: it is let run.
        while (WaitForSingleObject(m_thread, kStallMs) == WAIT_TIMEOUT)
            for (DWORD count = ResumeThread(m_thread); count != DWORD(-1) && count > 1;)
                count = ResumeThread(m_thread);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    m_hooked = false;
    m_stalled = false;
    for (HANDLE* e : {&m_stop, &m_ready}) {
        if (*e) CloseHandle(*e);
        *e = nullptr;
    }
}

void CPcKeyHook::Keep(uint64_t nowMs) {
    if (!m_wanted) return;
    WatchStall(nowMs);
    if (nowMs < m_nextCheckMs) return;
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
        ++m_gaps;
        if (PendantTraceOn()) WriteTraceLine("pchook lost cause=thread-gone");
    }
    if (m_thread) CloseHandle(m_thread);
    m_thread = nullptr;
    // What the latch kept is from before the gap, and releases made in it were never seen.
    m_latch->Clear();
    StartThread(); // no wait: it says when its hook is in place, and one that failed is tried again
}

// A thread that does not come back to its wait takes no key: the keys are read at the key slots until it
// does. The thread sets its hook anew when it comes back (the system may have dropped it meanwhile).
void CPcKeyHook::WatchStall(uint64_t nowMs) {
    if (!m_thread || m_lost) return;
    const uint64_t beat = m_beatMs.load();
    const bool stalled = nowMs > beat && nowMs - beat > kStallMs;
    if (stalled == m_stalled.load()) return;
    m_stalled = stalled;
    // The latch is not read meanwhile: what it kept is from before the stall.
    if (stalled) {
        m_latch->Clear();
        ++m_gaps;
    }
    if (PendantTraceOn()) WriteTraceLine("pchook %s cause=stalled", stalled ? "lost" : "back");
}

DWORD WINAPI CPcKeyHook::ThreadEntry(void* hook) { return static_cast<CPcKeyHook*>(hook)->Run(); }

DWORD CPcKeyHook::Run() {
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE); // makes the thread's message queue
    t_hook = this;
    // The notices first: registering them may wait for the system's session service, and no key waits
    // for this thread before its hook is set. Without them the cadence alone covers a sleep or a lock.
    CSessionWakeWindow notices;
    notices.Create(&CPcKeyHook::OnNotice, this);
    m_notices = &notices;
    HHOOK hook = SetHook(HookProc);
    m_hooked = hook != nullptr;
    m_setAtMs = NowMs();
    m_renewCause = nullptr;
    m_lateRun = false;
    SetEvent(m_ready);
    if (!hook) {
        m_notices = nullptr;
        return 0;
    }
    Pump(hook);
    m_hooked = false;
    m_notices = nullptr;
    notices.Destroy();
    Unhook(hook);
    t_hook = nullptr;
    return 0;
}

// Takes the hook's calls (the system sends them to this thread's queue) until the stop. Posted messages
// are passed over unread, WM_QUIT among them; those of the notice window are dispatched to it. Each time
// round it records its beat and sets the hook anew when there is a cause.
void CPcKeyHook::Pump(HHOOK& hook) {
    uint64_t beat = NowMs();
    for (;;) {
        const uint64_t now = NowMs();
        // Held from its wait longer than the system waits for a call: a call may have timed out.
        if (now - beat > kBeatMs + m_slowCallMs) Want(kCauseHeld);
        if (now - m_setAtMs >= m_renewMs) Want(kCauseCadence);
        const bool due = m_renewCause && (!m_renewIsNotice || now - m_setAtMs >= kRenewGapMs);
        if (due && !Renew(hook)) return; // the link starts a new thread
        beat = now;
        m_beatMs = now;
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(1, &m_stop, kBeatMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_TIMEOUT) continue;
        if (woken != WAIT_OBJECT_0 + 1) return; // the stop, or a wait that failed (the link starts a new one)
        MSG msg;
        for (int i = 0; i < kMessagesPerLook && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
            if (msg.hwnd) DispatchMessageW(&msg);
    }
}

// Sets the hook anew, the new one first so that no key falls between, and takes the calls already sent
// to the old one before removing it; removing it fails when the system had dropped it.
bool CPcKeyHook::Renew(HHOOK& hook) {
    HHOOK fresh = SetHook(HookProc);
    if (!fresh) return false;
    RunWaitingCalls();
    const bool dropped = !Unhook(hook);
    hook = fresh;
    m_hooked = true;
    m_setAtMs = NowMs();
    const char* cause = std::exchange(m_renewCause, nullptr);
    const bool routine = cause == kCauseCadence || cause == kCauseHeld;
    // This thread answers the desktop's keys now: a failed session registration is tried again only once
    // the session service is ready, as the call may wait for it until then, past the system's time-out.
    if (cause == kCauseCadence && m_notices) m_notices->RetryFailedRegistration();
    if (!PendantTraceOn() || (routine && !dropped)) return true;
    if (cause == kCauseSlowCall)
        WriteTraceLine("pchook renewed cause=%s dropped=%d late=%ld", cause, dropped ? 1 : 0, m_lateMs);
    else
        WriteTraceLine("pchook renewed cause=%s dropped=%d", cause, dropped ? 1 : 0);
    return true;
}

// The system makes a hook's calls as messages sent to this thread: one sent to the old hook before the
// new one was set waits in the queue, and whether the system still makes it once its hook is gone is not
// documented. Taken here, it reaches the latch either way. A key sent meanwhile passes through both hooks
// and is taken twice, which changes nothing (a press or a release is the same the second time). Bounded,
// as any program may send to the notice window meanwhile.
void CPcKeyHook::RunWaitingCalls() {
    MSG msg;
    for (int i = 0; i < kMessagesPerLook && (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE); ++i)
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

// The first cause stands until the hook is set anew; one that must not wait takes the place of a notice.
void CPcKeyHook::Want(const char* cause, bool notice) {
    if (m_renewCause && (notice || !m_renewIsNotice)) return;
    m_renewCause = cause;
    m_renewIsNotice = notice;
}

// Any program can post a notice: one sets the hook anew at most once a second.
void CPcKeyHook::OnNotice(void* hook, const char* cause) {
    static_cast<CPcKeyHook*>(hook)->Want(cause, true);
}

LRESULT CALLBACK CPcKeyHook::HookProc(int code, WPARAM message, LPARAM data) {
    if (code != HC_ACTION || !t_hook) return CallNextHookEx(nullptr, code, message, data);
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    CPcKeyHook& self = *t_hook;
    if (!IsOwnKey(key->flags, key->dwExtraInfo)) self.Take(key->vkCode, (key->flags & LLKHF_UP) != 0);
    const LRESULT result = CallNextHookEx(nullptr, code, message, data);
    // The system's time-out runs from the key's sending to this return: signed, for a stamp in the future.
    // A run of late calls (a program that stamps its keys with an old time makes one) sets the hook anew
    // once; until then the keys are read at the key slots.
    const auto late = static_cast<LONG>(GetTickCount() - key->time);
    if (late <= static_cast<LONG>(self.m_slowCallMs)) {
        self.m_lateRun = false;
    } else if (!self.m_lateRun) {
        self.m_lateRun = true;
        self.m_lateMs = late;
        // In this order: a reader that sees the new count sees the hook out of place too.
        self.m_hooked = false;
        ++self.m_gaps;
        // Before any other cause: the renewal is then traced with the lateness.
        self.m_renewCause = kCauseSlowCall;
        self.m_renewIsNotice = false;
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
