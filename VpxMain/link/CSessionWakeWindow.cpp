#include "VpxMain/link/CSessionWakeWindow.h"

#include <atomic>

namespace {

using RegisterSessionFn = BOOL(WINAPI*)(HWND, DWORD);
using UnregisterSessionFn = BOOL(WINAPI*)(HWND);
using RegisterResumeFn = HPOWERNOTIFY(WINAPI*)(HANDLE, DWORD);
using UnregisterResumeFn = BOOL(WINAPI*)(HPOWERNOTIFY);

// The session's own notices only (wtsapi32.h's NOTIFY_FOR_THIS_SESSION; the header is not needed else).
constexpr DWORD kThisSession = 0;

template <typename Fn> Fn Lookup(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

HMODULE User32() { return GetModuleHandleW(L"user32.dll"); }

std::atomic<const CSessionWakeWindow::SessionCalls*> g_sessionCallsForTest{nullptr};

// The session service sets this event once every service the registration needs has started; before it,
// the registration may fail, or wait for the service. An event not there yet is a service not ready.
bool SessionServiceReady() {
    HANDLE ready = OpenEventW(SYNCHRONIZE, FALSE, L"Global\\TermSrvReadyEvent");
    if (!ready) return false;
    const bool set = WaitForSingleObject(ready, 0) == WAIT_OBJECT_0;
    CloseHandle(ready);
    return set;
}

} // namespace

void CSessionWakeWindow::SetSessionCallsForTest(const SessionCalls* calls) { g_sessionCallsForTest = calls; }

bool CSessionWakeWindow::Create(Notify notify, void* owner) {
    if (m_hWnd) return true;
    m_notify = notify;
    m_owner = owner;
    WNDCLASSEXW wc = {sizeof wc};
    wc.lpfnWndProc = &CSessionWakeWindow::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc); // already registered by an earlier window: fine
    m_hWnd = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (!m_hWnd) return false;
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    Register();
    return true;
}

// A message-only window hears no broadcast: the resume comes to it because it asks for it. The session
// library is loaded from the system folder only, so that a copy planted beside the program is never run.
void CSessionWakeWindow::Register() {
    if (auto resume = Lookup<RegisterResumeFn>(User32(), "RegisterSuspendResumeNotification"))
        m_power = resume(m_hWnd, DEVICE_NOTIFY_WINDOW_HANDLE);
    m_wtsapi = LoadLibraryExW(L"wtsapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    RegisterSession();
}

// Early at logon the call fails (RPC_S_INVALID_BINDING) until the session service has started; until it
// succeeds an unlock is covered by the owner's routine renewal alone.
void CSessionWakeWindow::RegisterSession() {
    const SessionCalls* test = g_sessionCallsForTest.load();
    auto session =
        test ? test->registerWindow : Lookup<RegisterSessionFn>(m_wtsapi, "WTSRegisterSessionNotification");
    if (session) m_sessionRegistered = session(m_hWnd, kThisSession) != FALSE;
}

void CSessionWakeWindow::RetryFailedRegistration() {
    if (!m_hWnd || m_sessionRegistered) return;
    const SessionCalls* test = g_sessionCallsForTest.load();
    if (test && test->serviceReady ? test->serviceReady() : SessionServiceReady()) RegisterSession();
}

void CSessionWakeWindow::Destroy() {
    if (!m_hWnd) return;
    if (m_power)
        if (auto unregister = Lookup<UnregisterResumeFn>(User32(), "UnregisterSuspendResumeNotification"))
            unregister(m_power);
    if (m_sessionRegistered) {
        const SessionCalls* test = g_sessionCallsForTest.load();
        auto unregister = test ? test->unregisterWindow
                               : Lookup<UnregisterSessionFn>(m_wtsapi, "WTSUnRegisterSessionNotification");
        if (unregister) unregister(m_hWnd);
    }
    if (m_wtsapi) FreeLibrary(m_wtsapi);
    DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    m_power = nullptr;
    m_wtsapi = nullptr;
    m_sessionRegistered = false;
}

LRESULT CALLBACK CSessionWakeWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Any program can post a WM_CLOSE here: only the owner's Destroy ends the window, so that its notices
    // keep coming.
    if (message == WM_CLOSE) return 0;
    auto* self = reinterpret_cast<CSessionWakeWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    const char* cause = nullptr;
    if (message == WM_POWERBROADCAST && wParam == PBT_APMRESUMEAUTOMATIC) cause = "resume";
    if (message == WM_WTSSESSION_CHANGE && wParam == WTS_SESSION_UNLOCK) cause = "unlock";
    if (!cause || !self) return DefWindowProcW(hwnd, message, wParam, lParam);
    self->m_notify(self->m_owner, cause);
    return message == WM_POWERBROADCAST ? TRUE : 0;
}
