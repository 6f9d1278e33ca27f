/*
 * Adds showing, hiding and an active flag to the instruction menu panel. The flag is kept even
 * while the window is hidden, whereas the focus work needs a visible window.
 */
#include "ui/menus/CInstMenu.h"

void CInstMenu::Show(int force) {
    if (force || NeedsLayout()) Layout();
    ShowMenu(1);
}

void CInstMenu::Activate(int flag) {
    if (GetSafeHwnd() && IsWindowVisible()) CQvInstMenuTopPanel::Activate(flag);
    m_activeFlag = 1;
}

void CInstMenu::Deactivate() {
    if (GetSafeHwnd() && IsWindowVisible()) UnfocusMenu();
    m_activeFlag = 0;
}

void CInstMenu::SetItemState(int itemId, int state) {
    // The cast relies on the panel's buttons being top buttons.
    for (int i = 0; i < GetButtonCount(); ++i)
        if (GetButton(i)->GetItemId() == itemId)
            static_cast<CQvInstMenuTopButton*>(GetButton(i))->SetItemState(state);
}
