/*
 * Draws a button from a strip of three looks stacked vertically and reports its keys and clicks to
 * the page. Items copy from a strip the page lends them through SetImageSource and draw their
 * caption on top. REGISTER and EDIT copy from their own strip, which PrepareCaptionStrip must have
 * filled after the button got its window and size.
 */
#include "ui/simplemenu/CSimpleMenuButton.h"

#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/portable/WidgetMessages.h"

CSimpleMenuButton::CSimpleMenuButton() {
    m_textColor = 0xFFFFFF;
    m_textColor2 = 0;
    m_faceColor = 0xD2805A;
    m_frameColor = 0xA0A0A0;
    m_textMargin = 0;
    m_iconLeft = 0;
}

CSimpleMenuButton::~CSimpleMenuButton() { ReleaseImageSurface(m_own, m_ownBitmap, m_ownPrevious); }

void CSimpleMenuButton::PrepareCaptionStrip(const CString& caption) {
    if (!GetSafeHwnd() || m_size.cx <= 0 || m_size.cy <= 0) return;
    CClientDC client(this);
    // One look is m_size.cy high: with a height of 20 the strip is 60 high and look 1 starts at y
    // = 20, the offset DrawItem reads from.
    if (!CreateImageSurface(&client, m_own, m_ownBitmap, m_ownPrevious, m_size.cx, 3 * m_size.cy)) return;
    DrawBody(&m_own, 0);
    HGDIOBJ oldFont = m_font ? m_own.SelectObject(m_font) : nullptr;
    int oldMode = m_own.SetBkMode(TRANSPARENT);
    for (int look = 0; look < 3; ++look) {
        m_own.SetTextColor(look == 0 ? m_textColor2 : m_textColor);
        DrawText(&m_own, caption, CRect(0, look * m_size.cy, m_size.cx, (look + 1) * m_size.cy), 1);
    }
    m_own.SetBkMode(oldMode);
    if (oldFont) m_own.SelectObject(oldFont);
}

void CSimpleMenuButton::DrawItem(DRAWITEMSTRUCT* item) {
    // Requests that report only a focus or selection change are skipped, so a new look appears
    // only with a full redraw.
    if (!item || !(item->itemAction & ODA_DRAWENTIRE)) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect r(item->rcItem);
    // Pressed wins over focus, and selection without focus still gives the plain look 0.
    int look = m_pressed ? 2 : (m_selected && m_focus) ? 1 : 0;
    m_currentTextColor = look ? m_textColor : m_textColor2;
    m_currentBackColor = look ? m_faceColor : m_frameColor;
    CDC* source = IsFixedButton() ? (m_own.GetSafeHdc() ? &m_own : nullptr) : m_imageSource;
    if (source && source->GetSafeHdc())
        dc->BitBlt(0, 0, m_size.cx, m_size.cy, source->GetSafeHdc(), 0, look * m_size.cy, SRCCOPY);
    // The strip of REGISTER and EDIT already holds the caption; drawing on would put it there
    // twice.
    if (IsFixedButton()) return;
    int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawCaption(dc, r);
    DrawCaptionIcon(dc, r, (item->itemState & ODS_DISABLED) ? 1 : 0);
    dc->SetBkMode(oldMode);
}

LRESULT CSimpleMenuButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Both messages carry a wParam of 0 when the button is being disabled or hidden.
    if ((message == WM_ENABLE || message == WM_SHOWWINDOW) && !wParam && GetSafeHwnd() &&
        ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    return CQvButton::WindowProc(message, wParam, lParam);
}

void CSimpleMenuButton::OnLButtonDown(UINT flags, CPoint point) {
    // The page hears of the click at the press, not at the release.
    PostToParent(WM_PP_BUTTON_CLICK, static_cast<WPARAM>(m_controlId), m_controlId);
    Default();
}

void CSimpleMenuButton::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    switch (key) {
    case VK_ESCAPE:
    case VK_SPACE:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        PostToParent(WM_PP_BUTTON_KEY, key, 0);
        return;
    default:
        Default();
    }
}

void CSimpleMenuButton::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    // The choice is made at the release of Return or Space, and the control id in lParam tells the
    // page which button it was.
    if (key == VK_RETURN || key == VK_SPACE) {
        PostToParent(WM_PP_BUTTON_KEYUP, key, m_controlId);
        return;
    }
    Default();
}

void CSimpleMenuButton::OnDestroy() {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    CQvButton::OnDestroy();
    // The destructor releases the strip once more, so ReleaseImageSurface has to accept one
    // already released.
    ReleaseImageSurface(m_own, m_ownBitmap, m_ownPrevious);
}
