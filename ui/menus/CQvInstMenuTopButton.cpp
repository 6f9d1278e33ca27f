/*
 * Draws a top item in one of three looks and passes Enter and mouse presses to the menu, which
 * decides what they do.
 */
#include "ui/menus/CQvInstMenuTopButton.h"

#include "ui/widgets/WidgetApp.h"
#include "ui/widgets/portable/WidgetMessages.h"

namespace {
constexpr int kHeldNavigationKey = 0x9D;
}

void CQvInstMenuTopButton::DrawItem(DRAWITEMSTRUCT* item) {
    if (!item || !(item->itemAction & ODA_DRAWENTIRE)) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    // The looks are stacked in the strip: at height 30, plain starts at 0, selected at 30 and
    // pressed at 60. Pressed wins over selected.
    int h = m_size.cy, row = m_pressed ? 2 * h : m_selected ? h : 0;
    if (m_images && m_images->GetSafeHdc())
        dc->BitBlt(0, 0, m_size.cx, h, m_images->GetSafeHdc(), 0, row, SRCCOPY);
    bool lit = m_pressed || m_selected;
    COLORREF text = lit ? m_textColor : m_textColor2;
    // A disabled item gets the inverted text colour, so black becomes white.
    if (item->itemState & ODS_DISABLED)
        text = RGB(255 - GetRValue(text), 255 - GetGValue(text), 255 - GetBValue(text));
    COLORREF oldText = dc->SetTextColor(text);
    COLORREF oldBack = dc->SetBkColor(lit ? m_faceColor : m_frameColor);
    int oldMode = dc->SetBkMode(TRANSPARENT);
    // Without a font the DC keeps its own, and there is none to restore afterwards.
    HGDIOBJ oldFont = m_font ? dc->SelectObject(m_font) : nullptr;
    CQvButton::DrawText(dc, GetCaption(m_altCaption), CRect(item->rcItem), 1);
    if (oldFont) dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
}

void CQvInstMenuTopButton::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // Enter chooses the item here; every other key is the plain button's.
    if (key == VK_RETURN) {
        PostToParent(WM_PP_BUTTON_KEY, key, 0);
        return;
    }
    CQvButton::OnKeyDown(key, repeat, flags);
}

void CQvInstMenuTopButton::OnLButtonDown(UINT flags, CPoint point) {
    // The item id travels in wParam, where the menu's WindowProc expects it.
    PostToParent(WM_PP_BUTTON_CLICK, static_cast<WPARAM>(m_itemId), 0);
    Default();
}
