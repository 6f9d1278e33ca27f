#include "classlib/MessagePump.h"

#include "classlib/CDialog.h"
#include "classlib/CWinApp.h"
#include "classlib/CWnd.h"

bool AfxPreTranslateMessage(MSG* msg) {
    CWnd* main = AfxGetMainWnd();
    HWND mainHwnd = main ? main->m_hWnd : nullptr;
    bool reachedMain = false;
    CDialog* nearestDialog = nullptr;
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
        if (wnd && wnd->PreTranslateMessage(msg)) return true;
        if (!nearestDialog) nearestDialog = dynamic_cast<CDialog*>(wnd);
        if (hwnd == mainHwnd) {
            reachedMain = true;
            break;
        }
    }
    if (!reachedMain && msg->hwnd && mainHwnd && ::IsWindow(mainHwnd) &&
        ::GetWindowThreadProcessId(msg->hwnd, nullptr) == ::GetCurrentThreadId() &&
        main->PreTranslateMessage(msg))
        return true;
    return nearestDialog && nearestDialog->FilterDialogKeys(msg);
}

void AfxDispatchOne(MSG* msg) {
    if (AfxPreTranslateMessage(msg)) return;
    ::TranslateMessage(msg);
    ::DispatchMessageW(msg);
}

namespace {
// How many message loops run on this thread, one inside the other.
thread_local int t_loopDepth = 0;
thread_local int t_callDepth = 0;
// The thread asked to quit itself (AfxPostQuitMessage), and with which code.
thread_local bool t_quitPosted = false;
thread_local int t_quitCode = 0;
bool g_library = false;
} // namespace

void AfxSetLibraryModule(bool library) { g_library = library; }

AfxModuleCallScope::AfxModuleCallScope() { ++t_callDepth; }
AfxModuleCallScope::~AfxModuleCallScope() {
    if (--t_callDepth == 0 && g_library) CWnd::DeleteTempMap();
}

AfxMessageLoopScope::AfxMessageLoopScope() { ++t_loopDepth; }
AfxMessageLoopScope::~AfxMessageLoopScope() { --t_loopDepth; }

void AfxIdleCleanUp() {
    // Only the outermost loop, between messages, frees the temporary wrappers: an inner (modal) loop, or
    // an idle flush called by a handler, runs while that handler may still hold one.
    if (t_loopDepth <= 1 && t_callDepth == 0 && !g_library) CWnd::DeleteTempMap();
}

void AfxPostQuitMessage(int exitCode) {
    t_quitPosted = true;
    t_quitCode = exitCode;
    ::PostQuitMessage(exitCode);
}

bool AfxRunMessageLoop(const volatile bool& keepRunning) {
    AfxMessageLoopScope loop;
    MSG msg;
    while (keepRunning) {
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) AfxIdleCleanUp();
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        // Any program of the desktop can post WM_QUIT to this thread (PostThreadMessage): only the
        // thread's own quit ends the loop, and it goes again for the outer loop. Another's is passed over,
        // so that the program ends only by its own close, which reports, saves and asks what it must.
        if (got == 0 && !t_quitPosted) continue;
        if (got == 0) {
            ::PostQuitMessage(t_quitCode);
            return false;
        }
        if (got < 0) return false;
        AfxDispatchOne(&msg);
    }
    return true;
}
