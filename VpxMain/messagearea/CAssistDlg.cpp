/*
 * Shows two picture buttons and hands the operator's choice out through GetResult, which is set to
 * 1 only by a click on the disconnect button. OnInitDialog builds the font, dresses and places the
 * buttons and centres the dialog on the main window. The key filter moves the focus between the
 * two buttons, and WindowProc lets two application messages end the dialog from outside.
 */
#include "VpxMain/messagearea/CAssistDlg.h"

#include "VpxMain/res/MessageResource.h"
#include "classlib/CWinApp.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/widgets/WidgetResources.h"

namespace {
constexpr COLORREF kText = RGB(0x0A, 0x0F, 0x5A);
constexpr int kDisconnectIcon = 1600;
} // namespace

CAssistDlg::CAssistDlg(CWnd* parent) : CDialog(IDD_ASSIST, parent) {}

void CAssistDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_ASSIST_CANCEL, m_cancel);
    DDX_Control(dx, IDC_ASSIST_DISCONNECT, m_disconnect);
}

BOOL CAssistDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the button members to their windows, so
    // they are dressed only after it.
    CDialog::OnInitDialog();
    CQvLanguage language;
    CString face;
    language.GetFontName(face);
    m_font = std::make_unique<CFont>();
    // The size is in tenths of a point, so 130 is 13 points; MS Gothic stands in when the language
    // gives no font name.
    m_font->CreatePointFont(130, face.IsEmpty() ? L"MS Gothic" : face.GetString());
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*m_font)), FALSE);
    m_cancel.SetCaptionFont(m_font.get());
    m_cancel.SetImages(IDB_BMPBUTTON_NORMAL, IDB_BMPBUTTON_FOCUSED, IDB_BMPBUTTON_PRESSED, 0, 0, 0);
    m_cancel.SetCaption(IDS_ALERT_CANCEL, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, 0);
    m_cancel.MoveButton(305, 15, 100, 30);
    m_disconnect.SetCaptionFont(m_font.get());
    m_disconnect.SetImages(IDB_BMPBUTTON_NORMAL, IDB_BMPBUTTON_FOCUSED, IDB_BMPBUTTON_PRESSED,
                           kDisconnectIcon, 10, 0x23);
    m_disconnect.SetCaption(IDS_ASSIST_DISCONNECT, DT_CENTER | DT_SINGLELINE, 0, 5);
    m_disconnect.MoveButton(20, 55, 100, 100);
    HWND text = ::GetDlgItem(m_hWnd, IDC_ASSIST_TEXT);
    ::SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*m_font)), TRUE);
    ::SetWindowTextW(text, language.GetLanguageText(IDS_ASSIST_CHOOSE));
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ASSIST_SPARE), FALSE);
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) {
        RECT mainRect{}, own{};
        ::GetWindowRect(main->m_hWnd, &mainRect);
        ::GetWindowRect(m_hWnd, &own);
        // With the main window from 0 to 640 and a dialog 420 wide, the left edge becomes (0 + 640
        // - 420) / 2 = 110.
        int width = own.right - own.left;
        int height = own.bottom - own.top;
        ::MoveWindow(m_hWnd, (mainRect.left + mainRect.right - width) / 2,
                     (mainRect.top + mainRect.bottom - height) / 2, width, height, TRUE);
    }
    return TRUE;
}

BOOL CAssistDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_ASSIST_DISCONNECT) {
        m_result = 1;
        EndDialog(IDOK);
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_ASSIST_CANCEL) {
        OnCancel();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

HBRUSH CAssistDlg::OnCtlColor(CDC* dc, CWnd*, UINT ctlType) {
    // Transparent text mode lets the returned brush show behind the letters; the brushes are
    // members, since Windows goes on using them after the return.
    if (ctlType == CTLCOLOR_STATIC || ctlType == CTLCOLOR_BTN) {
        ::SetBkMode(dc->GetSafeHdc(), TRANSPARENT);
        ::SetTextColor(dc->GetSafeHdc(), kText);
        return m_face;
    }
    return m_background;
}

void CAssistDlg::OnDestroy() {
    CDialog::OnDestroy();
    m_font.reset();
}

BOOL CAssistDlg::PreTranslateMessage(MSG* msg) {
    HWND cancel = m_cancel.m_hWnd;
    HWND disconnect = m_disconnect.m_hWnd;
    if (msg->message == WM_KEYDOWN) {
        HWND focus = ::GetFocus();
        switch (msg->wParam) {
        case VK_RETURN:
            // Swallowed, so the dialog manager does not turn the press into a default-button
            // click.
            return TRUE;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_DOWN:
            // Disconnect lies below and to the left of Cancel, so Left and Down lead to it; Right
            // does too, and only Up leads back.
            if (focus == cancel) ::SetFocus(disconnect);
            return TRUE;
        case VK_UP:
            if (focus == disconnect) ::SetFocus(cancel);
            return TRUE;
        default:
            break;
        }
    } else if (msg->message == WM_KEYUP && msg->wParam == VK_ESCAPE) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CAssistDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PP_ERROR_DIALOG || message == WM_PP_CLOSE_DIALOG) {
        // 100 and 101 differ from IDOK and IDCANCEL, so the caller can tell an outside close from
        // a choice.
        EndDialog(message == WM_PP_ERROR_DIALOG ? 100 : 101);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
