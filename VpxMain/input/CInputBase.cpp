#include "VpxMain/input/CInputBase.h"

#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/res/InputResource.h"
#include "shared/PostedMessage.h"
#include "ui/base/portable/PendantKeyCodes.h"

#include <algorithm>

namespace {

// Keys the owner handles itself: posted on, down and up alike.
bool IsOwnersKey(WPARAM key) { return key == VK_SHIFT || IsPendantWideKey(key); }

} // namespace

CInputBase::CInputBase() : CDialog(IDD_INPUT_BASE) {}

void CInputBase::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_INPUT_LIST, m_list);
    DDX_Control(dx, IDC_INPUT_CAPTION, m_caption);
    DDX_Control(dx, IDC_INPUT_EDIT, m_edit);
}

void CInputBase::Open(uint32_t kind, CWnd* owner) {
    if (!m_hWnd) {
        m_owner = owner ? owner->m_hWnd : nullptr;
        if (!Create(IDD_INPUT_BASE, owner)) return;
    }
    if (IsWindowVisible()) return;
    if (kind != m_kind) {
        bool caption = kind == INPUT_KIND_CAPTION || kind == INPUT_KIND_CAPTION_EDIT;
        bool edit = kind == INPUT_KIND_EDIT || kind == INPUT_KIND_CAPTION_EDIT;
        m_caption.ShowWindow(caption ? SW_SHOW : SW_HIDE);
        m_edit.ShowWindow(edit ? SW_SHOW : SW_HIDE);
        m_list.ShowWindow(kind == INPUT_KIND_LIST ? SW_SHOW : SW_HIDE);
        m_kind = kind;
    }
    m_frameRect.SetRectEmpty();
    // A press seen by an earlier entry never arms this one: its release would confirm a value the
    // operator has not seen.
    m_keyArmed = 0;
    m_enterArmed = 0;
}

void CInputBase::Close() {
    if (m_hWnd) DestroyWindow();
    m_kind = INPUT_KIND_CLOSED;
}

void CInputBase::FocusControl() {
    if (m_kind == INPUT_KIND_EDIT || m_kind == INPUT_KIND_CAPTION_EDIT)
        m_edit.SetFocus();
    else if (m_kind == INPUT_KIND_LIST)
        m_list.SetFocus();
}

void CInputBase::SetDialogFont(HFONT font) {
    for (CWnd* control :
         {static_cast<CWnd*>(&m_caption), static_cast<CWnd*>(&m_list), static_cast<CWnd*>(&m_edit)})
        if (control->m_hWnd) control->SetFont(font);
}

BOOL CInputBase::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) {
        if (IsOwnersKey(msg->wParam)) {
            if (m_owner) ::PostMessageW(m_owner, msg->message, msg->wParam, msg->lParam);
            return TRUE;
        }
        // The dialog's own key handlers see every key of its controls first.
        if (msg->hwnd != m_hWnd) SendMessage(msg->message, msg->wParam, msg->lParam);
    }
    return CDialog::PreTranslateMessage(msg);
}

HBRUSH CInputBase::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) {
    HDC hdc = dc->GetSafeHdc();
    if (wnd && wnd->m_hWnd == m_caption.m_hWnd) {
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, RGB(255, 255, 255));
        return m_brush;
    }
    if (ctlType == CTLCOLOR_EDIT || ctlType == CTLCOLOR_LISTBOX) {
        ::SetTextColor(hdc, RGB(40, 50, 150));
        return ::GetSysColorBrush(COLOR_WINDOW);
    }
    return m_brush;
}

void CInputBase::ShowAt(CRect rect) {
    RECT client{};
    if (m_owner) ::GetClientRect(m_owner, &client);
    int width = rect.Width(), height = rect.Height();
    if (rect.right > client.right) rect.OffsetRect(-std::min<LONG>(rect.right - client.right, rect.left), 0);
    if (rect.left < 0) rect.OffsetRect(-rect.left, 0);
    if (rect.bottom > client.bottom)
        rect.OffsetRect(0, -std::min<LONG>(rect.bottom - client.bottom, rect.top));
    if (rect.top < 0) rect.OffsetRect(0, -rect.top);
    if (IsWindowVisible()) return;
    SetWindowPos(HWND_TOP, rect.left, rect.top, width, height, SWP_SHOWWINDOW);
}

void CInputBase::PostAnswer(uint16_t endCode) {
    m_answer.endCode = endCode;
    if (m_owner) PostItemInWParam(m_owner, WM_PP_INPUT_RESULT, std::make_unique<InputResult>(m_answer));
}
