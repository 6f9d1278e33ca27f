/*
 * Shows one modal message and turns each way of closing it into Run's 1 or 2. Run keeps the dialog
 * on its stack and in s_open for as long as DoModal runs, which blocks a second message and lets
 * EndOpen reach the first. OnInitDialog composes the text, picks one or two buttons and places the
 * box; the button, cancel and key handlers then end it.
 */
#include "VpxMain/input/CRegWordAlert.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/input/portable/RegWordRules.h"
#include "VpxMain/res/InputResource.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/FontHelpers.h"

CRegWordAlert* CRegWordAlert::s_open = nullptr;

CRegWordAlert::CRegWordAlert(CWnd* owner, HWND above, int textId, const std::wstring& word)
    : CInputConfirm(owner), m_above(above), m_textId(textId), m_word(word) {}

int CRegWordAlert::Run(HWND owner, HWND above, int textId, const std::wstring& word) {
    if (s_open) return -1;
    CRegWordAlert alert(CWnd::FromHandle(owner), above, textId, word);
    s_open = &alert;
    INT_PTR answer = alert.DoModal();
    s_open = nullptr;
    // Anything but 1, such as a failed DoModal or another code given to EndOpen, counts as "No",
    // so -1 is left to mean that a message was already open.
    return answer == 1 ? 1 : 2;
}

void CRegWordAlert::EndOpen(int code) {
    if (s_open && s_open->m_hWnd) s_open->EndDialog(code);
}

BOOL CRegWordAlert::OnInitDialog() {
    CInputConfirm::OnInitDialog();
    CQvLanguage language;
    CString face;
    language.GetFontName(face);
    LOGFONTW logFont{};
    MakeLogFont(&logFont, face, 12, 0);
    // Kept in a member because windows use a font without owning it; it has to outlive this
    // function.
    m_ownFont = std::make_unique<CFont>();
    m_ownFont->CreatePointFontIndirect(&logFont);
    SetDialogFont(*m_ownFont);

    const RegWordMessage* message = FindRegWordMessage(m_textId);
    std::wstring quoted = L"\"" + m_word + L"\" ";
    std::wstring text = static_cast<const wchar_t*>(language.GetLanguageText(m_textId));
    if (message && message->secondTextId) {
        // The limit on the first line, then the shortened word and the question.
        SetItemString(1, text.c_str());
        std::wstring second =
            quoted + static_cast<const wchar_t*>(language.GetLanguageText(message->secondTextId));
        SetItemString(2, second.c_str());
    } else {
        // A textId without a table entry shows its bare text, with no word and a single button.
        std::wstring line = message && message->showsWord ? quoted + text : text;
        SetItemString(1, line.c_str());
    }
    SetItemText(10, RegWordText::kYes);
    bool asks = message && message->asks;
    if (asks)
        SetItemText(11, RegWordText::kNo);
    else
        ::SetWindowTextW(Item(IDC_CONFIRM_BUTTON2), L"");
    ::SetWindowTextW(Item(IDC_CONFIRM_BUTTON3), L"");
    ArrangeButtons();
    if (!asks) {
        ::ShowWindow(Item(IDC_CONFIRM_BUTTON2), SW_HIDE);
        CenterButton1();
    }
    RECT own{};
    ::GetWindowRect(m_hWnd, &own);
    int width = own.right - own.left, height = own.bottom - own.top;
    RECT above{0, 0, 640, 480};
    if (m_above) ::GetWindowRect(m_above, &above);
    // With the keyboard's top at 300 and a box 150 high, top is 100; at 180 it would be -20 and
    // becomes 0.
    int top = above.top - 50 - height;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, (640 - width) / 2, top < 0 ? 0 : top, 0, 0, SWP_NOSIZE);
    ::SetFocus(Item(IDC_CONFIRM_BUTTON1));
    // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
    return FALSE;
}

BOOL CRegWordAlert::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IDC_CONFIRM_BUTTON1 || id == IDC_CONFIRM_BUTTON2)) {
        EndDialog(id == IDC_CONFIRM_BUTTON1 ? 1 : 2);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CRegWordAlert::OnCancel() { EndDialog(2); }

BOOL CRegWordAlert::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP) return CDialog::PreTranslateMessage(msg);
    UINT key = static_cast<UINT>(msg->wParam);
    if (key != VK_RETURN && key != VK_SPACE && key != VK_ESCAPE) return CDialog::PreTranslateMessage(msg);
    // The answer comes with the release, so that the key's release does not reach the keyboard below.
    if (msg->message == WM_KEYUP)
        EndDialog(key != VK_ESCAPE && ::GetFocus() == Item(IDC_CONFIRM_BUTTON1) ? 1 : 2);
    // The press is swallowed too, otherwise the dialog's own key handling could answer before the
    // release.
    return TRUE;
}
