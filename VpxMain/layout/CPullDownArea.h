// Area 1 as the layout window sees it: the pull-down bar behind the layout window's component interface.
#pragma once
#include "VpxMain/layout/LayoutComponents.h"
#include "ui/menus/CPullDownMenu.h"

class CPullDownArea final : public ILayoutPulldown {
public:
    // Made as the layout window builds its areas: the bar is a child of the layout window, its background
    // the layout window's frame image; four empty top items. Its fonts come with the language order.
    CPullDownArea(CWnd& layout, CDC* background, int width, int height);

    void Activate(int activate) override { m_menu.Activate(activate); }
    void Deactivate() override { m_menu.Deactivate(); }
    void Show(int show) override { m_menu.Show(show); }
    // Its own flag, not IsWindowVisible: the layout window may not be shown yet.
    bool IsShown() override { return m_menu.Bar().GetSafeHwnd() && (m_menu.Bar().GetStyle() & WS_VISIBLE); }
    void Reset() override { m_menu.Reset(); }
    void ApplyButtonSize() override { m_menu.ApplyButtonSize(); }
    void Refresh() override { m_menu.Refresh(); }
    void Update() override { m_menu.UpdateWindow(); }
    int SetTopItem(int index, const wchar_t* caption) override { return m_menu.SetTopItem(index, caption); }
    int SetSubItem(int index, int position, int icon, const wchar_t* caption) override {
        return m_menu.SetSubItem(index, position, icon, caption);
    }
    void ResetSubItems() override { m_menu.ResetSubItems(); }
    void LayoutSubMenus() override { m_menu.LayoutSubMenus(); }
    int OpenSubMenu(int index) override { return m_menu.OpenSubMenu(index); }
    void SetProperty(int id, int32_t value) override { m_menu.SetProperty(id, value); }
    int32_t GetProperty(int id) override { return m_menu.GetProperty(id); }
    void SetSubMenuProperty(int id, int32_t value) override { m_menu.SetSubMenuProperty(id, value); }
    void SetFontName(const wchar_t* face) override { m_menu.SetFontName(face); }

    CPullDownMenu& Menu() { return m_menu; }

private:
    CPullDownMenu m_menu;
};
