// A message-only window of the thread that makes it, told when the system resumes from sleep and when the
// user's session is unlocked. A low-level keyboard hook may have been dropped while the machine slept or
// the session was locked (its calls time out while nothing runs it, and Windows then removes it without a
// word): whoever owns one sets it anew on these notices.
//
// Both registrations are looked up at run time (Windows 8 and later tell a window of a resume only when it
// asks; older systems and Wine without them go on without the notice). The session's may fail early at
// logon, before the session service is ready: the owner tries it again (RetryFailedRegistration), which
// calls the system only once the service says it is ready (its event Global\TermSrvReadyEvent is set),
// as the call may wait for the service until then, and the owner's thread answers the desktop's keys. Any
// program can post to the window: a notice only asks for a hook to be set anew, which the owner limits to
// once a second, and a WM_CLOSE ends nothing.
#pragma once
#include "classlib/AfxWin.h"

class CSessionWakeWindow {
public:
    static constexpr wchar_t kClassName[] = L"VpxSessionWakeWindow";
    // cause: "resume" or "unlock"; called on the window's thread, inside its message dispatch.
    using Notify = void (*)(void* owner, const char* cause);

    // The session library's registration and its undoing, and the look at the service's readiness, for
    // tests that choose the system's answers; null uses the library's own (and the service's event). Set
    // it before Create.
    struct SessionCalls {
        BOOL(WINAPI* registerWindow)(HWND window, DWORD flags);
        BOOL(WINAPI* unregisterWindow)(HWND window);
        bool (*serviceReady)() = nullptr;
    };
    static void SetSessionCallsForTest(const SessionCalls* calls);

    CSessionWakeWindow() = default;
    CSessionWakeWindow(const CSessionWakeWindow&) = delete;
    CSessionWakeWindow& operator=(const CSessionWakeWindow&) = delete;
    ~CSessionWakeWindow() { Destroy(); }

    // On the thread that pumps its messages. False when the window could not be made; a registration the
    // system lacks is passed over.
    bool Create(Notify notify, void* owner);
    // On the same thread: registers for the session's notices again when the last try failed and the
    // session service is ready now; without that, nothing is called.
    void RetryFailedRegistration();
    // On the same thread.
    void Destroy();
    HWND GetSafeHwnd() const { return m_hWnd; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Register();
    void RegisterSession();

    HWND m_hWnd = nullptr;
    Notify m_notify = nullptr;
    void* m_owner = nullptr;
    HMODULE m_wtsapi = nullptr;
    bool m_sessionRegistered = false;
    HPOWERNOTIFY m_power = nullptr;
};
