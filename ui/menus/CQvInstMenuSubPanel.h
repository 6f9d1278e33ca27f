// A sub-menu of the instruction-list menu ("InstList SubMenu"): a pop-up grid of sub items that opens
// to the left of its top item, joined to it by a tab, and pages with two square scroll buttons in its
// bottom row when its columns do not fit. It reports focus changes and choices to the notify window
// and tells the top panel when it closes.
#pragma once
#include "ui/menus/CQvInstMenuSubButton.h"
#include "ui/menus/portable/InstMenuRules.h"
#include "ui/widgets/CQvBlowOffButtonPanel.h"

class CQvInstMenuTopPanel;

class CQvInstMenuSubPanel : public CQvBlowOffButtonPanel {
public:
    CQvInstMenuSubPanel(CQvInstMenuTopPanel* owner, int topItemId);
    ~CQvInstMenuSubPanel() override;

    bool CreatePanel(CWnd* parent);
    void SetNotifyWnd(CWnd* wnd) { m_notify = wnd; }
    void SetEnterHandling(int on) { m_enterHandling = on; }
    void SetKeepOpen(int on) { m_keepOpen = on; }
    void SetTextMarginAll(int margin) { m_textMargin = margin; }
    void SetIconSettings(int left, int width, int height) {
        m_iconLeft = left;
        m_iconWidth = width;
        m_iconHeight = height;
    }
    void SetWidest(int widest) { m_widest = widest; }
    int GetTopItemId() const { return m_topItemId; }
    int IsEmpty() const { return m_empty; }
    const RECT& GetChosenRect() const { return m_chosenRect; }
    int GetCurrentIndex() const { return m_current; }
    int GetFirstVisible() const { return m_first; }
    const InstSubLayout& GetLayout() const { return m_layout; }

    // 1, or 0 when the button's window cannot be made.
    int SetSubItem(int topItemId, int subId, int icon, const CString& caption, int selector);
    void MarkAllUnused();
    void Layout(int anchorX, int anchorY, int force, const CRect& menuRect, const CRect& topItemRect);
    void ShowPage(int first);
    // The current item becomes focused (and its page shown); posts PP_CMD_SUBITEM_FOCUSED.
    void FocusCurrent();
    void HideSubMenu();
    void ReleasePressed();
    // Sub-images rendered once for all sub-menus; a destroyed sub-menu asks for them again.
    static void MarkSubImagesDirty();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnDestroy() override;

private:
    CQvInstMenuSubButton* Item(int index) const {
        return static_cast<CQvInstMenuSubButton*>(GetDisplayed(index));
    }
    void Post(uint32_t event, int sub, int data);
    void OnKey(UINT key);
    void OnButtonKeyUp(UINT key);
    void OnClick(int controlId);
    void OnButtonUp(int controlId);
    void Execute(int code, int index);
    void MoveTo(int target);
    void PlaceItem(int index, int slot);
    bool Paging() const;

    CQvInstMenuTopPanel* m_ownerPanel;
    CWnd* m_notify = nullptr;
    RECT m_chosenRect{};
    int m_enterHandling = 0;
    int m_topItemId;
    int m_current = 0;
    int m_currentSub = 0;
    int m_keepOpen = 0;
    int m_empty = 1;
    int m_first = -1;
    int m_widest = 0;
    InstSubLayout m_layout;
    InstSubSettings m_settings;
};
