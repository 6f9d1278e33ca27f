#include "Vpx/CVpxApp.h"

#include "Vpx/CMainFrame.h"
#include "Vpx/CSafetyAgreementDlg.h"
#include "Vpx/CViewStartMain.h"
#include "Vpx/CVpxDoc.h"
#include "Vpx/LauncherDrawing.h"
#include "Vpx/portable/AgreementText.h"
#include "shared/Foreground.h"
#include "shared/LauncherMessages.h"
#include "Vpx/res/resource.h"
#include "classlib/AfxResource.h"
#include "classlib/CSingleDocTemplate.h"
#include "classlib/ModalHook.h"

namespace {
void CloseMutex(HANDLE& mutex) {
    if (!mutex) return;
    ::ReleaseMutex(mutex);
    ::CloseHandle(mutex);
    mutex = nullptr;
}
} // namespace

CVpxApp::CVpxApp() : CWinApp(L"Vpx") {}

bool CVpxApp::ShowRunningLauncher() {
    HWND running = ::FindWindowW(kLauncherFrameClass, kLauncherTitle);
    if (!running) return false;
    // A hidden launcher carries the tool-window style; a visible one keeps its style as it is.
    LONG_PTR exStyle = ::GetWindowLongPtrW(running, GWL_EXSTYLE);
    if (exStyle & WS_EX_TOOLWINDOW) ::SetWindowLongPtrW(running, GWL_EXSTYLE, exStyle & ~WS_EX_TOOLWINDOW);
    ::ShowWindow(running, SW_SHOWNORMAL);
    BringToFront(running);
    return true;
}

void CVpxApp::TellOperator(unsigned english, unsigned japanese) {
    const bool inEnglish = !IsJapaneseLanguage(::GetSystemDefaultLangID());
    AfxMessageBoxOwned(nullptr, LauncherText(english, japanese, inEnglish), nullptr,
                       MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
}

BOOL CVpxApp::InitInstance() {
    // A lock that exists means that one runs; so does another user's, which refuses us access.
    m_mainMutex = ::CreateMutexW(nullptr, TRUE, kMainProgramMutex);
    DWORD error = ::GetLastError();
    if (!m_mainMutex || error == ERROR_ALREADY_EXISTS) {
        if (m_mainMutex) ::CloseHandle(m_mainMutex);
        m_mainMutex = nullptr;
        // The operator would otherwise see nothing happen: the pendant may be in another user's session.
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED)
            TellOperator(IDS_MAIN_RUNNING_EN, IDS_MAIN_RUNNING_JA);
        else
            TellOperator(IDS_MAIN_START_FAILED_EN, IDS_MAIN_START_FAILED_JA);
        return FALSE;
    }
    m_launcherMutex = ::CreateMutexW(nullptr, TRUE, kLauncherMutex);
    if (!m_launcherMutex || ::GetLastError() == ERROR_ALREADY_EXISTS) {
        if (m_launcherMutex) ::CloseHandle(m_launcherMutex);
        m_launcherMutex = nullptr;
        CloseMutex(m_mainMutex);
        if (!ShowRunningLauncher()) TellOperator(IDS_LAUNCHER_RUNNING_EN, IDS_LAUNCHER_RUNNING_JA);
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
