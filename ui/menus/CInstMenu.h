// The instruction-list menu as the general area drives it: the top panel plus an active flag. Items are
// never removed one by one: ClearItems marks them unused and SetItem / SetSubItem reuse them by id.
#pragma once
#include "ui/menus/CQvInstMenuTopPanel.h"

class CInstMenu : public CQvInstMenuTopPanel {
public:
    explicit CInstMenu(CWnd* parent) : CQvInstMenuTopPanel(parent) {}

    // Item id, icon id, disabled icon id, caption, caption selector.
    int SetItem(int itemId, int icon, int disabledIcon, const CString& caption, int selector) {
        return CQvInstMenuTopPanel::SetItem(itemId, icon, disabledIcon, caption, selector);
    }
    // Top item id, sub id, icon id, caption, caption selector: 1, or 0 when no top item has the id.
    int SetSubItem(int topId, int subId, int icon, const CString& caption, int selector) {
        return CQvInstMenuTopPanel::SetSubItem(topId, subId, icon, caption, selector);
    }
    void Layout() { LayoutMenu(); }
    void Refresh() {
        MarkForRebuild();
        Layout();
    }
    void Show(int force);
    void Hide() { ShowMenu(0); }
    void Destroy() { DestroyMenu(); }
    void Activate(int flag);
    void Deactivate();
    int IsActive() const { return m_activeFlag; }
    // Stored on the top item and nothing else.
    void SetItemState(int itemId, int state);

private:
    int m_activeFlag = 0;
};
