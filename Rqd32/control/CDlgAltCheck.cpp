#include "Rqd32/control/CDlgAltCheck.h"

#include "Rqd32/control/resource.h"

CDlgAltCheck::CDlgAltCheck(CWnd* parent) : CDialogEx(IDD_RQD32_ALT_CHECK, parent) {}

BOOL CDlgAltCheck::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetLanguageText(0, LT_ALT_CHECK_CAPTION);
    SetLanguageText(IDC_ALT_CHECK_MESSAGE, LT_ALT_CHECK_MESSAGE);
    SetLanguageText(IDC_ALT_CHECK_OVERWRITE, LT_ALT_CHECK_OVERWRITE);
    SetLanguageText(IDC_ALT_CHECK_INSERT, LT_ALT_CHECK_INSERT);
    SetLanguageText(IDC_ALT_CHECK_DISCARD, LT_ALT_CHECK_DISCARD);
    SetLanguageText(IDCANCEL, LT_BUTTON_CANCEL);
    ::SendDlgItemMessageW(m_hWnd, IDC_ALT_CHECK_ICON, STM_SETICON,
                          reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_QUESTION)), 0);
    return TRUE;
}

BOOL CDlgAltCheck::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_ALT_CHECK_OVERWRITE:
            m_result = Overwrite;
            break;
        case IDC_ALT_CHECK_DISCARD:
            m_result = Discard;
            break;
        case IDC_ALT_CHECK_INSERT:
            m_result = Insert;
            break;
        default:
            return CDialogEx::OnCommand(wParam, lParam);
        }
        EndDialog(IDOK);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgAltCheck::OnCancel() {
    m_result = Cancel;
    CDialogEx::OnCancel();
}
