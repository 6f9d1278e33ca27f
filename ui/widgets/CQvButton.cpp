#include "ui/widgets/CQvButton.h"

#include "ui/widgets/ButtonLooks.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/WidgetApp.h"
#include "ui/widgets/portable/WidgetMessages.h"
#include "ui/widgets/portable/WidgetProfile.h"

#include <algorithm>

namespace {

constexpr int kHeldNavigationKey = 0x9D; // while held, Up and Down belong to the button itself
constexpr UINT kKeyWasDown = 0x4000;     // previous-key-state bit of the key flags: an auto-repeat

// The widest line of a text that may hold one line feed.
int WidestLine(CDC* dc, const CString& text) {
    int lf = text.Find(L'\n');
    if (lf < 0) return dc->GetTextExtent(text).cx;
    return std::max(dc->GetTextExtent(text.Left(lf)).cx, dc->GetTextExtent(text.Mid(lf + 1)).cx);
}

} // namespace

void CQvButton::CreateImageDC(CDC& memDC, CBitmap& bitmap, CBitmap& previous) {
    CClientDC client(this);
    CreateImageSurface(&client, memDC, bitmap, previous, m_size.cx, m_size.cy * m_imageCount);
}

void CQvButton::LayoutCaption(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    LayoutCaptionIn(dc, client.Width(), client.bottom, client.TopLeft());
}

void CQvButton::DrawButton(DRAWITEMSTRUCT* item, CDC* imageDC) {
    if (!item) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect r(item->rcItem);
    LayoutCaption(dc);
    const bool selectChange = m_profile.buttonDrawsOnSelectChange && (item->itemAction & ODA_SELECT);
    if (!(item->itemAction & ODA_DRAWENTIRE) && !selectChange) return;

    const int row = ChooseLook(m_pressed == 1 || selectChange, m_selected == 1);
    if (imageDC && imageDC->GetSafeHdc())
        dc->BitBlt(0, 0, m_size.cx, m_size.cy, imageDC->GetSafeHdc(), 0, row, SRCCOPY);

    dc->SetTextColor(m_currentTextColor);
    dc->SetBkColor(m_currentBackColor);
    DrawDisplayCaption(dc);

    if (m_iconMode != 2) return;
    int x = r.left + m_iconLeft;
    int y = (r.bottom - m_iconHeight) / 2 + r.top;
    bool disabled = (item->itemState & ODS_DISABLED) != 0;
    if (!m_iconFile.IsEmpty()) {
        // A program's own icon from its file (shown for both states).
        if (HICON icon = LoadFileIcon(m_iconFile)) {
            dc->DrawIcon(r.left + 4, (r.bottom - 32) / 2, icon);
            ::DestroyIcon(icon);
        }
        return;
    }
    DrawIconAt(dc, disabled ? m_disabledIcon : m_icon, x, y);
}

void CQvButton::DrawIconAt(CDC* dc, int id, int x, int y) const {
    if (HICON icon = LoadSharedIcon(id)) dc->DrawIconEx(x, y, icon, m_iconWidth, m_iconHeight);
}

void CQvButton::DrawText(CDC* dc, const CString& text, const CRect& rect, int centred) {
    if (!dc) return;
    CSize extent = dc->GetTextExtent(text);
    int y = rect.top + (rect.Height() - extent.cy) / 2;
    int x = centred ? rect.left + (rect.Width() - extent.cx) / 2 : rect.left;
    dc->ExtTextOut(x, y, 0, nullptr, text, text.GetLength());
}

void CQvButton::DrawCaption(CDC* dc, const CRect& rect) {
    if (!dc) return;
    COLORREF oldText = dc->SetTextColor(m_currentTextColor);
    COLORREF oldBack = dc->SetBkColor(m_currentBackColor);
    LayoutCaption(dc);
    HGDIOBJ oldFont = m_font ? dc->SelectObject(m_font) : nullptr;
    int w = rect.Width(), m = m_textMargin;
    int cw = WidestLine(dc, m_displayCaption);
    if (cw > w) cw = w - 2 * m;
    int height = m_textRect.Height();
    int top = (m_icon != 0 && m_disabledIcon != 0) ? m : (rect.Height() - height) / 2;
    CRect text((w - cw) / 2, top, (w - cw) / 2 + w - 2 * m, top + height);
    text.OffsetRect(rect.left, rect.top);
    dc->DrawText(m_displayCaption, &text, DT_NOPREFIX);
    if (oldFont) dc->SelectObject(oldFont);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
}

void CQvButton::DrawCaptionIcon(CDC* dc, const CRect& rect, int disabled) {
    if (!dc || m_icon == 0 || m_disabledIcon == 0) return;
    DrawIconAt(dc, disabled ? m_disabledIcon : m_icon, (rect.Width() - m_iconWidth) / 2,
               rect.top + m_iconLeft);
}

void CQvButton::PostToParent(UINT message, WPARAM wParam, LPARAM lParam) const {
    ::PostMessageW(::GetParent(m_hWnd), message, wParam, lParam);
}

void CQvButton::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (m_profile.buttonDropsKeyRepeats && (flags & kKeyWasDown)) return;
    switch (key) {
    case VK_ESCAPE:
    case VK_SPACE:
    case VK_LEFT:
    case VK_RIGHT:
        PostToParent(m_profile.buttonKeyMessage, key, 0);
        return;
    case VK_UP:
    case VK_DOWN:
        if (IsPendantKeyHeld(kHeldNavigationKey)) break;
        PostToParent(m_profile.buttonKeyMessage, key, 0);
        return;
    default:
        break;
    }
    Default();
}

void CQvButton::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    if (key == VK_DOWN) {
        PostToParent(m_profile.buttonKeyUpMessage, VK_DOWN, 1);
        return;
    }
    Default();
}

void CQvButton::OnLButtonDown(UINT flags, CPoint point) {
    if (m_profile.buttonPressPostsClick) {
        // The click reaches the panel before the release, and the press takes neither capture nor focus.
        PostToParent(WM_PP_BUTTON_CLICK, static_cast<WPARAM>(m_controlId), m_itemData);
        return;
    }
    Default();
}

void CQvButton::OnLButtonUp(UINT flags, CPoint point) {
    Default();
    // The button control lets go of the mouse only when it still counts itself pressed; a panel that
    // changed the button's state or focus while the mouse was down would otherwise leave the capture
    // here and the rest of the screen deaf to the mouse.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CQvButton::OnLButtonDblClk(UINT flags, CPoint point) {
    PostToParent(WM_PP_BUTTON_CLICK, static_cast<WPARAM>(m_controlId), m_itemData);
    Default();
}
