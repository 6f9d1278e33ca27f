// The pop-up of one top item's sub-items ("MainMenu SubMenu"): windowless items in columns beside the
// top button, cut by a window region into a body and a strip level with the button, so that it looks
// joined to it. It reports to the facade (IMainMenuOwner) when an item is executed or it asks to close.
// A sub-menu never laid out, or locked, ignores keys and clicks.
#pragma once
#include "ui/menus/CQvMainMenuSubButton.h"
#include "ui/menus/portable/IMainMenuOwner.h"
#include "ui/menus/portable/MainMenuRules.h"
#include "ui/menus/portable/MenuProfile.h"
#include "ui/widgets/CVpxBlowOffPanel.h"

class CQvMainMenuSubPanel : public CVpxBlowOffPanel {
public:
    explicit CQvMainMenuSubPanel(const MenuProfile& profile);
    ~CQvMainMenuSubPanel() override;

    bool CreatePanel(CWnd* owner, int controlId);
    IMainMenuOwner* Owner() const { return static_cast<IMainMenuOwner*>(GetOwner()); }

    void SetProperty(int id, int32_t value);
    int32_t GetProperty(int id) const;

    void SetItem(int topItem, int item, int data, int icon, const CString& caption, int slot);
    void ResetItems();
    void ShowItem(int item);
    // The top button's window rectangle (screen) and the top panel's (owner window).
    void KeepAnchor(const CRect& button, const CRect& panel);
    const CRect& GetAnchorButton() const { return m_anchorButton; }
    // 1, or 0 when no layout is possible (the window stays as it was).
    int LayOut(int x, int y);
    void Open();
    void HidePanel();
    int GetFocusIndex() const { return m_focus; }
    int GetFirstVisibleIndex() const { return m_firstVisible; }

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
    SubMenuSettings Settings() const;
    CQvMainMenuSubButton* Item(int index) const {
        return static_cast<CQvMainMenuSubButton*>(GetDisplayed(index));
    }
    void OnKey(UINT key);
    void OnClick(int position);
    void Execute(int index);
    void ScrollTo(int first);
    void PlaceVisible();
    void DrawFace();
    void MoveFocus(int target);
    void SetRegion();
    void EnableScrollButtons();

    int32_t m_props[40] = {}; // ids 200-239
    int m_focus = 0;
    int m_firstVisible = -1;
    SubMenuLayout m_layout;
    bool m_laidOut = false;
    bool m_freshLayout = false;
    CRect m_anchorButton;
    CRect m_anchorPanel;
    CDC m_looks;
    CBitmap m_looksBitmap;
    CBitmap m_looksPrevious;
    CSize m_looksSize;
    const MenuProfile& m_menuProfile;

    template <class Panel>
    friend bool RouteSubPanelMessage(Panel& panel, const MenuProfile& profile, UINT message, WPARAM wParam,
                                     LPARAM lParam, LPARAM clickBits, LRESULT& result);
};
