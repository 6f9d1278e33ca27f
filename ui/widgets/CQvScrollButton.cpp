/*
 * Implements a paging button that draws itself from a single-look image with a centred icon and
 * reports focus, clicks and hovering to its parent by posted messages. CreateFor sets looks and
 * geometry before it makes the window, and CreateImage needs that window for its size.
 * m_pageEnabled selects the icon and silences click and focus messages while it is 0.
 */
#include "ui/widgets/CQvScrollButton.h"

#include "classlib/CWinApp.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/portable/WidgetMessages.h"
#include "ui/widgets/portable/WidgetProfile.h"

CQvScrollButton::CQvScrollButton(const WidgetProfile& profile) : CQvButton(profile) {
    m_icon = profile.pageUpIcon;
    m_disabledIcon = profile.pageUpDisabledIcon;
    // Mode 0 makes DrawItem stop before the icon; CreateFor switches to mode 1.
    m_iconMode = 0;
}

CQvScrollButton::~CQvScrollButton() { ReleaseImageSurface(m_imageDC, m_imageBitmap, m_imagePrevious); }

// The caller gets a heap object to delete. It is returned even when Create fails, so the window
// handle tells whether it has a window.
CQvScrollButton* CQvScrollButton::CreateFor(CWnd* panel, int id, const CString& caption,
                                            const PagingLook& look, const CRect& rect,
                                            const WidgetProfile& profile) {
    auto* button = new CQvScrollButton(profile);
    button->m_frameColor = look.frame;
    // Face and frame share one colour, so gaining the focus does not change the background colour
    // until CreateImage sets the two apart.
    button->m_faceColor = look.frame;
    button->m_currentBackColor = look.frame;
    button->m_textColor = look.text;
    button->m_textColor2 = look.text;
    button->m_currentTextColor = look.text;
    button->m_bodyColor = look.body;
    button->m_iconMode = 1;
    button->m_icon = look.icon;
    button->m_disabledIcon = look.disabledIcon;
    button->m_iconLeft = look.iconLeft;
    button->m_textMargin = look.textMargin;
    button->m_iconWidth = 32;
    button->m_iconHeight = 32;
    button->m_pressed = 0;
    button->m_pageEnabled = 1;
    button->m_controlId = id;
    button->m_size = rect.Size();
    button->m_pos = rect.TopLeft();
    if (button->Create(caption, kStyle, rect, panel, static_cast<UINT>(id)) && !button->IsWindowVisible())
        button->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    return button;
}

void CQvScrollButton::CreateImage() {
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    if (!CreateImageSurface(&dc, m_imageDC, m_imageBitmap, m_imagePrevious, client.Width(), client.Height()))
        return;
    // These fixed colours replace those CreateFor took from the look, and DrawItem later reads the
    // new frame colour.
    m_frameColor = 0xA0A0A0;
    m_faceColor = 0xB44632;
    m_bodyColor = 0xA0A0A0;
    DrawImage(&m_imageDC, client, 0, 0);
}

void CQvScrollButton::DrawItem(DRAWITEMSTRUCT* item) {
    if (!item || (!m_profile.scrollDrawsEveryRequest && !(item->itemAction & ODA_DRAWENTIRE))) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect client;
    GetClientRect(&client);
    if (m_imageDC.GetSafeHdc())
        dc->BitBlt(client.left, client.top, client.Width(), client.Height(), m_imageDC, 0, 0, SRCCOPY);
    // Takes back the focus colours that OnSetFocus put in place.
    m_currentTextColor = m_textColor2;
    m_currentBackColor = m_frameColor;
    if (m_iconMode == 0) return;
    int id = m_pageEnabled ? m_icon : m_disabledIcon;
    if (id <= 0) return;
    CWinApp* app = AfxGetApp();
    HICON icon = app ? app->LoadIcon(static_cast<UINT>(id)) : nullptr;
    if (!icon) return;
    // Centres by the stored icon size: a client width of 48 with a 32 wide icon leaves 8 on the
    // left.
    dc->DrawIcon(client.left + (client.Width() - m_iconWidth) / 2,
                 client.top + (client.Height() - m_iconHeight) / 2, icon);
}

void CQvScrollButton::OnDestroy() {
    Default();
    ReleaseImageSurface(m_imageDC, m_imageBitmap, m_imagePrevious);
}

void CQvScrollButton::OnSetFocus(CWnd* old) {
    // Set before Default so that a repaint during the focus change already finds the focused
    // colours.
    m_currentTextColor = m_textColor;
    m_currentBackColor = m_faceColor;
    Default();
    if (m_pageEnabled) {
        HWND lost = old ? old->GetSafeHwnd() : nullptr;
        // Carries the window that lost the focus and this button's own handle; when no previous
        // window is known, both are 0.
        PostToParent(WM_PP_BUTTON_FOCUS, reinterpret_cast<WPARAM>(lost),
                     lost ? reinterpret_cast<LPARAM>(m_hWnd) : 0);
    }
}

void CQvScrollButton::OnLButtonDown(UINT flags, CPoint point) {
    // A disabled button drops the press completely: without Default the control takes neither
    // focus nor capture.
    if (!m_pageEnabled) return;
    PostToParent(WM_PP_BUTTON_CLICK, static_cast<WPARAM>(m_controlId), m_controlId);
    if (m_profile.scrollPressPassedOn) Default();
}

void CQvScrollButton::OnLButtonDblClk(UINT flags, CPoint point) {
    // Windows reports the second of two quick presses as a double click, so it is posted as one
    // more click and fast paging loses no step.
    if (m_pageEnabled) PostToParent(WM_PP_BUTTON_CLICK, static_cast<WPARAM>(m_controlId), m_controlId);
}

void CQvScrollButton::OnMouseMove(UINT flags, CPoint point) {
    // Posted again on each move until the button is selected. Item data comes first and the
    // control id second, whereas the click message has the control id in both.
    if (!m_selected) PostToParent(WM_PP_BUTTON_HOVER, static_cast<WPARAM>(m_itemData), m_controlId);
    Default();
}
