/*
 * Lists numbered texts and writes each edit straight to the core. Fill loads the list and ends in
 * OnSelect, which copies the selected text into the edit box; typing there runs OnEdit, which
 * rewrites the row and stores the text. m_filling keeps the two directions apart: while it is set,
 * a change of the edit box comes from the code and is not stored.
 */
#include "Rqd32/control/CMessageInfoPpg.h"

#include "Rqd32/control/resource.h"
#include "Rqd32/model/CLadderCore.h"

#include <cstdio>

namespace {
constexpr int kLastNumber = 31;
constexpr int kEditChars = 32;
} // namespace

CMessageInfoPpg::CMessageInfoPpg(int kind, int accessLevel)
    : CDialogEx(kind == 0 ? IDD_RQD32_ALARM_PAGE : IDD_RQD32_MESSAGE_PAGE, nullptr), m_kind(kind),
      m_accessLevel(accessLevel) {}

BOOL CMessageInfoPpg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    HWND list = ::GetDlgItem(m_hWnd, IDC_MESSAGE_LIST);
    // Measures a full row for the horizontal scroll range, which a list box does not work out
    // itself: 4 characters of number, colon and blank plus 32 of text make the 36 signs.
    if (HDC dc = ::GetDC(list)) {
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0)));
        SIZE size{};
        ::GetTextExtentPoint32W(dc, L"####################################", 36, &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(list, dc);
        ::SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(size.cx + 1), 0);
    }
    ::SendDlgItemMessageW(m_hWnd, IDC_MESSAGE_TEXT, EM_LIMITTEXT, kEditChars, 0);
    if (m_accessLevel == -1) ::EnableWindow(::GetDlgItem(m_hWnd, IDC_MESSAGE_TEXT), FALSE);
    return TRUE;
}

std::u16string CMessageInfoPpg::Text(int number) const {
    if (!m_core) return {};
    return m_kind == 0 ? m_core->GetAlrmMsg(number, m_language) : m_core->GetUserMsg(number, m_language);
}

CString CMessageInfoPpg::RowText(int number, const std::u16string& text) const {
    wchar_t head[8];
    // Numbers are shown from 1, so 24 reads 25 and the last, 31, reads 32.
    std::swprintf(head, 8, L"%02d: ", number + 1);
    return CString(head) + CString::FromUtf16(text);
}

void CMessageInfoPpg::Fill(int first, int language, CLadderCore* core) {
    m_first = first;
    m_language = language;
    m_core = core;
    // Before the window exists the call only keeps its parameters.
    if (!m_hWnd) return;
    HWND list = ::GetDlgItem(m_hWnd, IDC_MESSAGE_LIST);
    m_filling = true;
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    SetDlgItemText(IDC_MESSAGE_TEXT, L"");
    for (int n = first; n <= kLastNumber; ++n)
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(RowText(n, Text(n)).GetString()));
    ::SendMessageW(list, LB_SETCURSEL, 0, 0);
    m_filling = false;
    // Selecting a row by message sends no LBN_SELCHANGE, so the edit box has to be filled by a
    // direct call.
    OnSelect();
}

void CMessageInfoPpg::OnSelect() {
    const int row = static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_MESSAGE_LIST, LB_GETCURSEL, 0, 0));
    if (row < 0) return;
    // SetDlgItemText raises EN_CHANGE before it returns; without the flag the loaded text would be
    // stored again as an edit.
    m_filling = true;
    SetDlgItemText(IDC_MESSAGE_TEXT, CString::FromUtf16(Text(m_first + row)));
    m_filling = false;
}

// A list box cannot change a row's text in place, so the row is deleted and inserted again at the
// same index. It is then reselected, because the next keystroke finds its number through the
// selected row.
void CMessageInfoPpg::OnEdit() {
    HWND list = ::GetDlgItem(m_hWnd, IDC_MESSAGE_LIST);
    const int row = static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
    if (row < 0 || !m_core) return;
    const std::u16string text = ItemText(IDC_MESSAGE_TEXT).ToUtf16();
    const int number = m_first + row;
    ::SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    ::SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(RowText(number, text).GetString()));
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    if (m_kind == 0)
        m_core->SetAlrmMsg(number, m_language, text);
    else
        m_core->SetUserMsg(number, m_language, text);
}

BOOL CMessageInfoPpg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_MESSAGE_LIST && code == LBN_SELCHANGE) {
        OnSelect();
        return TRUE;
    }
    if (id == IDC_MESSAGE_LIST && code == LBN_DBLCLK) {
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_MESSAGE_TEXT));
        return TRUE;
    }
    if (id == IDC_MESSAGE_TEXT && code == EN_CHANGE) {
        if (!m_filling) OnEdit();
        return TRUE;
    }
    // A page has no OK or Cancel of its own: Enter and Esc belong to the sheet.
    if (id == IDOK || id == IDCANCEL) return TRUE;
    return CDialogEx::OnCommand(wParam, lParam);
}
