#include "Rqd32/control/CDlgInputNum2.h"

#include "Rqd32/control/resource.h"
#include "Rqd32/model/OperandEntry.h"

CDlgInputNum2::CDlgInputNum2(int mode, CWnd* parent)
    : CDialogEx(IDD_RQD32_INPUT_NUMBER, parent), m_mode(mode) {}

BOOL CDlgInputNum2::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetLanguageText(IDOK, LT_BUTTON_OK);
    SetLanguageText(IDCANCEL, LT_BUTTON_CANCEL);
    HWND combo = ::GetDlgItem(m_hWnd, IDC_NUMBER_KIND);
    EntryKindItem items[4];
    const int count = NumberModeItems(m_mode, items);
    for (int i = 0; i < count; ++i) {
        const LRESULT at = ::SendMessageW(
            combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LanguageText(items[i].textId).GetString()));
        if (at >= 0) ::SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), items[i].kind);
    }
    ::SendMessageW(combo, CB_SETCURSEL, 0, 0);
    OnKindChange();
    ::SendDlgItemMessageW(m_hWnd, IDC_NUMBER_VALUE, EM_LIMITTEXT, 10, 0);
    if (m_caption.IsEmpty())
        SetLanguageText(0, LT_NUMBER_CAPTION);
    else
        SetWindowText(m_caption);
    return TRUE;
}

BOOL CDlgInputNum2::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_NUMBER_VALUE && code == EN_CHANGE) {
        OnValueChange();
        return TRUE;
    }
    if (id == IDC_NUMBER_KIND && code == CBN_SELCHANGE) {
        OnKindChange();
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgInputNum2::OnValueChange() { ParseEntryNumber(ItemText(IDC_NUMBER_VALUE).ToUtf16(), m_value); }

void CDlgInputNum2::OnKindChange() {
    HWND combo = ::GetDlgItem(m_hWnd, IDC_NUMBER_KIND);
    const LRESULT at = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (at < 0) return;
    m_kind = static_cast<int32_t>(::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}
