#include "VpxMain/core/CVpxMainDlg.h"

#include "VpxMain/core/CVpxMainApp.h"
#include "VpxMain/core/FileTransferLibrary.h"
#include "VpxMain/res/resource.h"

CVpxMainDlg::CVpxMainDlg() : CDialog(IDD_VPXMAIN_DIALOG) {}

BOOL CVpxMainDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(VpxApp().m_controllerName);
    const char* address = VpxApp().m_pendantAddress[0] ? VpxApp().m_pendantAddress : "10.0.0.4";
    LoadFileTransferLibrary(address);
    return TRUE;
}

void CVpxMainDlg::OnClose() {
    FreeFileTransferLibrary();
    EndDialog(IDCANCEL);
}

void CVpxMainDlg::ExitProgram() { EndDialog(IDCANCEL); }
