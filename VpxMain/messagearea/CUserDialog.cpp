/*
 * Runs a dialog whose texts and buttons come from a request block, and posts the chosen button's
 * number to the owner. CreateChild must come first; SetFonts and DrawItems then fill the window,
 * and FocusDefaultControl follows once the buttons are shown. Clicks arrive through OnCommand and
 * the Enter key through PreTranslateMessage; both end in Answer. They share m_enter, which is set
 * by a press of Enter or an answered click and cleared by the release of Enter.
 */
#include "VpxMain/messagearea/CUserDialog.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/messagearea/portable/UserDialogRules.h"
#include "VpxMain/res/MessageResource.h"
#include "classlib/CDC.h"
#include "classlib/CWinApp.h"
#include "shared/PostedMessage.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/CQvMatrix.h"
#include "ui/base/FontHelpers.h"
#include "ui/base/portable/PendantKeyCodes.h"

#include <algorithm>
#include <vector>

namespace {

// The converter is given the full field length, so the text is first copied into a zero-padded
// buffer of that size.
std::wstring WideOf(const std::string& bytes) {
    std::vector<char> text(bytes.begin(), bytes.end());
    text.resize(kUserDialogTextBytes + 1, '\0');
    wchar_t wide[kUserDialogTextBytes + 1] = {};
    ControllerTextToWide(text.data(), static_cast<int>(kUserDialogTextBytes), CQvLanguage().GetLanguageId(),
                         wide, 0, nullptr);
    return wide;
}

} // namespace

CUserDialog::CUserDialog(CWnd* owner)
    : CDialog(IDD_USER_DIALOG, owner), m_owner(owner ? owner->m_hWnd : nullptr) {}

bool CUserDialog::CreateChild() {
    CWnd* main = AfxGetMainWnd();
    // Replacing the whole style with WS_CHILD also drops WS_POPUP and WS_VISIBLE. That has to
    // happen before SetParent, which does not change these style bits itself.
    if (!Create(IDD_USER_DIALOG, main)) return false;
    // Without a main window (a program that has none yet) it stays a pop-up.
    if (main && main->m_hWnd) {
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, WS_CHILD);
        ::SetParent(m_hWnd, main->m_hWnd);
    }
    m_buttonFont = std::make_unique<CFont>();
    m_enter = 0;
    m_created = 1;
    return true;
}

// The window goes before the font, because its buttons still hold the font's handle.
void CUserDialog::DestroyChild() {
    if (m_hWnd) DestroyWindow();
    m_buttonFont.reset();
    m_created = 0;
}

// WM_SETFONT passes only a handle, so the caller must keep textFont alive as long as the dialog
// shows it.
void CUserDialog::SetFonts(HFONT textFont, const wchar_t* face) {
    for (int k = 0; k < kUserDialogItems; ++k)
        ::SendMessageW(::GetDlgItem(m_hWnd, IDC_USER_TEXT1 + k), WM_SETFONT,
                       reinterpret_cast<WPARAM>(textFont), 0);
    // The font object exists only between CreateChild and DestroyChild; outside that span the
    // buttons keep the font they have.
    if (!m_buttonFont) return;
    LOGFONTW logFont{};
    MakeLogFont(&logFont, face, 12, 0);
    m_buttonFont = std::make_unique<CFont>();
    m_buttonFont->CreatePointFontIndirect(&logFont);
    for (int k = 0; k < kUserDialogItems; ++k)
        ::SendMessageW(::GetDlgItem(m_hWnd, IDC_USER_BUTTON1 + k), WM_SETFONT,
                       reinterpret_cast<WPARAM>(static_cast<HFONT>(*m_buttonFont)), 0);
}

