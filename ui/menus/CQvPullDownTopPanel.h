// The pull-down bar ("PullDownMenu"): one button per top item across the top of the screen, with its
// inactive and active backgrounds kept in one image twice its height. Clicks and keys of its buttons
// arrive as WM_PP_BUTTON_CLICK, WM_PP_BUTTON_KEY and WM_PP_BUTTON_KEYUP; what they mean for the menu is
// reported to the facade (IPullDownOwner). Top items are indexed from 1.
#pragma once
#include "ui/menus/CQvPullDownTopButton.h"
#include "ui/menus/portable/IPullDownOwner.h"
#include "ui/menus/portable/PullDownRules.h"
#include "ui/menus/portable/MenuProfile.h"
#include "ui/widgets/CQvButtonsPanel.h"

#include <memory>
#include <vector>

class CQvPullDownTopPanel : public CQvButtonsPanel {
public:
    static constexpr int kControlId = 200;

    explicit CQvPullDownTopPanel(const MenuProfile& profile);
    ~CQvPullDownTopPanel() override;

    bool CreatePanel(CWnd* owner);
    IPullDownOwner* Owner() const { return static_cast<IPullDownOwner*>(GetOwner()); }

    void SetProperty(int id, int32_t value);
    // -1 for the ids it does not answer.
    int32_t GetProperty(int id) const;

    int ItemCount() const { return static_cast<int>(m_items.size()) - 1; }
    CQvPullDownTopButton* Item(int index) const;
    // Sets the caption of an item, making its button when missing; 0 when its window cannot be made.
    int SetTopItem(int index, const CString& caption);

    // Places the window and its buttons; 0 when there is no item or the buttons come out too narrow.
    int Layout();
    int CurrentIndex() const { return m_current; }
    // The focus mark: the active background and the current item's focus look.
    void SetFocusMark(int on);
    int HasFocusMark() const { return IsActive(); }
    void GiveFocusLook(int index);
    void DropLooks(int index);
    // Executes an item as Space, a click with the focus mark or the release of Down do.
    void Execute(int index);
    // Selects an item whose sub-menu opens (its pressed look), or with 0 gives the current the focus look.
    void Select(int index);
    // Left or Right: the current item moves by one with wrap-around and takes the keyboard focus.
    void MoveByKey(UINT key);

    // An operation taken as WM_PP_PANEL_COMMAND or WM_PP_SUBPANEL_COMMAND (MenuPanelCommands.h).
    LRESULT OnPanelCommand(int code, LPARAM arg);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;

private:
    void OnButtonClick(int index);
    void OnButtonKey(UINT key);
    void ShowVisible();
    // "<<" and ">>" of the paging mode: made when first needed, hidden while all buttons fit.
    void PlaceScrollButtons(int scrollWidth);
    void ScrollBy(int step);

    int32_t m_props[31] = {};                                      // ids 100-130
    std::vector<std::unique_ptr<CQvPullDownTopButton>> m_items{1}; // index 0 stays empty
    int m_current = 1;
    int m_first = 1;
    int m_replace = 1;
    BarLayout m_layout;
    std::unique_ptr<CQvPullDownTopButton> m_scroll[2]; // "<<" (2001) and ">>" (2002)
    const MenuProfile& m_menuProfile;
};
