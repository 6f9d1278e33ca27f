#include "KelvadraCE/CDialogEx.h"

#include "KelvadraCE/CKelvadraCEApp.h"

BOOL CDialogEx::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWnd* main = AfxGetMainWnd()) {
        RECT m, d;
        main->GetWindowRect(&m);
        GetWindowRect(&d);
        const int left = m.left + (m.right - m.left) / 2 - (d.right - d.left) / 2;
        const int top = m.top + (m.bottom - m.top) / 2 - (d.bottom - d.top) / 2;
        SetWindowPos(static_cast<HWND>(nullptr), left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetTimer(kFocusTimer, kFocusDelayMs);
    return TRUE;
}

void CDialogEx::OnTimer(UINT_PTR id) {
    if (id != kFocusTimer) return CDialog::OnTimer(id);
    KillTimer(kFocusTimer);
    SetFocus();
}

BOOL CDialogEx::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        if (HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE)) ::SetFocus(next);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CDialogEx::ApplyLanguageFont(std::initializer_list<int> ids) {
    m_font.DeleteObject();
    m_font.CreatePointFont(100, EditorApp()->GetFontName());
    SetFont(m_font);
    for (int id : ids)
        if (HWND item = ::GetDlgItem(m_hWnd, id))
            ::SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_font)), TRUE);
}
