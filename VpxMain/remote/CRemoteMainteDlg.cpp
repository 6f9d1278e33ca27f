#include "VpxMain/remote/CRemoteMainteDlg.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/res/InputResource.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/FontHelpers.h"

namespace {

constexpr int kYesText = 1036;
constexpr int kNoText = 1037;
constexpr int kOkText = 1017;

} // namespace

CRemoteMainteDlg::CRemoteMainteDlg(CWnd* owner) : CInputConfirm(owner) {}

CRemoteMainteDlg::~CRemoteMainteDlg() = default;

BOOL CRemoteMainteDlg::OnInitDialog() {
    CInputConfirm::OnInitDialog();
    if (m_mode < 1 || m_mode > 3) return TRUE;
    CString face;
    CQvLanguage().GetFontName(face);
    LOGFONTW logFont{};
    MakeLogFont(&logFont, face, 13, 1);
    m_font = std::make_unique<CFont>();
    m_font->CreatePointFontIndirect(&logFont);
    SetDialogFont(*m_font);
    SetItemText(2, m_messageId);
    if (m_mode == 3) {
        SetItemText(10, kYesText, SW_HIDE);
        ::SetWindowTextW(Item(IDC_CONFIRM_BUTTON1), L"");
        SetItemText(11, kOkText);
        CenterButton2();
    } else {
        // The message may take two lines.
        HWND line = Item(IDC_CONFIRM_LINE2);
        RECT rect{};
        ::GetWindowRect(line, &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        ::MoveWindow(line, rect.left, rect.top - 8, rect.right - rect.left, (rect.bottom - rect.top) * 2,
                     TRUE);
        SetItemText(10, kYesText);
        SetItemText(11, kNoText);
        ::SetWindowTextW(Item(IDC_CONFIRM_BUTTON3), L"");
        ArrangeButtons();
    }
    ::SetFocus(Item(IDC_CONFIRM_BUTTON2));
    return FALSE;
}

void CRemoteMainteDlg::OnSetFocus(CWnd*) {
    for (int id : {IDC_CONFIRM_BUTTON2, IDC_CONFIRM_BUTTON1})
        if (::IsWindowVisible(Item(id))) {
            ::SetFocus(Item(id));
            return;
        }
}

void CRemoteMainteDlg::OnYes() {
    if (m_mode == 2 && m_startServer) m_startResult = m_startServer() == -1 ? -1 : 0;
    EndDialog(IDOK);
}

BOOL CRemoteMainteDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && m_mode >= 1 && m_mode <= 3) {
        if (LOWORD(wParam) == IDC_CONFIRM_BUTTON1) {
            OnYes();
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_CONFIRM_BUTTON2) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
    }
    return CInputConfirm::OnCommand(wParam, lParam);
}

BOOL CRemoteMainteDlg::PreTranslateMessage(MSG* msg) {
    if (m_mode >= 1 && m_mode <= 3 && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN) &&
        (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)) {
        // Only the release acts, and Enter as the focused button says.
        if (msg->message == WM_KEYUP) {
            HWND focus = ::GetFocus();
            if (msg->wParam == VK_ESCAPE || focus == Item(IDC_CONFIRM_BUTTON2))
                EndDialog(IDCANCEL);
            else if (focus == Item(IDC_CONFIRM_BUTTON1))
                OnYes();
        }
        return TRUE;
    }
    return CInputConfirm::PreTranslateMessage(msg);
}

void CRemoteMainteDlg::OnDestroy() {
    CInputConfirm::OnDestroy();
    m_font.reset();
}
