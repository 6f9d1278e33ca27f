#include "KelvadraCE/CEditConfirm.h"

#include "KelvadraCE/CKelvadraCEApp.h"
#include "KelvadraCE/portable/EditorTextIds.h"
#include "KelvadraCE/res/resource.h"

CEditConfirm::CEditConfirm() : CDialogEx(IDD_EDIT_CONFIRM) {}

BOOL CEditConfirm::OnInitDialog() {
    CDialogEx::OnInitDialog();
    CKelvadraCEApp* app = EditorApp();
    ApplyLanguageFont({IDC_CONFIRM_LINE1, IDC_CONFIRM_LINE2, IDC_CONFIRM_LINE3, IDC_CONFIRM_LINE4,
                       IDC_CONFIRM_OVERWRITE, IDC_CONFIRM_INSERT, IDC_CONFIRM_DISCARD, IDCANCEL});
    SetWindowText(app->GetText(TEXT_CONFIRM_CAPTION));
    SetDlgItemText(IDC_CONFIRM_LINE1, app->GetText(TEXT_CONFIRM_LINE1));
    SetDlgItemText(IDC_CONFIRM_LINE2, app->GetText(TEXT_CONFIRM_LINE2));
    SetDlgItemText(IDC_CONFIRM_LINE3, app->GetText(TEXT_CONFIRM_LINE3));
    SetDlgItemText(IDC_CONFIRM_LINE4, app->GetText(TEXT_CONFIRM_LINE4));
    SetDlgItemText(IDC_CONFIRM_OVERWRITE, app->GetText(TEXT_OVERWRITE));
    SetDlgItemText(IDC_CONFIRM_INSERT, app->GetText(TEXT_INSERT));
    SetDlgItemText(IDC_CONFIRM_DISCARD, app->GetText(TEXT_DISCARD));
    SetDlgItemText(IDCANCEL, app->GetText(TEXT_CANCEL));
    GetDlgItem(IDCANCEL)->EnableWindow(m_cancelAllowed != 0);
    return TRUE;
}

BOOL CEditConfirm::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_CONFIRM_OVERWRITE:
        EndDialog(kOverwrite);
        return TRUE;
    case IDC_CONFIRM_INSERT:
        EndDialog(kInsert);
        return TRUE;
    case IDC_CONFIRM_DISCARD:
        EndDialog(kDiscard);
        return TRUE;
    case IDCANCEL:
        if (m_cancelAllowed) EndDialog(kCancel);
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

void CEditConfirm::OnDestroy() {
    m_font.DeleteObject();
    CDialogEx::OnDestroy();
}
