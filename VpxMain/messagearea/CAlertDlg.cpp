/*
 * Fills the confirmation dialog from an AlertLook and turns clicks and keys into an answer. The
 * low four bits of the type select the mode: in mode 0 a choice is posted to the owner and the
 * dialog stays, otherwise it ends with IDOK or IDCANCEL. With the remote check, a timer compares
 * the mode switch with the last position shown and rebuilds the texts on a change. Type, message
 * and value must be set before the dialog is created, because OnInitDialog reads them.
 */
#include "VpxMain/messagearea/CAlertDlg.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/messagearea/portable/AlertRules.h"
#include "VpxMain/res/InputResource.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/FontHelpers.h"
#include "ui/base/portable/PendantMessages.h"

namespace {

// Moves a control by dy and scales its height.
void ShapeLine(HWND dialog, int id, AlertLineShape shape) {
    HWND line = ::GetDlgItem(dialog, id);
    if (!line || shape == AlertLineShape::Plain) return;
    // Window rectangles are in screen coordinates, but MoveWindow places a child in its parent's
    // client area, hence the mapping.
    RECT rect{};
    ::GetWindowRect(line, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    int height = rect.bottom - rect.top;
    // A line at top 40 with height 20 becomes top 32, height 40 when enlarged; the remaining shape
    // puts it at top 11 with height 80.
    if (shape == AlertLineShape::Enlarged)
        ::MoveWindow(line, rect.left, rect.top - 8, rect.right - rect.left, height * 2, TRUE);
    else
        ::MoveWindow(line, rect.left, 11, rect.right - rect.left, height * 4, TRUE);
}

} // namespace

CAlertDlg::CAlertDlg(CWnd* owner, ILinkModeSwitch& modeSwitch)
    : CInputConfirm(owner), m_modeSwitch(modeSwitch) {}

BOOL CAlertDlg::OnInitDialog() {
    CInputConfirm::OnInitDialog();
    int mode = Mode();
    // Mode 0 is filled by its creator, so nothing below may overwrite its texts.
    if (mode < 1 || mode > 5) return TRUE;
    CString face;
    CQvLanguage().GetFontName(face);
    LOGFONTW logFont{};
    MakeLogFont(&logFont, face, 13, 1);
    // Kept in a member because the controls use the font without owning it; OnDestroy frees it.
    m_ownFont = std::make_unique<CFont>();
    m_ownFont->CreatePointFontIndirect(&logFont);
    SetDialogFont(*m_ownFont);

    // Stored before the look is built from it, so that the timer compares against the position the
    // operator sees.
    m_lastPosition = m_modeSwitch.GetModeSwitchPosition();
    AlertLook look = MakeAlertLook(m_type, m_messageId, m_lastPosition);
    if (look.line1Text) SetItemText(1, look.line1Text);
    if (look.lineNumber)
        SetItemString(2, reinterpret_cast<const wchar_t*>(AlertLineNumberText(m_value).c_str()));
    else if (look.line2Text)
        SetItemText(2, look.line2Text);
    ShapeLine(m_hWnd, IDC_CONFIRM_LINE2, look.line2Shape);
    if (look.button1Text) SetItemText(10, look.button1Text, look.button1Hidden ? SW_HIDE : SW_SHOW);
    SetItemText(11, look.button2Text);
    // Without a caption the third button takes no place in the arrangement.
    ::SetWindowTextW(::GetDlgItem(m_hWnd, IDC_CONFIRM_BUTTON3), L"");
    if (look.placement == AlertButtonPlacement::Arrange)
        ArrangeButtons();
    else
        CenterButton2();
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (HWND owner = GetOwner()) {
        RECT ownerRect{}, own{};
        ::GetWindowRect(owner, &ownerRect);
        ::GetWindowRect(m_hWnd, &own);
        int width = own.right - own.left;
        int height = own.bottom - own.top;
        ::MoveWindow(m_hWnd, (ownerRect.left + ownerRect.right - width) / 2,
                     (ownerRect.top + ownerRect.bottom - height) / 2, width, height, TRUE);
    }
    if (m_type & kAlertRemoteCheck) SetTimer(kRemoteTimer, 70);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_CONFIRM_BUTTON2));
    // FALSE tells the dialog manager to keep the focus just set on button 2.
    return FALSE;
}

