/*
 * Turns the keys and mouse presses of a drop-down item into messages posted to its parent and
 * draws the item from a strip of bodies shared by all items. A layout calls PrepareSharedBodies
 * before the items draw. The menu profile decides which key path runs, and the widget profile
 * decides whether a press goes on to the base button.
 */
#include "ui/menus/CQvPullDownSubButton.h"

#include "ui/menus/ButtonBodyStrip.h"
#include "ui/menus/MenuKeyPost.h"
#include "ui/menus/portable/MenuProfile.h"
#include "ui/widgets/portable/WidgetMessages.h"

namespace {

// All items of all drop-downs.
ButtonBodyStrip& Bodies() {
    static ButtonBodyStrip bodies;
    return bodies;
}

} // namespace

CQvPullDownSubButton::CQvPullDownSubButton(int topIndex, int position, int icon, const CString& caption,
                                           const MenuProfile& profile)
    : CQvButton(*profile.widgets), m_menuProfile(profile) {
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
    if (!GetSafeHwnd()) return;
    CString current;
    GetWindowText(current);
    if (current != caption) SetWindowText(caption);
}

// The strip takes its look from the button that renders it, and that render serves all the other
// items as well.
void CQvPullDownSubButton::PrepareSharedBodies(bool rebuild) {
    ButtonBodyStrip& bodies = Bodies();
    if (bodies.IsBuilt() && !rebuild && bodies.Size() == m_size) return;
    bodies.Render(*this, m_size.cx, m_size.cy);
}

void CQvPullDownSubButton::ClearSharedBodies() { Bodies().Release(); }

void CQvPullDownSubButton::DrawItem(DRAWITEMSTRUCT* item) {
    ButtonBodyStrip& bodies = Bodies();
    // While the strip has another size than this item, DrawButton gets null instead of bodies that
    // would not fit.
    DrawButton(item, bodies.Size() == m_size ? bodies.Dc() : nullptr);
}

void CQvPullDownSubButton::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (m_menuProfile.buttonsRepeatArrows) {
        // Esc and Space once per press of an item not already pressed, which then shows pressed.
        if (key == VK_ESCAPE || key == VK_SPACE) {
            if (GetPressed() || (flags & KF_REPEAT)) return;
            PostToParent(m_profile.buttonKeyMessage, key, 0);
            SetPressed(1);
            return;
        }
        if (PostMenuButtonKey(m_hWnd, key, flags, m_profile.buttonKeyMessage)) return;
        CQvButton::OnKeyDown(key, repeat, flags);
        return;
    }
    if (key == VK_SPACE) {
        // One execution per press: a held Space repeats, and a pressed item is already executing.
        if (GetPressed() || (flags & KF_REPEAT)) return;
        SetPressed(1);
    }
    CQvButton::OnKeyDown(key, repeat, flags);
}

void CQvPullDownSubButton::OnLButtonDown(UINT flags, CPoint point) {
    PostToParent(WM_PP_BUTTON_CLICK, static_cast<WPARAM>(GetPosition()), GetControlId());
    if (m_profile.buttonPressPostsClick) return; // the press goes no further
    CQvButton::OnLButtonDown(flags, point);
}

void CQvPullDownSubButton::OnLButtonDblClk(UINT flags, CPoint point) {
    PostToParent(WM_PP_BUTTON_CLICK, static_cast<WPARAM>(GetPosition()), GetControlId());
    // The second press of a fast pair arrives as a double click, so it posts the same click as a
    // single press; the base handler is passed over.
    Default();
}

void CQvPullDownSubButton::OnDestroy() {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // The strip belongs to all items: once one is destroyed, the next PrepareSharedBodies has to
    // render it again.
    ClearSharedBodies();
    CQvButton::OnDestroy();
}
