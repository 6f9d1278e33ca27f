/*
 * Draws the counter box from its current window text, font and colours, so a change to them shows
 * at the next repaint.
 */
#include "VpxMain/messagearea/CQvMsgDrawArea.h"

void CQvMsgDrawArea::DrawItem(DRAWITEMSTRUCT* item) {
    if (!item) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect r(item->rcItem);
    dc->FillSolidRect(r, 0);
    // Leaves one pixel of the black fill visible as the border.
    CRect inner(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    dc->FillSolidRect(inner, m_backColor);
    HGDIOBJ oldFont = m_font ? dc->SelectObject(m_font) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_textColor);
    CString text = GetWindowText();
    dc->DrawText(text, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (oldFont) dc->SelectObject(oldFont);
}
