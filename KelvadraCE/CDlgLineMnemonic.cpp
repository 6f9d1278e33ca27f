#include "KelvadraCE/CDlgLineMnemonic.h"

#include "KelvadraCE/CKelvadraCEApp.h"
#include "KelvadraCE/CRqd32.h"
#include "KelvadraCE/portable/EditorTextIds.h"
#include "KelvadraCE/res/resource.h"
#include "classlib/CDC.h"

#include <cwchar>

namespace {
constexpr COLORREF kBlue = RGB(0, 0, 0xFF);
constexpr COLORREF kRed = RGB(0xFF, 0, 0);
} // namespace

CDlgLineMnemonic::CDlgLineMnemonic() : CDialogEx(IDD_LINE_MNEMONIC) {}

void CDlgLineMnemonic::Setup(int kind, int line, CRqd32* control) {
    m_kind = kind;
    m_line = line;
    m_control = control;
    m_success = true;
}

BOOL CDlgLineMnemonic::OnInitDialog() {
    CDialogEx::OnInitDialog();
    RECT client;
    GetClientRect(&client);
    Arrange(client.right, client.bottom);
    CKelvadraCEApp* app = EditorApp();
    ApplyLanguageFont(
        {IDCANCEL, IDC_MNEMONIC_UPDATE, IDC_MNEMONIC_LABEL, IDC_MNEMONIC_LINE, IDC_MNEMONIC_RESULT});
    SetWindowText(app->GetText(TEXT_MNEMONIC_CAPTION));
    SetDlgItemText(IDCANCEL, app->GetText(TEXT_CLOSE));
    SetDlgItemText(IDC_MNEMONIC_UPDATE, app->GetText(TEXT_UPDATE));
    SetDlgItemText(IDC_MNEMONIC_LABEL, app->GetText(TEXT_MNEMONIC_LABEL));
    Load();
    return TRUE;
}

void CDlgLineMnemonic::Load() {
    CString number;
    number.Format(L"%04d", m_line);
    SetDlgItemText(IDC_MNEMONIC_LINE, number);
    bool writable = m_kind > 6;
    if (!writable && m_kind >= 0 && m_control) {
        const short section = m_control->GetCurrentLadderType();
        writable = m_control->Check1LineDrawData(section, static_cast<short>(m_line), nullptr, 0) != 0;
    }
    ::SendDlgItemMessageW(m_hWnd, IDC_MNEMONIC_EDIT, EM_SETREADONLY, writable ? FALSE : TRUE, 0);
    GetDlgItem(IDC_MNEMONIC_UPDATE)->ShowWindow(writable ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_MNEMONIC_EDIT, m_control ? m_control->GetCurrentMnemonicString() : CString());
    SetDlgItemText(IDC_MNEMONIC_RESULT, L"");
}

void CDlgLineMnemonic::Update() {
    const CString number = GetDlgItem(IDC_MNEMONIC_LINE)->GetWindowText();
    const CString text = GetDlgItem(IDC_MNEMONIC_EDIT)->GetWindowText();
    const short line = static_cast<short>(std::wcstol(number.GetString(), nullptr, 10));
    const short result = m_control ? m_control->SetCurrentMnemonicString(line, text) : -1;
    m_success = result == 0;
    SetDlgItemText(IDC_MNEMONIC_RESULT,
                   EditorApp()->GetText(m_success ? TEXT_MNEMONIC_UPDATED : TEXT_MNEMONIC_FAILED));
    GetDlgItem(IDC_MNEMONIC_RESULT)->Invalidate();
}

BOOL CDlgLineMnemonic::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_MNEMONIC_UPDATE:
        Update();
        return TRUE;
    case IDOK:
        return TRUE; // Enter in the edit is a line break, not a close
    case IDCANCEL:
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

void CDlgLineMnemonic::Arrange(int cx, int cy) {
    CWnd* update = GetDlgItem(IDC_MNEMONIC_UPDATE);
    CWnd* close = GetDlgItem(IDCANCEL);
    CWnd* result = GetDlgItem(IDC_MNEMONIC_RESULT);
    CWnd* edit = GetDlgItem(IDC_MNEMONIC_EDIT);
    if (!update || !close || !result || !edit || !update->GetSafeHwnd()) return;
    const auto place = [this](CWnd* item, RECT& r) {
        item->GetWindowRect(&r);
        ScreenToClient(&r);
    };
    RECT u, c, m, e;
    place(update, u);
    place(close, c);
    place(result, m);
    place(edit, e);
    const int buttonWidth = u.right - u.left;
    update->MoveWindow(cx - 10 - buttonWidth, u.top, buttonWidth, u.bottom - u.top);
    close->MoveWindow(cx - 10 - (c.right - c.left), c.top, c.right - c.left, c.bottom - c.top);
    result->MoveWindow(m.left, m.top, cx - 10 - m.left, m.bottom - m.top);
    const int frame = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYBORDER) +
                      ::GetSystemMetrics(SM_CYDLGFRAME);
    edit->MoveWindow(e.left, e.top, cx - buttonWidth - 30, cy - frame - 20);
}

void CDlgLineMnemonic::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    Arrange(cx, cy);
}

HBRUSH CDlgLineMnemonic::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) {
    HBRUSH brush = CDialogEx::OnCtlColor(dc, wnd, ctlType);
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    if (id == IDC_MNEMONIC_RESULT) ::SetTextColor(dc->GetSafeHdc(), m_success ? kBlue : kRed);
    if (id == IDC_MNEMONIC_LABEL) ::SetTextColor(dc->GetSafeHdc(), kRed);
    return brush;
}

void CDlgLineMnemonic::OnDestroy() {
    m_font.DeleteObject();
    CDialogEx::OnDestroy();
}
