#include "VpxMain/core/CVpxMainDlg.h"

#include "VpxMain/core/CVpxMainApp.h"
#include "VpxMain/core/ControllerLink.h"
#include "VpxMain/core/FileTransferLibrary.h"
#include "VpxMain/res/resource.h"

CVpxMainDlg::CVpxMainDlg() : CDialog(IDD_VPXMAIN_DIALOG) {}

BOOL CVpxMainDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(VpxApp().m_controllerName);
    char address[16];
    GetPendantAddressText(address);
    LoadFileTransferLibrary(address[0] ? address : "10.0.0.4");
    return TRUE;
}

void CVpxMainDlg::OnClose() {
    FreeFileTransferLibrary();
    EndDialog(IDCANCEL);
}

void CVpxMainDlg::ExitProgram() { EndDialog(IDCANCEL); }
