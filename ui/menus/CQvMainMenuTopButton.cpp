/*
 * Draws a top button once per look into an off-screen strip, so that painting is a single copy.
 * PrepareLooks must run first, on a created window: it fits the shared bodies to the size, copies
 * them into the button's own image and draws caption and icon over each. DrawItem then picks a
 * strip by state and paints nothing while there is no image. The bodies are static state, so one
 * button of another size, or one destroyed, makes the next preparation rebuild them.
 */
#include "ui/menus/CQvMainMenuTopButton.h"

#include "ui/menus/MenuKeyPost.h"
#include "ui/menus/portable/MenuProfile.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/portable/WidgetMessages.h"

namespace {

// The bodies shared by all top buttons, three stacked; rebuilt after the mark is cleared.
struct SharedBodies {
    CDC dc;
    CBitmap bitmap;
    CBitmap previous;
    CSize size;
    bool built = false;
};
SharedBodies& Bodies() {
    static SharedBodies bodies;
    return bodies;
}

} // namespace

CQvMainMenuTopButton::~CQvMainMenuTopButton() {
    ReleaseImageSurface(m_looks, m_looksBitmap, m_looksPrevious);
}

void CQvMainMenuTopButton::ClearSharedBodies() { Bodies().built = false; }

void CQvMainMenuTopButton::PrepareLooks(int x, int y, int width, int height, const TopButtonLook& look) {
    if (!GetSafeHwnd() || width <= 0 || height <= 0) return;
    MoveWindow(x, y, width, height, false);
    SetPos(x, y);
    SetSize(width, height);
    SetFont(look.font);
    SetFaceColor(look.face);
    SetFrameColor(look.frame);
    SharedBodies& bodies = Bodies();
    // Only the size is compared, so anything else that alters the bodies needs ClearSharedBodies
    // first.
    if (!bodies.built || bodies.size != CSize(width, height)) {
        CClientDC client(this);
        // For a height of 60 the surface is 180 high, and looks 0, 1 and 2 start at 0, 60 and 120.
        if (!CreateImageSurface(&client, bodies.dc, bodies.bitmap, bodies.previous, width, 3 * height))
            return;
        DrawBody(&bodies.dc, 0);
        bodies.size = CSize(width, height);
        bodies.built = true;
    }
    if (!m_looks.GetSafeHdc() || m_looksSize != CSize(width, height)) {
        CClientDC client(this);
        if (!CreateImageSurface(&client, m_looks, m_looksBitmap, m_looksPrevious, width, 3 * height)) return;
        m_looksSize = CSize(width, height);
    }
    // Captions are drawn transparently, so the bodies must be copied afresh or the old caption
    // would show under the new one.
    m_looks.BitBlt(0, 0, width, 3 * height, bodies.dc.GetSafeHdc(), 0, 0, SRCCOPY);
    for (int i = 0; i < 3; ++i) DrawLook(&m_looks, i, look);
    // The window text is the caption drawn, for whoever reads the window.
    CString caption = GetCaption(GetAltCaption());
    CString current;
    GetWindowText(current);
    if (current != caption) SetWindowText(caption);
    Invalidate(false);
}

void CQvMainMenuTopButton::DrawLook(CDC* dc, int index, const TopButtonLook& look) {
    int w = m_looksSize.cx, h = m_looksSize.cy, top = index * h;
    COLORREF text = index == 0 ? look.textOnFrame : look.textOnFace;
    COLORREF back = index == 0 ? look.frame : look.face;
    HGDIOBJ oldFont = look.font ? dc->SelectObject(look.font) : nullptr;
    COLORREF oldText = dc->SetTextColor(text);
    int oldMode = dc->SetBkMode(TRANSPARENT);
    CString caption = GetCaption(GetAltCaption());
    CSize extent = dc->GetTextExtent(caption);
    // In a button 148 wide a caption of 100 starts at 24; one wider than the button starts left of
    // it.
    dc->ExtTextOut((w - extent.cx) / 2, top + look.captionTop, 0, nullptr, caption, caption.GetLength());
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    if (oldFont) dc->SelectObject(oldFont);
    int icon = index == 0 ? GetIcon() : m_selectedIcon;
    SetIconWidth(look.iconWidth);
    SetIconHeight(look.iconHeight);
    DrawIconAt(dc, icon, (w - look.iconWidth) / 2, top + look.iconTop);
    if (index == 0) {
        SetCurrentTextColor(text);
        SetCurrentBackColor(back);
    }
}

void CQvMainMenuTopButton::DrawItem(DRAWITEMSTRUCT* item) {
    const bool selectChange = m_profile.buttonDrawsOnSelectChange && item && (item->itemAction & ODA_SELECT);
    if (!item || !((item->itemAction & ODA_DRAWENTIRE) || selectChange) || !m_looks.GetSafeHdc()) return;
    // Pressed wins over selected, and a selected button without the focus look is painted as
    // normal.
    int look = GetPressed() || selectChange ? 2 : GetSelected() && GetFocusLook() ? 1 : 0;
    int w = m_looksSize.cx, h = m_looksSize.cy;
    ::BitBlt(item->hDC, 0, 0, w, h, m_looks.GetSafeHdc(), 0, look * h, SRCCOPY);
    SetCurrentTextColor(look == 0 ? m_textColor2 : m_textColor);
    SetCurrentBackColor(look == 0 ? m_frameColor : m_faceColor);
}

void CQvMainMenuTopButton::OnLButtonDown(UINT flags, CPoint point) {
    PostToParent(WM_PP_BUTTON_CLICK, static_cast<WPARAM>(GetControlId()), 0);
    // Default passes the press to the stock button procedure, which the profile can leave out.
    if (!m_profile.buttonPressPostsClick) Default();
}

void CQvMainMenuTopButton::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (m_menuProfile.buttonsRepeatArrows &&
        PostMenuButtonKey(m_hWnd, key, flags, m_profile.buttonKeyMessage))
        return;
    CQvButton::OnKeyDown(key, repeat, flags);
}

void CQvMainMenuTopButton::OnDestroy() {
    // The mark is dropped for all top buttons, but the shared surface stays allocated.
    ClearSharedBodies();
    ReleaseImageSurface(m_looks, m_looksBitmap, m_looksPrevious);
    CQvButton::OnDestroy();
}
