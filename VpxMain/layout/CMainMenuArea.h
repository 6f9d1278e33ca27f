// Area 0 as the layout window sees it: the main menu behind the layout window's component interface.
#pragma once
#include "VpxMain/layout/LayoutComponents.h"
#include "ui/menus/CMainMenu.h"

class CMainMenuArea final : public ILayoutMainMenu {
public:
    // Made as the layout window builds its areas: the menu's windows are children of the layout window,
    // its background is the layout window's frame image; its fonts come with the language order.
    CMainMenuArea(CWnd& layout, CDC* background, int width, int height);

    void Activate() override { m_menu.Activate(1); }
    void Deactivate() override { m_menu.Deactivate(); }
    void Show(int show) override { m_menu.Show(show ? &m_layout : nullptr); }
    int32_t GetProperty(int id) override { return m_menu.GetProperty(id); }
    bool Lock(uint32_t value) override { return m_menu.Lock(value != 0 ? 1 : 0) != 0; }
    void Update() override;
    void SetProperty(int id, int32_t value) override { m_menu.SetProperty(id, value); }
    void SetSubMenuProperty(int id, int32_t value) override { m_menu.SetSubMenuProperty(id, value); }
    void SetFontName(const wchar_t* face) override { m_menu.SetFontName(face); }
    int SetTopItem(int item, int icon, int selectedIcon, const wchar_t* caption, int slot) override {
        return m_menu.SetTopItem(item, icon, selectedIcon, caption, slot);
    }
    void ResetTopItems() override { m_menu.ResetTopItems(); }
    void ShowTopItem(int item) override { m_menu.ShowTopItem(item); }
    void Refresh(int subMenusToo) override { m_menu.Refresh(subMenusToo); }
    int SetSubItem(int topItem, int item, int data, int icon, const wchar_t* caption, int slot) override {
        return m_menu.SetSubItem(topItem, item, data, icon, caption, slot);
    }
    void ResetSubItems(int topItem) override { m_menu.ResetSubItems(topItem); }
    void ShowSubItem(int topItem, int item) override { m_menu.ShowSubItem(topItem, item); }
    void LayoutSubMenu(int topItem) override { m_menu.LayoutSubMenu(topItem); }
    void ApplyButtonSize() override { m_menu.ApplyButtonSize(); }
    void DestroySubMenus() override { m_menu.DestroySubMenus(); }
    HWND GetPanelWindow() override { return m_menu.TopPanel().GetSafeHwnd(); }

    CMainMenu& Menu() { return m_menu; }

private:
    CWnd& m_layout;
    CMainMenu m_menu;
};
