// The top panel of the instruction-list menu ("InstList"): top items in columns anchored to the right
// edge of its parent, each with an optional sub-menu that opens to its left. A click asks the notify
// window for the focus first and is chosen when the menu is activated; keys act only while the menu is
// engaged. Every focus change and choice goes to the notify window as WM_PP_INST_MENU.
#pragma once
#include "ui/menus/CQvInstMenuSubPanel.h"
#include "ui/menus/CQvInstMenuTopButton.h"
#include "ui/widgets/CComponentFont.h"
#include "ui/widgets/CQvButtonsPanel.h"

#include <cstdint>
#include <functional>
#include <vector>

class CQvInstMenuTopPanel : public CQvButtonsPanel {
public:
    explicit CQvInstMenuTopPanel(CWnd* parent);
    ~CQvInstMenuTopPanel() override;

    // Posts an event with a plain value, or with a heap CMenuData that is freed when the post fails.
    static void PostEvent(CWnd* notify, uint32_t event, LPARAM value);
    static void PostEvent(CWnd* notify, uint32_t event, class CMenuData* data);

    void SetFontName(const wchar_t* face);
    void SetFontSize(int sizeIndex, int bold) {
        m_fontSize = sizeIndex;
        m_bold = bold;
    }
    CFont* GetFont() const;
    void SetMenuLeft(int x) { m_menuLeft = x; }
    void SetMenuTop(int y) { m_menuTop = y; }
    void SetMenuHeight(int h) {
        m_menuHeight = h;
        SetHeight(h);
    }
    void SetButtonWidth(int w) {
        CQvButtonsPanel::SetButtonWidth(w);
        m_imageWidth = w;
    }
    void SetButtonHeight(int h) {
        CQvButtonsPanel::SetButtonHeight(h);
        m_imageHeight = h;
    }
    void SetMargins(int top, int left) {
        m_topMargin = top;
        m_leftMargin = left;
    }
    void SetButtonGaps(int column, int row) {
        m_columnGap = column;
        m_rowGap = row;
    }
    void SetSubMenuButtonHeight(int h) { m_subButtonHeight = h; }
    void SetSubMenuGaps(int column, int row) {
        m_subColumnGap = column;
        m_subRowGap = row;
    }
    void SetSubColumnOffset(int x) { m_subColumnOffset = x; }
    void SetSubTopOffset(int y) { m_subTopOffset = y; }
    void SetSubTextMargin(int m) { m_subTextMargin = m; }
    void SetSubIconLeft(int x) { m_subIconLeft = x; }
    void SetSubIconWidth(int w) { m_subIconWidth = w; }
    void SetSubIconHeight(int h) { m_subIconHeight = h; }
    void SetSubMenuChars(int itemId, int chars);
    int GetSubMenuChars(int itemId) const;
    void SetKeepOpen(int on) { m_keepOpen = on; }
    void SetOpenOnFocus(int on) { m_openOnFocus = on; }
    void SetMouseLock(int on) { m_mouseLock = on; }
    int IsMouseLocked() const { return m_mouseLock; }
    void SetNotifyWnd(CWnd* wnd);
    CWnd* GetNotifyWnd() const { return m_notify; }
    RECT GetOpenSubMenuRect() const;
    void SetEnterHandling(int on) { m_enterHandling = on; }
    // Lamp 3 lit makes Esc post nothing; without a query every lamp is off.
    void SetLampQuery(std::function<int(int)> isLampOn) { m_isLampOn = std::move(isLampOn); }

    // 1 added or updated, 0 when the button's window cannot be made.
    int SetItem(int itemId, int icon, int disabledIcon, const CString& caption, int selector);
    int SetSubItem(int topId, int subId, int icon, const CString& caption, int selector);
    CQvInstMenuSubPanel* GetSubMenu(int itemId);
    CQvInstMenuSubPanel* FindSubMenu(int itemId) const;
    void LayoutMenu();
    void ClearItems();
    void DestroyMenu();
    void MarkForRebuild();
    void ShowMenu(int show);
    void FocusMenu();
    void UnfocusMenu();
    void Activate(int flag);
    void ChooseItem(int itemId, int how);
    void CloseSubMenus(int itemId);
    void ReleaseSubMenuPress();
    int IsEngaged() const { return m_engaged; }
    int NeedsLayout() const { return m_layoutNeeded || m_fontChanged; }
    int GetCurrentIndex() const { return m_current; }
    int GetMenuWidth() const { return m_menuWidth; }
    int GetRows() const { return m_rows; }
    const std::vector<CQvInstMenuSubPanel*>& SubMenus() const { return m_subMenus; }

protected:
    int OnCreate(CREATESTRUCTW* cs) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CQvInstMenuTopButton* Top(int index) const {
        return static_cast<CQvInstMenuTopButton*>(GetDisplayed(index));
    }
    CQvInstMenuTopButton* FindTop(int itemId) const;
    int DisplayedIndex(int itemId) const;
    bool HasSubMenu(int itemId) const;
    void Post(uint32_t event, int item, int sub, int data);
    void OnKey(UINT key);
    void OnTopClick(int itemId);
    void OnBackgroundClick();
    void OnSubCancel(int itemId);
    void OnSubDone(int itemId);
    void ChooseByEnter(int itemId);
    void OpenSubMenu();
    void ComposeSubFace(CQvInstMenuSubPanel* sub);
    void ExecuteTop(CQvButton* item);
    void LayoutSubMenus();
    void SetBackground(COLORREF colour, bool repaint);

    CWnd* m_parentWnd;
    CWnd* m_notify;
    std::vector<CQvInstMenuSubPanel*> m_subMenus;
    int m_enterHandling = 0;
    int m_openedByClick = 0;
    int m_busy = 0;
    int m_engaged = 0;
    int m_subButtonHeight = 0;
    int m_subColumnGap = 0;
    int m_subRowGap = 0;
    int m_subIconHeight = 0;
    int m_subIconWidth = 0;
    int m_subIconLeft = 0;
    int m_subTextMargin = 0;
    int m_keepOpen = 0;
    int m_layoutNeeded = 0;
    int m_fontChanged = 0;
    CComponentFont* m_fontSet = nullptr;
    int m_fontSize = 0;
    int m_bold = 0;
    int m_previous = 0;
    int m_current = 0;
    int m_pending = -1;
    int m_menuLeft = 0;
    int m_menuTop = 0;
    int m_menuHeight = 0;
    int m_menuWidth = 0;
    int m_columnGap = 0;
    int m_rowGap = 0;
    int m_subColumnOffset = 0;
    int m_subTopOffset = 0;
    int m_imagesDirty = 1;
    int m_laidOut = 0;
    int m_sizeChanged = 0;
    int m_openOnFocus = 0;
    int m_mouseLock = 0;
    int m_rows = 0;
    std::function<int(int)> m_isLampOn;
};
