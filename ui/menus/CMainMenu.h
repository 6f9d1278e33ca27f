// The main menu, screen area 0: a facade without a window that owns the top column, one sub-menu per
// top item that received sub-items, and the fonts. The layout window drives it; the operator's choices
// go back to the layout window as WM_PP_MAIN_MENU events with a heap CMenuData.
#pragma once
#include "ui/menus/CQvMainMenuSubPanel.h"
#include "ui/menus/CQvMainMenuTopPanel.h"
#include "ui/widgets/CComponentFont.h"

#include <memory>
#include <vector>

class CMainMenu : private IMainMenuOwner {
public:
    // The owner window (the layout window) is the parent of every menu window and gets every event;
    // the profile is the program's (kPendantMenus, kEditorMenus) and outlives the menu. The properties'
    // ids are the program's numbering (EditorMainMenuProp).
    CMainMenu(CWnd* owner, const MenuProfile& profile);
    virtual ~CMainMenu();
    CMainMenu(const CMainMenu&) = delete;
    CMainMenu& operator=(const CMainMenu&) = delete;

    void InitProperties();
    void SetBackgroundSource(CDC* source, int width, int height);
    // The face of the menu's fonts (the language's).
    void SetFontName(const wchar_t* face);
    // A font of the owner's, used in place of the menu's own from the next Refresh or LayoutSubMenu on.
    void SetFont(CFont* font) { m_ownerFont = font; }

    int SetTopItem(int itemId, int icon, int selectedIcon, const CString& caption, int slot);
    void ResetTopItems();
    void ShowTopItem(int itemId);
    void Refresh(int subMenusToo);
    void Show(CWnd* window) { Show(window ? 1 : 0); }
    void Show(int flag);
    void Activate(int flag);
    void Deactivate();
    int OpenSubMenu(int topItem);
    void CloseSubMenu(int topItem = 0);
    void DestroySubMenus();
    int SetSubItem(int topItem, int itemId, int data, int icon, const CString& caption, int slot);
    void ResetSubItems(int topItem);
    void ShowSubItem(int topItem, int itemId);
    void LayoutSubMenu(int topItem);
    void ApplyButtonSize();
    void SetProperty(int id, int32_t value);
    int32_t GetProperty(int id, int index = 0) const;
    void SetSubMenuProperty(int id, int32_t value);
    // 1 when a sub-menu was open at a lock.
    int Lock(int lock);

    CQvMainMenuTopPanel& TopPanel() { return m_top; }
    CQvMainMenuSubPanel* FindSubMenu(int topItem) const;
    int IsActive() const { return m_active; }

private:
    int OnTopPanelNotify(int code, int value) override;
    void OnSubPanelNotify(int code, int topItem, int item, int data) override;
    void OnTopItemChosen(int itemId);
    int AskFocus(int columnPressed);
    void Post(uint32_t event, int item, int subItem, int data);
    CFont* MenuFont() const;

    const MenuProfile& m_profile;
    CWnd* m_owner;
    CQvMainMenuTopPanel m_top;
    std::vector<std::unique_ptr<CQvMainMenuSubPanel>> m_subMenus;
    CDC* m_background = nullptr;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    CComponentFont m_font;
    CFont* m_ownerFont = nullptr;
    int m_active = 0;
    int32_t m_subSettings[34] = {}; // ids 200-233
};
