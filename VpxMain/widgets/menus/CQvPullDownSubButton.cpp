/*
 * Draws and operates the items of a pull-down menu, which share one off-screen surface of button
 * bodies instead of each keeping its own. PrepareSharedBodies fills that surface for the size of
 * the calling button, and DrawItem uses it only while the sizes match. Mouse presses are posted to
 * the parent by position, and the destruction of one item releases the surface for them all.
 */
#include "VpxMain/widgets/menus/CQvPullDownSubButton.h"

#include "VpxMain/widgets/ImageSurface.h"
#include "VpxMain/widgets/WidgetMessages.h"

namespace {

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

CQvPullDownSubButton::CQvPullDownSubButton(int topIndex, int position, int icon, const CString& caption) {
    SetItemId(topIndex);
    SetItemData(position);
    SetIcon(icon);
    SetDisabledIcon(icon);
    SetCaption(caption, 0);
    SetIconMode(0);
    SetUsed(1);
}

void CQvPullDownSubButton::ChangeCaption(const CString& caption) {
    SetCaption(caption, 0);
    // Before the window exists only the stored caption changes.
    if (!GetSafeHwnd()) return;
    CString current;
    GetWindowText(current);
    if (current != caption) SetWindowText(caption);
}

void CQvPullDownSubButton::PrepareSharedBodies(bool rebuild) {
    SharedBodies& bodies = Bodies();
    if (!GetSafeHwnd() || m_size.cx <= 0 || m_size.cy <= 0) return;
    if (bodies.built && !rebuild && bodies.size == m_size) return;
    CClientDC client(this);
    // Unset until the new surface is complete, so a failed creation leaves the items drawing
    // without shared bodies rather than from a half-built surface.
    bodies.built = false;
    if (!CreateImageSurface(&client, bodies.dc, bodies.bitmap, bodies.previous, m_size.cx, 3 * m_size.cy))
        return;
    DrawBody(&bodies.dc, 0);
    bodies.size = m_size;
    bodies.built = true;
}

void CQvPullDownSubButton::ClearSharedBodies() {
    SharedBodies& bodies = Bodies();
    ReleaseImageSurface(bodies.dc, bodies.bitmap, bodies.previous);
    bodies.built = false;
}

void CQvPullDownSubButton::DrawItem(DRAWITEMSTRUCT* item) {
    SharedBodies& bodies = Bodies();
    DrawButton(item, bodies.built && bodies.size == m_size ? &bodies.dc : nullptr);
}

void CQvPullDownSubButton::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (key == VK_SPACE) {
        // One execution per press: a held Space repeats, and a pressed item is already executing.
        if (GetPressed() || (flags & KF_REPEAT)) return;
        SetPressed(1);
    }
    CQvButton::OnKeyDown(key, repeat, flags);
}

void CQvPullDownSubButton::OnLButtonDown(UINT flags, CPoint point) {
    PostToParent(WM_PP_BUTTON_CLICK, static_cast<WPARAM>(GetPosition()), GetControlId());
    CQvButton::OnLButtonDown(flags, point);
}

void CQvPullDownSubButton::OnLButtonDblClk(UINT flags, CPoint point) {
    // The second press of a quick pair arrives as a double-click instead of a button-down, so it
    // is posted here to count as a click too.
    PostToParent(WM_PP_BUTTON_CLICK, static_cast<WPARAM>(GetPosition()), GetControlId());
    Default();
}

void CQvPullDownSubButton::OnDestroy() {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    ClearSharedBodies();
    CQvButton::OnDestroy();
}
