// Areas 5 and 7 as the layout window sees them: a launcher menu behind the layout window's interface.
#pragma once
#include "VpxMain/layout/LayoutComponents.h"
#include "ui/launchermenu/CLauncherMenu.h"

class CLauncherArea final : public ILayoutLauncherMenu {
public:
    // Type 1 is the bar (panel 800), type 2 the second panel (801); both are children of the layout
    // window and report to it.
    CLauncherArea(CWnd& layout, int type);

    void SetItemState(int button, int state) override { m_menu.SetItemState(button, state, 0); }
    int GetItemState(int button) override { return m_menu.GetItemState(button); }
    void SetItemVisible(int button, int visible) override { m_menu.SetItemVisible(button, visible); }
    void EnableItem(int button, int enable) override { m_menu.EnableItem(button, enable); }
    void SetItemText(int button, const wchar_t* text) override { m_menu.SetItemText(button, text); }
    void SetFont(int size, const wchar_t* face, int bold) override { m_menu.SetFont(size, face, bold); }
    void Layout(const RECT& rect) override { m_menu.Layout(rect); }
    void Show() override { m_menu.Show(); }
    void SetItemBlink(int button, int flag) override { m_menu.SetItemBlink(button, flag); }
    void ChangeLanguage(const wchar_t* face) override { m_menu.ChangeLanguage(face); }
    void Update() override;

    CLauncherMenu& Menu() { return m_menu; }

private:
    CLauncherMenu m_menu;
};
