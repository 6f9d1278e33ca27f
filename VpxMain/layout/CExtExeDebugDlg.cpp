#include "VpxMain/layout/CExtExeDebugDlg.h"

#include "VpxMain/base/ProgramStart.h"
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/hosted/portable/HostedProgramRules.h"
#include "VpxMain/res/ExternalProgramsResource.h"

CExtExeDebugDlg::CExtExeDebugDlg(CWnd* parent) : CDialog(IDD_EXT_EXE_DEBUG, parent) {}

BOOL CExtExeDebugDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ::SetDlgItemTextW(m_hWnd, IDC_EXT_EXE_ARGUMENT, reinterpret_cast<const wchar_t*>(m_argument.c_str()));
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

BOOL CExtExeDebugDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != IDC_EXT_EXE_CONNECT || lParam == 0) return CDialog::OnCommand(wParam, lParam);
    // By full path from the program folder only: a copy of the same name in the user folder is never run.
    for (std::u16string_view file : hosted::kDebugConnectFiles) {
        std::u16string path = hosted::ProgramFolderFile(MultiCoreServices().GetProgramFolder(), file);
        if (path.empty()) continue;
        StartedProgram process;
        if (StartProgram(path, u"", ProgramWindow::AsStarted, nullptr, process))
            ::CloseHandle(process.process);
    }
    return TRUE;
}
