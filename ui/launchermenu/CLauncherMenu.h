// A launcher menu: a panel of buttons from one of five fixed item tables, laid out on a grid. The layout
// window owns the bar at the bottom left (panel 800: "Main Menu", "Simple Menu", "I/F Panel") and a second
// one (801); presses and releases go to the notify window as WM_PP_LAUNCHER, which decides what they do.
#pragma once
#include "ui/launchermenu/CLauncherPanel.h"
#include "ui/launchermenu/CMenuButton.h"
#include "ui/launchermenu/portable/LauncherItemDef.h"

#include <memory>
#include <vector>

class CLauncherMenu {
public:
    CLauncherMenu(CWnd* parent, CWnd* notify, int panelId, uint8_t tag);
    virtual ~CLauncherMenu();
    CLauncherMenu(const CLauncherMenu&) = delete;
    CLauncherMenu& operator=(const CLauncherMenu&) = delete;

    // Selects the item table of type 1 to 5, creates the panel window and the buttons. A type outside
    // 1 to 5 keeps the table in use (a new menu has none and gets no buttons).
    void SetType(int type);
    // A size of -1 and a null face keep the stored ones.
    void SetFont(int size, const wchar_t* face, int bold);
    // rect in the parent's client coordinates; nothing without a shown button.
    void Layout(const RECT& rect);
    // Places the menu with its bottom edge at (x, y) (screen), centred on x, inside the parent window.
    void ShowAt(int x, int y);
    void Show();
    void UpdateWindow();

    void SetItemText(int id, const wchar_t* text);
    void SetItemBlink(int id, int flag);
    void SetItemState(int id, int state, int repaint);
    int GetItemState(int id);
    void EnableItem(int id, int enable);
    void SetItemVisible(int id, int flag);
    void SetButtonMode(int mode);
    void ChangeLanguage(const wchar_t* face);
    int IsMenuWindow(HWND window);

    CLauncherPanel* Panel() { return m_panel.get(); }
    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    CMenuButton* Button(int id);

private:
    void RebuildButtons();
    void DestroyButtons();

    CString m_face = L"MS Gothic";
    int m_size = 10;
    CWnd* m_parent;
    CWnd* m_notify;
    int m_panelId;
    uint8_t m_tag;
    uint8_t m_type = 0;
    std::span<const LauncherItemDef> m_items;
    std::vector<std::unique_ptr<CMenuButton>> m_buttons;
    std::unique_ptr<CLauncherPanel> m_panel;
};
