#include "VpxMain/layout/CAppErrDlg.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/hosted/HostedWindowCalls.h"
#include "VpxMain/layout/portable/LayoutMessages.h"
#include "VpxMain/res/ExternalProgramsResource.h"
#include "VpxMain/res/MessageResource.h"
#include "VpxMain/res/resource.h"
#include "classlib/SlimLock.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/FontHelpers.h"

#include <mutex>

namespace {

// The one open dialog and the worker that runs it; the worker clears the window only when it is its own.
SlimLock g_lock;
HWND g_dialog = nullptr;
HANDLE g_worker = nullptr;

constexpr DWORD kWorkerWaitMs = 3000;

DWORD WINAPI ShowReport(void* parameter) {
    std::unique_ptr<external::TimeoutReport> report(static_cast<external::TimeoutReport*>(parameter));
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(report->window));
    {
        CAppErrDlg dialog(report->program, report->code);
        dialog.DoModal();
        std::lock_guard<SlimLock> hold(g_lock);
        if (g_dialog && !::IsWindow(g_dialog)) g_dialog = nullptr;
    }
    if (window) ::PostMessageW(window, WM_PP_RAISE_MAIN, PP_CMD_FOCUS, 0);
    return 0;
}

} // namespace

CAppErrDlg::CAppErrDlg(std::u16string program, uint32_t code)
    : CDialog(IDD_APP_ERROR), m_program(std::move(program)), m_code(code) {}

BOOL CAppErrDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    {
        std::lock_guard<SlimLock> hold(g_lock);
        g_dialog = m_hWnd;
    }
    CQvLanguage language;
    CString face;
    language.GetFontName(face);
    LOGFONTW logFont{};
    MakeLogFont(&logFont, face, 13, 0);
    m_font = std::make_unique<CFont>();
    m_font->CreatePointFontIndirect(&logFont);
    SetFont(static_cast<HFONT>(m_font->GetSafeHandle()), false);
    ::SendDlgItemMessageW(m_hWnd, IDC_APP_ERROR_PROGRAM, WM_SETFONT,
                          reinterpret_cast<WPARAM>(m_font->GetSafeHandle()), FALSE);
    SetWindowText(language.GetLanguageText(IDS_PENDANT_WINDOW));
    ::SetDlgItemTextW(m_hWnd, IDC_APP_ERROR_PROGRAM, reinterpret_cast<const wchar_t*>(m_program.c_str()));
    const std::u16string name(external::Vpx2ExeCodeName(m_code));
    ::SetDlgItemTextW(m_hWnd, IDC_APP_ERROR_CODE, reinterpret_cast<const wchar_t*>(name.c_str()));
    ::SetDlgItemTextW(m_hWnd, IDC_APP_ERROR_TEXT, language.GetLanguageText(IDS_APP_TIMEOUT));
    ::SetDlgItemTextW(m_hWnd, IDC_APP_ERROR_OK, language.GetLanguageText(IDS_ALERT_OK));
    CenterWindow();
    return TRUE;
}

BOOL CAppErrDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_APP_ERROR_OK) {
        EndDialog(IDOK);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CancelAppErrDialog() {
    HWND dialog;
    HANDLE worker;
    {
        std::lock_guard<SlimLock> hold(g_lock);
        dialog = g_dialog;
        worker = g_worker;
        g_worker = nullptr;
    }
    if (dialog && ::IsWindow(dialog)) ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    if (!worker) return;
    // The worker's dialog may send to this thread's windows before it ends: those messages are taken.
    WaitTakingSentMessages(kWorkerWaitMs, worker);
    ::CloseHandle(worker);
}

void ShowAppErrReport(external::TimeoutReport* report) {
    if (!report) return;
    CancelAppErrDialog();
    HANDLE worker = ::CreateThread(nullptr, 0, ShowReport, report, CREATE_SUSPENDED, nullptr);
    if (!worker) {
        delete report;
        return;
    }
    ::SetThreadPriority(worker, THREAD_PRIORITY_BELOW_NORMAL);
    {
        std::lock_guard<SlimLock> hold(g_lock);
        g_worker = worker;
    }
    ::ResumeThread(worker);
}

HWND GetAppErrDialog() {
    std::lock_guard<SlimLock> hold(g_lock);
    return g_dialog && ::IsWindow(g_dialog) ? g_dialog : nullptr;
}