void CUserDialog::DrawItems(const uint8_t* request, size_t size, HFONT textFont) {
    if (!m_hWnd) return;
    UserDialogContent content = DecodeUserDialogRequest(request, size);
    CClientDC dc(this);
    // The matrix is built while the text font is selected, so its cell sizes belong to that font;
    // the former font goes back before the DC is released.
    HGDIOBJ previous = ::SelectObject(dc.GetSafeHdc(), textFont);
    CQvMatrix matrix(&dc, 0);
    ::SelectObject(dc.GetSafeHdc(), previous);
    // One row is a cell with spacing above and below: height 16 and spacing 2 give a pitch of 20.
    int pitch = matrix.m_cellHeight + 2 * matrix.m_lineSpacing;
    UserDialogLayout layout = LayOutUserDialog(content, matrix.m_cellWidth, matrix.m_lineSpacing, pitch);
    auto place = [this](int id, const UserDialogPlace& at, const std::string& text) {
        HWND control = ::GetDlgItem(m_hWnd, id);
        ::SetWindowTextW(control, WideOf(text).c_str());
        ::MoveWindow(control, at.x, at.y, at.width, at.height, TRUE);
        ::ShowWindow(control, SW_SHOW);
    };
    // The control comes from the layout's index, not from the loop counter.
    for (size_t i = 0; i < content.texts.size(); ++i)
        place(IDC_USER_TEXT1 + layout.texts[i].index, layout.texts[i], content.texts[i].text);
    for (size_t i = 0; i < content.buttons.size(); ++i)
        place(IDC_USER_BUTTON1 + layout.buttons[i].index, layout.buttons[i], content.buttons[i].text);
    m_firstButton = ::GetDlgItem(m_hWnd, IDC_USER_BUTTON1);
    CWnd* main = AfxGetMainWnd();
    // A client rectangle starts at 0,0, so right and bottom are its size: a 400 wide dialog in a
    // 640 wide client starts at x 120.
    RECT client{};
    if (main) ::GetClientRect(main->m_hWnd, &client);
    ::SetWindowPos(m_hWnd, HWND_TOP, (client.right - layout.width) / 2, (client.bottom - layout.height) / 2,
                   layout.width, layout.height, SWP_SHOWWINDOW);
}

void CUserDialog::FocusDefaultControl() {
    if (!m_hWnd) return;
    // The search passes over hidden and disabled controls; if none is left the dialog itself takes
    // the focus.
    HWND first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    ::SetFocus(first ? first : m_hWnd);
}

int CUserDialog::FocusedButton() const {
    // Focus is tested for null because GetDlgItem also gives null for a missing control, and the
    // two would compare equal.
    HWND focus = ::GetFocus();
    for (int k = 0; k < kUserDialogItems; ++k)
        if (focus && focus == ::GetDlgItem(m_hWnd, IDC_USER_BUTTON1 + k)) return k + 1;
    return 0;
}

// With 0 the value of the last answer stays in m_result, and the result is posted all the same.
// Each post carries its own heap copy, so a later answer cannot alter one still queued.
void CUserDialog::Answer(int button) {
    if (button) m_result.value = static_cast<uint16_t>(button);
    if (m_owner) PostItemInWParam(m_owner, WM_PP_INPUT_RESULT, std::make_unique<InputResult>(m_result));
}

BOOL CUserDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= IDC_USER_BUTTON1 && id < IDC_USER_BUTTON1 + kUserDialogItems) {
        // One answer per press: further clicks wait for the release of Enter.
        if (m_enter) return TRUE;
        Answer(FocusedButton());
        m_enter = 1;
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CUserDialog::OnKeyDown(UINT key, UINT, UINT flags) {
    // Auto-repeat does not count: if Enter was already held down when the dialog took the focus,
    // its release finds m_enter at 0 and answers nothing.
    if (key == VK_RETURN && !(flags & KF_REPEAT)) m_enter = 1;
}

BOOL CUserDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP) return CDialog::PreTranslateMessage(msg);
    if (IsPendantWideKey(msg->wParam)) {
        if (m_owner) ::PostMessageW(m_owner, msg->message, msg->wParam, msg->lParam);
        return TRUE;
    }
    // Both press and release end here, so the dialog manager never turns Escape into a cancel.
    if (msg->wParam == VK_ESCAPE) return TRUE;
    if (msg->wParam != VK_RETURN) return CDialog::PreTranslateMessage(msg);
    if (msg->message == WM_KEYDOWN) {
        // The message was meant for the focused control; sending it to the dialog brings it to
        // OnKeyDown and keeps the button from acting on it.
        SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
        return TRUE;
    }
    // Enter answers on release: with the second button focused, the press sets m_enter and the
    // release posts 2.
    if (m_enter) {
        Answer(FocusedButton());
        m_enter = 0;
    }
    return TRUE;
}
