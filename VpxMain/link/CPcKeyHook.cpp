#include "VpxMain/link/CPcKeyHook.h"

#include "VpxMain/link/ControllerLink.h"

namespace {
// The hook of the thread that runs it: the system calls the procedure on that thread, inside its
// message loop.
thread_local CPcKeyHook* t_hook = nullptr;
} // namespace

bool CPcKeyHook::Start(CPcKeyLatch& latch, const std::atomic<HWND>& pendantRoot, HANDLE wake) {
    if (m_thread) return true;
    m_latch = &latch;
    m_pendantRoot = &pendantRoot;
    m_wake = wake;
    m_installed = false;
    m_ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_ready) return false;
    m_thread = CreateThread(nullptr, 0, ThreadEntry, this, 0, &m_threadId);
    if (m_thread) {
        // The hook answers the whole desktop's keyboard: its thread must never wait behind others.
        SetThreadPriority(m_thread, THREAD_PRIORITY_TIME_CRITICAL);
        const HANDLE either[] = {m_ready, m_thread};
        WaitForMultipleObjects(2, either, FALSE, INFINITE);
    }
    CloseHandle(m_ready);
    m_ready = nullptr;
    if (m_thread && !m_installed) {
        WaitForSingleObject(m_thread, INFINITE); // it returns once it found no hook
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    return m_thread != nullptr;
}

void CPcKeyHook::Stop() {
    if (!m_thread) return;
    // The thread's queue exists (it was ready): the message cannot be lost.
    PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
}

DWORD WINAPI CPcKeyHook::ThreadEntry(void* hook) { return static_cast<CPcKeyHook*>(hook)->Run(); }

DWORD CPcKeyHook::Run() {
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE); // makes the thread's message queue
    t_hook = this;
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, HookProc, GetModuleHandleW(nullptr), 0);
    m_installed = hook != nullptr;
    SetEvent(m_ready);
    if (!hook) return 0;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    UnhookWindowsHookEx(hook);
    t_hook = nullptr;
    return 0;
}

LRESULT CALLBACK CPcKeyHook::HookProc(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION && t_hook) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
        t_hook->Take(key->vkCode, (key->flags & LLKHF_UP) != 0);
    }
    return CallNextHookEx(nullptr, code, message, data);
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
