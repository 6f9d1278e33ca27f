// Area 6 as the layout window sees it: the simple menu behind the layout window's interface.
#pragma once
#include "VpxMain/layout/LayoutComponents.h"
#include "ui/simplemenu/CSimpleMenu.h"

class CSimpleMenuArea final : public ILayoutSimpleMenu {
public:
    // The menu is a hidden child of the layout window, set up for a 244 x 394 window under the bar with
    // the language's face; the layout window adds the tabs.
    explicit CSimpleMenuArea(CWnd& layout);

    void Activate() override { m_menu.Activate(1); }
    void Show(int show) override { m_menu.Show(show); }
    bool HasTabs() override { return m_menu.GetTabCount() > 0; }
    void AddTab(int tab, int id, const wchar_t* caption, int value) override {
        m_menu.AddTab(tab, id, caption, value);
    }
    void AddItem(int tab, int item, const wchar_t* text, int a, int b, int value) override {
        m_menu.AddItem(tab, item, a, b, text, value);
    }
    void ClearTab(int tab) override { m_menu.ClearTab(tab); }
    void ShowItem(int tab, int item) override { m_menu.ShowItem(tab, item); }
    void SetAltCaption(int selector) override { m_menu.SetAltCaption(selector); }
    void Layout() override { m_menu.Layout(); }
    void SetLock(int lock) override { m_menu.SetLock(lock); }
    void SetLanguage(const wchar_t* face) override;

    CSimpleMenu& Menu() { return m_menu; }

private:
    CSimpleMenu m_menu;
};
