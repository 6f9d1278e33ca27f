#include "Rqd32/control/CDlgInputParam.h"

#include "Rqd32/model/CLadderCore.h"
#include "Rqd32/control/resource.h"
#include "Rqd32/model/OperandEntry.h"
#include "Rqd32/model/PartsTable.h"

#include <string>

namespace {
constexpr int kLabelIds[3] = {IDC_OPERAND_LABEL1, IDC_OPERAND_LABEL2, IDC_OPERAND_LABEL3};
constexpr int kKindIds[3] = {IDC_OPERAND_KIND1, IDC_OPERAND_KIND2, IDC_OPERAND_KIND3};
constexpr int kValueIds[3] = {IDC_OPERAND_VALUE1, IDC_OPERAND_VALUE2, IDC_OPERAND_VALUE3};
} // namespace

CDlgInputParam::CDlgInputParam(CLadderCore& core, uint32_t op, CWnd* parent)
    : CDialogEx(IDD_RQD32_INPUT_OPERANDS, parent), m_core(core), m_op(op) {}

BOOL CDlgInputParam::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetLanguageText(0, LT_OPERAND_CAPTION);
    SetLanguageText(IDOK, LT_BUTTON_OK);
    SetLanguageText(IDCANCEL, LT_BUTTON_CANCEL);
    if (FindPartsRow(m_op) < 0) return TRUE;
    PartsOperandRow rows[3];
    GetPartOperandRows(m_op, rows);
    for (int r = 0; r < 3; ++r) {
        HWND combo = ::GetDlgItem(m_hWnd, kKindIds[r]);
        HWND edit = ::GetDlgItem(m_hWnd, kValueIds[r]);
        if (r > 0 && (rows[r].kinds & kRowHidden)) {
            for (HWND w : {combo, edit}) {
                ::ShowWindow(w, SW_HIDE);
                ::EnableWindow(w, FALSE);
            }
            continue;
        }
        m_rowShown[r] = true;
        EntryKindItem items[5];
        const int count = OperandRowItems(rows[r].kinds, items);
        for (int i = 0; i < count; ++i) {
            const LRESULT at = ::SendMessageW(
                combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LanguageText(items[i].textId).GetString()));
            if (at >= 0) ::SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), items[i].kind);
        }
        if (rows[r].labelId) SetLanguageText(kLabelIds[r], rows[r].labelId);
        int matched = -1;
        for (int i = 0; i < count && matched < 0; ++i)
            if (items[i].kind == m_kind[r]) matched = i;
        ::SendMessageW(combo, CB_SETCURSEL, matched < 0 ? 0 : static_cast<WPARAM>(matched), 0);
        if (matched >= 0) SetDlgItemText(kValueIds[r], std::to_wstring(m_value[r]).c_str());
    }
    return TRUE;
}

void CDlgInputParam::OnOK() {
    uint8_t kind[3];
    int32_t value[3];
    std::u16string faulty;
    for (int r = 0; r < 3; ++r) {
        kind[r] = m_kind[r];
        value[r] = m_value[r];
        if (!m_rowShown[r]) continue;
        HWND combo = ::GetDlgItem(m_hWnd, kKindIds[r]);
        const LRESULT at = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
        if (at >= 0)
            kind[r] = static_cast<uint8_t>(::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
        // A text that is no number is refused like a wrong number, so that it never reaches the grid.
        const bool number = ParseEntryNumber(ItemText(kValueIds[r]).ToUtf16(), value[r]);
        if (!number || IsOperandValueFaulty(kind[r], value[r])) {
            if (!faulty.empty()) faulty += u',';
            faulty += ItemText(kLabelIds[r]).ToUtf16();
        }
    }
    if (!faulty.empty()) {
        const std::u16string message = InsertLabel(LanguageText(LT_OPERAND_WRONG).ToUtf16(), faulty);
        m_core.ShowAlert(message, 0x30);
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_OPERAND_VALUE1));
        return;
    }
    for (int r = 0; r < 3; ++r) {
        m_kind[r] = kind[r];
        m_value[r] = value[r];
    }
    CDialogEx::OnOK();
}
