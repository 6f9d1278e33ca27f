// The main menu's top column ("MainMenu"): one button per top item down the left edge, paged when they
// do not fit, with its inactive and active backgrounds kept in one image twice its height. Keys and
// clicks of its buttons arrive as WM_PP_BUTTON_KEY and WM_PP_BUTTON_CLICK; what they mean for the menu is
// reported to the facade (IMainMenuOwner). It starts locked and ignores keys and clicks while locked,
// hidden, or never laid out.
#pragma once
#include "ui/menus/CQvMainMenuTopButton.h"
#include "ui/menus/portable/IMainMenuOwner.h"
#include "ui/menus/portable/MainMenuRules.h"
#include "ui/menus/portable/MenuProfile.h"
#include "ui/widgets/CQvButtonsPanel.h"

#include <vector>

class CQvMainMenuTopPanel : public CQvButtonsPanel {
public:
    static constexpr int kControlId = 100;

    explicit CQvMainMenuTopPanel(const MenuProfile& profile);
    ~CQvMainMenuTopPanel() override;

    bool CreatePanel(CWnd* owner);
    IMainMenuOwner* Owner() const { return static_cast<IMainMenuOwner*>(GetOwner()); }

    // The ids are the pendant's (MainMenuProp); the main menu takes the editor's to these on entry.
    void SetProperty(int id, int32_t value);
    // Id 14 with an index: the item id of that displayed item, -1 past the end.
    int32_t GetProperty(int id, int index = 0) const;

    CQvMainMenuTopButton* FindButton(int itemId) const;
    // Adds (in item-id order) or updates the button of an item; 0 when its window cannot be made.
    int SetTopItem(int itemId, int icon, int selectedIcon, const CString& caption, int slot);
    void ResetTopItems();
    void ShowTopItem(int itemId);

    // Places the window and lays out the current page; a column whose rows come out below 1 is left as
    // it was.
    void Place();
    void LayoutPage();
    bool IsLaidOut() const { return m_laidOut; }

    // The current item of the page (the first with the selected mark, else the page's first), or null.
    CQvMainMenuTopButton* CurrentButton();
    // The focus look follows a key, a click, a page turn or a move of the focus mark; the selected look
    // marks a button at a layout or an unlock, and moves no window focus.
    void GiveFocusLook(CQvMainMenuTopButton* button);
    void GiveSelectedLook(CQvMainMenuTopButton* button);
    void DropLooks(CQvMainMenuTopButton* button);
    void TurnPage(int scrollId);
    // The focus mark: the active background and the current item's focus look.
    void SetFocusMark(int on);
    int HasFocusMark() const { return m_active; }

    void SetLocked(int locked);
    int IsLocked() const { return m_locked; }
    // Locking remembers the buttons with the focus look; unlocking gives them the selected look back.
    void RememberFocusLooks();
    void RestoreFocusLooks();

    // An operation taken as WM_PP_PANEL_COMMAND or WM_PP_SUBPANEL_COMMAND (MenuPanelCommands.h).
    LRESULT OnPanelCommand(int code, LPARAM arg);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnDestroy() override;

private:
    int32_t Prop(int id) const;
    EditorTopColumnSettings EditorSettings() const;
    // The editor's layout of the displayed buttons, with the gap it used.
    TopColumnPage EditorPage(int displayed, int& gap) const;
    void OnButtonKey(UINT key);
    void OnButtonClick(int id, int scroll);
    void ShowPage();
    void PlaceScrollButtons();
    void EnableScrollButtons();
    TopButtonLook Look() const;
    CQvMainMenuTopButton* Displayed(int index) const {
        return static_cast<CQvMainMenuTopButton*>(GetDisplayed(index));
    }
    int IndexOf(CQvButton* button) const;

    int32_t m_props[140] = {};
    int m_locked = 1;
    bool m_laidOut = false;
    int m_backgroundCount = -1;
    TopColumnPage m_page;
    std::vector<uint16_t> m_remembered;
    const MenuProfile& m_menuProfile;
};
