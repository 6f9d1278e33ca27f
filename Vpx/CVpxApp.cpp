#include "Vpx/CVpxApp.h"

#include "Vpx/CMainFrame.h"
#include "Vpx/CSafetyAgreementDlg.h"
#include "Vpx/CViewStartMain.h"
#include "Vpx/CVpxDoc.h"
#include "shared/Foreground.h"
#include "shared/LauncherMessages.h"
#include "Vpx/res/resource.h"
#include "classlib/AfxResource.h"
#include "classlib/CSingleDocTemplate.h"

namespace {
constexpr wchar_t kLauncherMutex[] = L"Mutex_Vpx";

void CloseMutex(HANDLE& mutex) {
    if (!mutex) return;
    ::ReleaseMutex(mutex);
    ::CloseHandle(mutex);
    mutex = nullptr;
}
} // namespace

CVpxApp::CVpxApp() : CWinApp(L"Vpx") {}

void CVpxApp::ShowRunningLauncher() {
    HWND running = ::FindWindowW(kLauncherFrameClass, kLauncherTitle);
    if (!running) return;
    // A hidden launcher carries the tool-window style; a visible one keeps its style as it is.
    LONG_PTR exStyle = ::GetWindowLongPtrW(running, GWL_EXSTYLE);
    if (exStyle & WS_EX_TOOLWINDOW) ::SetWindowLongPtrW(running, GWL_EXSTYLE, exStyle & ~WS_EX_TOOLWINDOW);
    ::ShowWindow(running, SW_SHOWNORMAL);
    BringToFront(running);
}

BOOL CVpxApp::InitInstance() {
    m_mainMutex = ::CreateMutexW(nullptr, TRUE, kMainProgramMutex);
    if (!m_mainMutex || ::GetLastError() == ERROR_ALREADY_EXISTS) {
        if (m_mainMutex) ::CloseHandle(m_mainMutex);
        m_mainMutex = nullptr;
        return FALSE;
    }
    m_launcherMutex = ::CreateMutexW(nullptr, TRUE, kLauncherMutex);
    if (!m_launcherMutex || ::GetLastError() == ERROR_ALREADY_EXISTS) {
        if (m_launcherMutex) ::CloseHandle(m_launcherMutex);
        m_launcherMutex = nullptr;
        CloseMutex(m_mainMutex);
        ShowRunningLauncher();
        return FALSE;
    }
    CloseMutex(m_mainMutex);

    CSafetyAgreementDlg agreement(::GetSystemDefaultLangID());
    if (agreement.DoModal() != IDOK) return FALSE;

    auto docTemplate = CSingleDocTemplate::Make<CVpxDoc, CMainFrame, CViewStartMain>(IDR_MAINFRAME);
    docTemplate->m_frameStyle = CMainFrame::kStyle;
    AddDocTemplate(std::move(docTemplate));
    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    m_programFolder = AfxGetModuleFolder();
    if (!ProcessShellCommand(commandLine) || !m_pMainWnd) return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

int CVpxApp::ExitInstance() {
    CloseMutex(m_launcherMutex);
    return CWinApp::ExitInstance();
}
