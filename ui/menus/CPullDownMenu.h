// The pull-down bar, screen area 1: a facade without a window that owns the bar, one drop-down per top
// item and their font. The layout
// window drives it; the operator's choices go back to the layout window as WM_PP_PULLDOWN events with a
// heap CMenuData that the receiver deletes.
#pragma once
#include "ui/base/CMenuData.h"
#include "ui/menus/CQvPullDownSubPanel.h"
#include "ui/menus/CQvPullDownTopPanel.h"
#include "ui/widgets/CComponentFont.h"

#include <memory>
#include <vector>

class CPullDownMenu : private IPullDownOwner {
public:
    // The owner window (the layout window) is the parent of the bar and gets every event; the profile is
    // the program's (kPendantMenus, kEditorMenus) and outlives the menu.
    CPullDownMenu(CWnd* owner, int screenWidth, int screenHeight, const MenuProfile& profile);
    virtual ~CPullDownMenu();
    CPullDownMenu(const CPullDownMenu&) = delete;
    CPullDownMenu& operator=(const CPullDownMenu&) = delete;

    void SetBackgroundSource(CDC* source, int width, int height);
    void InitProperties();
    void SetFontName(const wchar_t* face);
    // A font of the owner's, used in place of the menu's own from the next Refresh or layout on.
    void SetFont(CFont* font) { m_ownerFont = font; }

    int SetTopItem(int index, const CString& caption);
    // Makes the drop-down of a top index on first use; 0 when its window cannot be made.
    int SetSubItem(int index, int position, int icon, const CString& caption);
    void Reset();
    void ResetSubItems();
    void LayoutSubMenus();
    // Hands the stored sub-menu properties to the drop-down of one top index.
    void LayoutSubMenu(int index);
    int OpenSubMenu(int index);
    // Hides every other drop-down, then shows this one; 1.
    int ShowSubMenu(int index);
    // -1: the first visible drop-down.
    void HideSubMenu(int index);
    void Refresh();
    void ApplyButtonSize();
    int Show(int show);
    void Activate(int flag);
    void Deactivate();
    void SetProperty(int id, int32_t value) { m_bar.SetProperty(id, value); }
    int32_t GetProperty(int id) const { return m_bar.GetProperty(id); }
    void SetSubMenuProperty(int id, int32_t value);
    void UpdateWindow();

    CQvPullDownTopPanel& Bar() { return m_bar; }
    CQvPullDownSubPanel* SubMenu(int index) const;
    int IsActive() const { return m_active; }

private:
    int OnTopPanelNotify(int code, int value) override;
    int OnSubPanelNotify(int code, int topIndex, int value) override;
    void HideSubMenus();
    // Posts a record to the owner; a record that cannot be posted is freed here.
    bool PostEvent(uint32_t event, CMenuData* record);
    CFont* BarFont() const;

    const MenuProfile& m_profile;
    CWnd* m_owner;
    CQvPullDownTopPanel m_bar;
    std::vector<std::unique_ptr<CQvPullDownSubPanel>> m_subMenus{1}; // by top index; 0 stays empty
    CComponentFont m_font;
    CFont* m_ownerFont = nullptr;
    CDC* m_background = nullptr;
    int m_backgroundWidth = 0;
    int m_backgroundHeight = 0;
    int m_active = 0;
    int32_t m_subSettings[53] = {}; // ids 200-252
};
