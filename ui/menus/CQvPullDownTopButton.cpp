/*
 * Draws a bar button from a strip shared by all bar buttons and posts its clicks and keys to the
 * parent. PrepareLooks places the button, renders the strip when it is missing or of another size,
 * and sets the window text. DrawItem needs that strip and draws nothing until it is built.
 */
#include "ui/menus/CQvPullDownTopButton.h"

#include "ui/menus/ButtonBodyStrip.h"
#include "ui/menus/MenuKeyPost.h"
#include "ui/menus/portable/MenuProfile.h"
#include "ui/menus/portable/PullDownRules.h"
#include "ui/widgets/ButtonLooks.h"
#include "ui/widgets/portable/WidgetMessages.h"

namespace {

// All bar buttons.
ButtonBodyStrip& Bodies() {
    static ButtonBodyStrip bodies;
    return bodies;
}

} // namespace

void CQvPullDownTopButton::ClearSharedBodies() { Bodies().Release(); }

void CQvPullDownTopButton::PrepareLooks(int x, int y, int width, int height) {
    if (!GetSafeHwnd() || width <= 0 || height <= 0) return;
    MoveWindow(x, y, width, height, false);
    SetPos(x, y);
    SetSize(width, height);
    ButtonBodyStrip& bodies = Bodies();
    // There is one strip for one size: a button of another size renders it anew for the whole bar.
    // When the render fails, the window text stays as it was.
    if ((!bodies.IsBuilt() || bodies.Size() != CSize(width, height)) && !bodies.Render(*this, width, height))
        return;
    CString caption = GetCaption(GetAltCaption());
    if (m_menuProfile.barCutsWindowText) {
        // The window text fits the button; the caption drawn stays whole.
        CClientDC dc(this);
        // The button's font has to be in the DC before the text is measured, or the cut would be
        // made for other widths.
        HGDIOBJ oldFont = m_font ? dc.SelectObject(m_font) : nullptr;
        CDCTextMeasurer measurer(&dc);
        caption = FromU16(CutBarText(ToU16(caption), width, measurer));
        if (oldFont) dc.SelectObject(oldFont);
    }
    CString current;
    GetWindowText(current);
    if (current != caption) SetWindowText(caption);
    Invalidate(false);
}

void CQvPullDownTopButton::DrawItem(DRAWITEMSTRUCT* item) {
    ButtonBodyStrip& bodies = Bodies();
    const bool selectChange = m_profile.buttonDrawsOnSelectChange && item && (item->itemAction & ODA_SELECT);
    // A change of focus alone draws nothing; a change of selection draws only where the profile
    // asks for it.
    if (!item || !((item->itemAction & ODA_DRAWENTIRE) || selectChange) || !bodies.IsBuilt()) return;
    // The bodies lie one below the other: plain, selected, pressed. With a height of 30, the
    // pressed look is copied from row 60.
    int look = GetPressed() || selectChange ? 2 : GetSelected() ? 1 : 0;
    CRect r(item->rcItem);
    CSize size = bodies.Size();
    // The smaller of the two sizes is copied, so the copy stays inside both the button and one
    // body.
    int w = std::min<int>(r.Width(), size.cx), h = std::min<int>(r.Height(), size.cy);
    ::BitBlt(item->hDC, 0, 0, w, h, bodies.Dc()->GetSafeHdc(), 0, look * size.cy, SRCCOPY);
    COLORREF text = look == 0 ? m_textColor2 : m_textColor;
    // A disabled caption shows in the inverse of its colour.
    if (item->itemState & ODS_DISABLED)
        text = RGB(255 - GetRValue(text), 255 - GetGValue(text), 255 - GetBValue(text));
    SetCurrentTextColor(text);
    SetCurrentBackColor(look == 0 ? m_frameColor : m_faceColor);
    CDC* dc = CDC::FromHandle(item->hDC);
    HGDIOBJ oldFont = m_font ? dc->SelectObject(m_font) : nullptr;
    COLORREF oldText = dc->SetTextColor(text);
    int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawText(dc, GetCaption(GetAltCaption()), r, 1);
    // The DC belongs to the caller and gets its mode, colour and font back.
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    if (oldFont) dc->SelectObject(oldFont);
}

void CQvPullDownTopButton::OnLButtonDown(UINT flags, CPoint point) {
    PostToParent(WM_PP_BUTTON_CLICK, static_cast<WPARAM>(GetItemId()), 0);
    if (m_profile.buttonPressPostsClick) return; // the press goes no further
    CQvButton::OnLButtonDown(flags, point);
}

void CQvPullDownTopButton::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (m_menuProfile.buttonsRepeatArrows) {
        // Under this profile a key that is not posted goes straight to the window's default
        // handling, past the base button's key handler.
        if (!PostMenuButtonKey(m_hWnd, key, flags, m_profile.buttonKeyMessage)) Default();
        return;
    }
    CQvButton::OnKeyDown(key, repeat, flags);
}

void CQvPullDownTopButton::OnLButtonDblClk(UINT flags, CPoint point) {
    // The second press of a fast pair comes as a double click and has to count as a click too.
    PostToParent(WM_PP_BUTTON_CLICK, static_cast<WPARAM>(GetItemId()), 0);
    Default();
}

void CQvPullDownTopButton::OnDestroy() {
    // Releases the strip for all bar buttons; the next PrepareLooks renders it again.
    ClearSharedBodies();
    CQvButton::OnDestroy();
}
