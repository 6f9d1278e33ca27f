#include "KelvadraCE/CAlertDlg.h"

#include "KelvadraCE/CKelvadraCEApp.h"
#include "KelvadraCE/portable/EditorTextIds.h"
#include "KelvadraCE/res/resource.h"
#include "classlib/AfxResource.h"
#include "classlib/CDC.h"
#include "classlib/LayoutScale.h"
#include "shared/AlertLayout.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
constexpr UINT kIconQuestion = 157;
constexpr UINT kIconWarning = 156;
} // namespace

CAlertDlg::CAlertDlg() : CDialog(IDD_ALERT) {}

void CAlertDlg::SetMessage(const CString& text, UINT style) {
    m_text = text;
    m_buttons = style & 0x0F;
    const UINT icon = style & 0xF0;
    if (icon == 0x10) return;
    const UINT id = icon == 0x20 ? kIconQuestion : icon == 0x30 ? kIconWarning : IDI_ALERT_INFORMATION;
    // Only the information icon is one of the program's; the others are not found and show nothing.
    m_icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0,
                                             LR_DEFAULTSIZE | LR_SHARED));
}

BOOL CAlertDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CKelvadraCEApp* app = EditorApp();
    m_font.DeleteObject();
    m_font.CreatePointFont(100, app->GetFontName());
    SetFont(m_font);
    for (int id : {IDC_ALERT_TEXT, IDOK, IDC_ALERT_NO, IDCANCEL}) GetDlgItem(id)->SetFont(m_font);
    SetDlgItemText(IDC_ALERT_TEXT, m_text);
    switch (m_buttons) {
    case 1:
        SetDlgItemText(IDOK, app->GetText(TEXT_OK));
        SetDlgItemText(IDCANCEL, app->GetText(TEXT_CANCEL));
        break;
    case 2:
    case 3:
        SetDlgItemText(IDOK, app->GetText(TEXT_YES));
        SetDlgItemText(IDC_ALERT_NO, app->GetText(TEXT_NO));
        SetDlgItemText(IDCANCEL, app->GetText(TEXT_CANCEL));
        break;
    case 4:
        SetDlgItemText(IDOK, app->GetText(TEXT_YES));
        SetDlgItemText(IDCANCEL, app->GetText(TEXT_NO));
        break;
    default:
        SetDlgItemText(IDOK, app->GetText(TEXT_OK));
        GetDlgItem(IDCANCEL)->EnableWindow(false);
        break;
    }
    Arrange();
    return TRUE;
}

void CAlertDlg::Arrange() {
    // The message's lines measured in the dialog's font.
    std::vector<std::wstring> lines;
    std::wstring text = m_text.GetString();
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(L'\n', start);
        lines.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, static_cast<HFONT>(m_font));
    int widest = 0, lineHeight = 0;
    for (const auto& line : lines) {
        SIZE size{};
        ::GetTextExtentPoint32W(dc, line.empty() ? L" " : line.c_str(),
                                line.empty() ? 1 : static_cast<int>(line.size()), &size);
        widest = std::max(widest, line.empty() ? 0 : static_cast<int>(size.cx));
        lineHeight = std::max(lineHeight, static_cast<int>(size.cy));
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);

    const AlertBoxLayout box =
        LayOutAlertBox(kEditorAlertBox, m_buttons, widest, lineHeight, static_cast<int>(lines.size()) - 1);
    GetDlgItem(IDC_ALERT_TEXT)
        ->MoveWindow(box.messageLeft, box.messageTop, box.messageWidth, box.messageHeight);

    RECT over{};
    CWnd* owner = m_ownerView ? m_ownerView : AfxGetMainWnd();
    if (owner && owner->IsWindow())
        owner->GetWindowRect(&over);
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
    MoveFramedWindow(m_hWnd, over.left + (over.right - over.left - box.dialogWidth) / 2,
                     over.top + (over.bottom - over.top - box.dialogHeight) / 2, box.dialogWidth,
                     box.dialogHeight, true);

    // OK, then NO with three buttons, then CANCEL with two or three.
    CWnd* row[3] = {GetDlgItem(IDOK), box.buttons == 3 ? GetDlgItem(IDC_ALERT_NO) : GetDlgItem(IDCANCEL),
                    GetDlgItem(IDCANCEL)};
    GetDlgItem(IDC_ALERT_NO)->ShowWindow(box.buttons == 3 ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDCANCEL)->ShowWindow(box.buttons > 1 ? SW_SHOW : SW_HIDE);
    const std::array<int, 3> lefts = AlertButtonLefts(box.buttons, box.dialogWidth);
    for (int i = 0; i < box.buttons; ++i)
        row[i]->MoveWindow(lefts[i], box.buttonsTop, kAlertButtonWidth, kAlertButtonHeight);
}

BOOL CAlertDlg::PreTranslateMessage(MSG* msg) {
    // Escape answers on release; its press does nothing (a press may belong to the window below).
    if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) && msg->wParam == VK_ESCAPE &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        if (msg->message == WM_KEYUP) EndDialog(kCancel);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

BOOL CAlertDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDOK:
        EndDialog(kOk);
        return TRUE;
    case IDCANCEL:
        if (lParam && ::IsWindowEnabled(reinterpret_cast<HWND>(lParam))) EndDialog(kCancel);
        return TRUE;
    case IDC_ALERT_NO:
        EndDialog(kNo);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CAlertDlg::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (m_icon) ::DrawIconEx(dc, 10, 10, m_icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
    ::EndPaint(m_hWnd, &ps);
}

void CAlertDlg::OnDestroy() {
    m_font.DeleteObject();
    CDialog::OnDestroy();
}