void CAlertDlg::ShowRemoteState(uint8_t position) {
    AlertLook look = MakeAlertLook(m_type, m_messageId, position);
    SetItemText(2, look.line2Text);
    SetItemText(10, look.button1Text, look.button1Hidden ? SW_HIDE : SW_SHOW);
    SetItemText(11, look.button2Text);
    HWND focus = ::GetFocus();
    // Focus left on a hidden button would still count in PreTranslateMessage, so it moves to
    // button 2.
    if (look.button1Hidden && focus == ::GetDlgItem(m_hWnd, IDC_CONFIRM_BUTTON1))
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_CONFIRM_BUTTON2));
}

void CAlertDlg::OnTimer(UINT_PTR id) {
    if (id != kRemoteTimer) return;
    uint8_t position = m_modeSwitch.GetModeSwitchPosition();
    // An unchanged position leaves the controls alone, which avoids rewriting them at each tick.
    if (position == m_lastPosition) return;
    ShowRemoteState(position);
    m_lastPosition = position;
}

void CAlertDlg::OnDestroy() {
    KillTimer(kRemoteTimer);
    CInputConfirm::OnDestroy();
    m_ownFont.reset();
}

void CAlertDlg::ReportButton(int id) {
    // Posted, not sent, so the owner handles it after this handler has returned and may then
    // destroy the dialog.
    if (HWND owner = GetOwner())
        ::PostMessageW(owner, WM_PP_ALERT_CLOSED, static_cast<WPARAM>(GetRequestValue()), id);
}

BOOL CAlertDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    // Anything but a click on the two answer buttons goes to a base class; modes other than 0
    // bypass CInputConfirm's handling.
    if (HIWORD(wParam) != BN_CLICKED || (id != IDC_CONFIRM_BUTTON1 && id != IDC_CONFIRM_BUTTON2))
        return Mode() == 0 ? CInputConfirm::OnCommand(wParam, lParam) : CDialog::OnCommand(wParam, lParam);
    if (Mode() == 0) {
        ReportButton(id);
        return TRUE;
    }
    if (id == IDC_CONFIRM_BUTTON1) {
        // The controller takes the disconnection only with the mode switch held at REMOTE.
        if (m_type & kAlertRemoteCheck) m_modeSwitch.SetModeSwitchMask(kModeSwitchRemote);
        EndDialog(IDOK);
    } else {
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

BOOL CAlertDlg::PreTranslateMessage(MSG* msg) {
    bool keyUp = msg->message == WM_KEYUP;
    bool keyDown = msg->message == WM_KEYDOWN;
    HWND focus = ::GetFocus();
    HWND first = ::GetDlgItem(m_hWnd, IDC_CONFIRM_BUTTON1);
    HWND second = ::GetDlgItem(m_hWnd, IDC_CONFIRM_BUTTON2);
    // Enter counts as an answer only while one of the two answer buttons has the focus.
    bool onButton = focus && (focus == first || focus == second);
    if (Mode() == 0) {
        if (keyUp && msg->wParam == VK_RETURN && onButton) {
            ReportButton(focus == first ? IDC_CONFIRM_BUTTON1 : IDC_CONFIRM_BUTTON2);
            return TRUE;
        }
        // Esc answers as button 2 wherever the focus is.
        if (keyUp && msg->wParam == VK_ESCAPE) {
            ReportButton(IDC_CONFIRM_BUTTON2);
            return TRUE;
        }
        return CInputConfirm::PreTranslateMessage(msg);
    }
    if (keyUp && msg->wParam == VK_RETURN && onButton) {
        EndDialog(focus == first ? IDOK : IDCANCEL);
        return TRUE;
    }
    // The answer is taken on the release, so that the press does not click the default button too.
    if (keyDown && msg->wParam == VK_RETURN && onButton) return TRUE;
    if (keyUp && msg->wParam == VK_ESCAPE) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // Esc's press would end the dialog through the dialog manager before its release.
    if (keyDown && msg->wParam == VK_ESCAPE) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}
