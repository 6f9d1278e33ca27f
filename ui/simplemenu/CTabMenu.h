// The simple menu's window ("TabMenu Window"): the pages (CTabPanel) in tab order, their font set, the
// frame images they copy from, and the events to the owner (the layout window): WM_PP_SIMPLE_MENU with a
// heap CSimpleMenuData that the receiver deletes.
#pragma once
#include "ui/simplemenu/CTabPanel.h"
#include "ui/widgets/CComponentFont.h"
#include "ui/widgets/CQvPanel.h"

#include <memory>
#include <vector>

class CTabMenu : public CQvPanel {
public:
    explicit CTabMenu(CWnd* owner);
    ~CTabMenu() override;

    bool CreateMenuWindow();
    CComponentFont* Fonts() { return m_fonts.get(); }
    int TabCount() const { return static_cast<int>(m_panels.size()); }
    CTabPanel* Panel(int index) const;
    CTabPanel* FindTab(int key) const;
    int CurrentTab() const { return m_current; }
    CTabPanel* AddTab(int key, int menuId, const CString& caption, int selector);
    void DestroyPanels();

    // Settings kept for the next layout.
    void SetStoredRect(const CRect& r) { m_stored = r; }
    void SetRows(int rows) { m_rows = rows; }
    void SetButtonWidth(int width) { m_buttonWidth = width; }
    void SetItemTextMargin(int margin) { m_textMargin = margin; }
    void SetItemIconLeft(int left) { m_iconLeft = left; }
    void SetSelector(int selector);
    void ApplyFont(CFont* font);

    void Layout();
    void ShowMenu();
    void HideMenu();
    void ActivateCurrent(int activate);
    // The tab at index becomes current (only while shown do the pages change their looks).
    void SelectTab(int index);
    void ChangeTab(int step);
    // Posts an event with a record {item, sub-item} (or 0 for PP_CMD_FOCUS) to the owner.
    void PostEvent(uint32_t event, int item, int subItem);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnDestroy() override;

private:
    CWnd* m_owner;
    std::unique_ptr<CComponentFont> m_fonts;
    std::vector<std::unique_ptr<CTabPanel>> m_panels;
    int m_current = 0;
    int m_rows = 0;
    int m_buttonWidth = 0;
    int m_textMargin = 0;
    int m_iconLeft = 0;
    int m_selector = 0;
    CRect m_stored;
};
