#include "Rqd32/control/CRqd32AlertDlg.h"

#include "Rqd32/control/CRqd32App.h"
#include "Rqd32/control/ControlUtil.h"
#include "Rqd32/control/resource.h"
#include "shared/AlertLayout.h"

#include <algorithm>
#include <array>

CRqd32AlertDlg::CRqd32AlertDlg() : CDialog(IDD_RQD32_ALERT) {}

CRqd32AlertDlg::~CRqd32AlertDlg() {
    if (m_font) ::DeleteObject(m_font);
}

void CRqd32AlertDlg::SetMessage(const wchar_t* text, UINT style) {
    m_message = text ? text : L"";
    m_buttons = style & 0xF;
    m_secondEnabled = m_buttons >= 1 && m_buttons <= 4;
    CRqd32App* app = Rqd32App();
    const bool yesNo = m_buttons == 4;
    m_firstLabel = app ? app->LookupLanguageText(yesNo ? LT_ALERT_YES : LT_BUTTON_OK) : CString();
    m_secondLabel = app ? app->LookupLanguageText(yesNo ? LT_ALERT_NO : LT_BUTTON_CANCEL) : CString();
}

INT_PTR CRqd32AlertDlg::Run(CWnd* over) {
    m_over = over;
    m_pParentWnd = over;
    INT_PTR result = DoModal();
    m_over = nullptr;
    return result == IDOK ? IDOK : IDCANCEL;
}

BOOL CRqd32AlertDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CRqd32App* app = Rqd32App();
    if (m_font) ::DeleteObject(m_font);
    m_font = CreateDialogFont(app ? app->GetFontName().GetString() : L"");
    SetFont(m_font);
    for (int id : {IDC_ALERT_MESSAGE, IDOK, IDCANCEL})
        ::SendDlgItemMessageW(m_hWnd, id, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    SetDlgItemText(IDOK, m_firstLabel);
    SetDlgItemText(IDCANCEL, m_secondLabel);
    SetDlgItemText(IDC_ALERT_MESSAGE, m_message);
    HWND second = ::GetDlgItem(m_hWnd, IDCANCEL);
    ::EnableWindow(second, m_secondEnabled);
    ::ShowWindow(second, m_secondEnabled ? SW_SHOW : SW_HIDE);
    Layout();
    return TRUE;
}

void CRqd32AlertDlg::Layout() {
    // The widest line of the message in the dialog's font.
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, m_font);
    int width = 0, lineHeight = 0, lineFeeds = 0;
    const std::wstring& text = m_message.str();
    size_t start = 0;
    for (;;) {
        size_t end = text.find(L'\n', start);
        std::wstring part = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        SIZE size{0, 0};
        ::GetTextExtentPoint32W(dc, part.c_str(), static_cast<int>(part.size()), &size);
        if (size.cy == 0) ::GetTextExtentPoint32W(dc, L"X", 1, &size), size.cx = 0;
        width = std::max<int>(width, size.cx);
        lineHeight = std::max<int>(lineHeight, size.cy);
        if (end == std::wstring::npos) break;
        ++lineFeeds;
        start = end + 1;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);

    const AlertBoxLayout box = LayOutAlertBox(kControlAlertBox, m_buttons, width, lineHeight, lineFeeds);
    ::MoveWindow(::GetDlgItem(m_hWnd, IDC_ALERT_MESSAGE), box.messageLeft, box.messageTop, box.messageWidth,
                 box.messageHeight, TRUE);
    const int dialogH =
        box.dialogHeight + ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYDLGFRAME);
    SetWindowPos(static_cast<HWND>(nullptr), 0, 0, box.dialogWidth, dialogH,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    RECT client;
    GetClientRect(&client);
    const std::array<int, 3> lefts = AlertButtonLefts(box.buttons, client.right - client.left);
    const int row[] = {IDOK, IDCANCEL};
    for (int i = 0; i < box.buttons; ++i)
        ::MoveWindow(::GetDlgItem(m_hWnd, row[i]), lefts[i], box.buttonsTop, kAlertButtonWidth,
                     kAlertButtonHeight, TRUE);

    if (m_over && m_over->m_hWnd)
        CenterWindowOn(this, m_over);
    else
        CenterWindow();
}

BOOL CRqd32AlertDlg::PreTranslateMessage(MSG* msg) {
    // Esc ends the alert when it is released, so that the key-up does not reach the window below.
    if (msg->wParam == VK_ESCAPE && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        if (msg->message == WM_KEYDOWN) return TRUE;
        if (msg->message == WM_KEYUP) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

void CRqd32AlertDlg::OnDestroy() {
    if (m_font) ::DeleteObject(m_font);
    m_font = nullptr;
    CDialog::OnDestroy();
}
