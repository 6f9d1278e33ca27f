// A page of the simple menu ("TabMenu Panel"): a grid of item buttons with REGISTER and EDIT below it and
// its tab in the bottom row. The pages of a menu lie on top of each other; each window's region shows its
// own tab, and the active page is raised. Keys and clicks of its buttons are decided here and reported
// through the tab menu.
#pragma once
#include "ui/simplemenu/CSimpleMenuButton.h"
#include "ui/simplemenu/portable/TabPageRules.h"
#include "ui/widgets/CQvButtonsPanel.h"

#include <memory>

class CTabMenu;

class CTabPanel : public CQvButtonsPanel {
public:
    static constexpr int kControlId = 2101;
    static constexpr int kGridMenuId = 1002; // a page with a grid, REGISTER and EDIT

    // Shared by every page; the tab menu sets them at each layout.
    static int s_tabCount;
    static int s_rows;
    static int s_buttonWidth;

    CTabPanel(CTabMenu* menu, int key, int menuId);
    ~CTabPanel() override;

    bool CreatePanel();
    int GetKey() const { return m_key; }
    int GetTabIndex() const { return m_index; }
    int GetCurrentIndex() const { return m_current; }
    void SetTabCaption(const CString& caption, int selector);
    CString GetTabCaption() const;

    void AddItem(int itemId, const CString& caption, int selector);
    void ClearTab() { ClearDisplayed(); }
    void ShowItem(int itemId);
    void SetSelector(int selector);
    void SetItemLook(int textMargin, int iconLeft) {
        m_itemTextMargin = textMargin;
        m_itemIconLeft = iconLeft;
    }
    // Covers the tab menu's client area as tab `index`; for a grid page lays the page out as well.
    void Place(int index, const CRect& client);
    void PrepareFixedCaptions();
    void ActivatePage();
    void DeactivatePage();
    CSimpleMenuButton* Register() { return m_register.get(); }
    CSimpleMenuButton* Edit() { return m_edit.get(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnDestroy() override;

private:
    void LayoutPage();
    void PlaceFixed(CSimpleMenuButton* button, const TabRect& at);
    CQvButton* At(int index);
    void FocusAt(int index);
    void ResetAt(int index);
    void OnKey(UINT key);
    void OnChoose(int controlId);
    void OnClick(int controlId);

    CTabMenu* m_menu;
    int m_key;
    int m_menuId;
    int m_index = 0;
    int m_current = 0;
    int m_tabWidth = 0;
    CString m_caption[2];
    CRect m_captionRect;
    CRect m_separator;
    int m_itemTextMargin = 0;
    int m_itemIconLeft = 0;
    std::unique_ptr<CSimpleMenuButton> m_register;
    std::unique_ptr<CSimpleMenuButton> m_edit;
    CDC m_image;
    CBitmap m_imageBitmap;
    CBitmap m_imagePrevious;
};
