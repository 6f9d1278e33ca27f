#include "KelvadraCE/CAboutDlg.h"

#include "KelvadraCE/res/resource.h"

CAboutDlg::CAboutDlg(CWnd* owner) : CDialog(IDD_ABOUTBOX, owner) {}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow(m_pParentWnd);
    return TRUE;
}
