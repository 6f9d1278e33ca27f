/*
 * Owner-drawn buttons whose faces are rendered ahead by BuildImages and then only copied by
 * DrawItem, which adds the caption. The final window size must be set before BuildImages, because
 * the images are made from the current client size. A press is posted to the parent on mouse down,
 * before the standard button handling runs, and gaining the focus is reported by a posted message
 * too.
 */
#include "VpxMain/messagearea/CQvMsgButton.h"

#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/WidgetResources.h"
#include "ui/widgets/portable/WidgetMessages.h"

bool CQvMsgButton::CreateButton(const wchar_t* caption, DWORD style, const CRect& rect, CWnd* parent,
                                UINT id) {
    SetControlId(static_cast<int>(id));
    SetIcon(IDI_PAGE_UP);
    SetDisabledIcon(IDI_PAGE_UP_DISABLED);
    return CreateEx(0, L"BUTTON", caption, style, rect, parent, id);
}

void CQvMsgButton::TakeLook(const CQvPanel& panel) {
    SetFont(panel.GetPanelFont());
    SetTextColor(panel.GetTextColor());
    SetTextColor2(panel.GetTextColor2());
    SetFaceColor(panel.GetFaceColor());
    SetFrameColor(panel.GetFrameColor());
    SetIconMode(0);
}

void CQvMsgButton::BuildImages() {
    if (!IsWindow()) return;
    CRect client;
    GetClientRect(&client);
    SetSize(client.Width(), client.Height());
    if (client.Width() <= 0 || client.Height() <= 0) return;
    CClientDC dc(this);
    // The looks are stacked vertically, so a button 24 pixels high gets a surface of 72 lines.
    // After a resize this must run again, because DrawItem finds a look by multiplying its number
    // by the button's height.
    if (!CreateImageSurface(&dc, m_imageDC, m_imageBitmap, m_imagePrevious, client.Width(),
                            3 * client.Height()))
        return;
    DrawBody(&m_imageDC, 0);
}

void CQvMsgButton::DrawItem(DRAWITEMSTRUCT* item) {
    if (!item) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect r(item->rcItem);
    int h = r.Height();
    // Look 0 is the normal face, 1 the focused and 2 the pressed one; pressed wins over focused.
    int row = 0;
    COLORREF text = m_textColor2;
    if (item->itemState & ODS_SELECTED) {
        row = 2;
        text = m_textColor;
    } else if (GetFocusLook()) {
        row = 1;
        text = m_textColor;
    }
    // The mask keeps the high byte of the COLORREF zero after the inversion, so 0x000000 becomes
    // 0xFFFFFF.
    if (item->itemState & ODS_DISABLED) text = ~text & 0xFFFFFF;
    if (m_imageDC.GetSafeHdc())
        dc->BitBlt(0, 0, r.Width(), h, m_imageDC, 0, row * h, SRCCOPY);
    else
        dc->FillSolidRect(r, row ? m_faceColor : m_frameColor);
    dc->SetTextColor(text);
    dc->SetBkMode(TRANSPARENT);
    HGDIOBJ oldFont = m_font ? dc->SelectObject(m_font) : nullptr;
    CString caption = GetWindowText();
    dc->DrawText(caption, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (oldFont) dc->SelectObject(oldFont);
    if (m_pendingFocus) {
        m_pendingFocus = 0;
        SetFocus();
    }
}

// The focus look itself is the panel's to give (Help and Close): a scroll button that takes the focus
// from a click keeps its normal look.
void CQvMsgButton::OnSetFocus(CWnd* old) {
    SetCurrentTextColor(m_textColor);
    SetCurrentBackColor(m_faceColor);
    Default();
    PostToParent(WM_PP_BUTTON_FOCUS, static_cast<WPARAM>(GetControlId()), 0);
}

void CQvMsgButton::OnLButtonDown(UINT flags, CPoint point) {
    PostToParent(WM_PP_BUTTON_CLICK, static_cast<WPARAM>(GetControlId()), GetControlId());
    Default();
}

void CQvMsgButton::OnDestroy() {
    ReleaseImageSurface(m_imageDC, m_imageBitmap, m_imagePrevious);
    CQvButton::OnDestroy();
}
