// The drop-down of one bar item ("PullDownMenu SubMenu"): item buttons in columns under the bar button,
// cut by a window region into a body and a strip that continues the bar button downwards. Pages by
// columns with two scroll buttons when the screen is too narrow for all columns. It reports executions,
// its wish to close and keys that leave it to the facade (IPullDownOwner). A drop-down never laid out
// ignores keys and clicks.
#pragma once
#include "ui/menus/CQvPullDownSubButton.h"
#include "ui/menus/portable/IPullDownOwner.h"
#include "ui/menus/portable/PullDownRules.h"
#include "ui/menus/portable/MenuProfile.h"
#include "ui/widgets/CQvBlowOffButtonPanel.h"

#include <array>

class CQvPullDownSubPanel : public CQvBlowOffButtonPanel {
public:
    explicit CQvPullDownSubPanel(const MenuProfile& profile)
        : CQvBlowOffButtonPanel(*profile.widgets), m_menuProfile(profile) {}
    ~CQvPullDownSubPanel() override;

    // A hidden child of the owner window with the top index as control id, at the top of the Z order.
    bool CreatePanel(CWnd* owner, int topIndex);
    IPullDownOwner* Owner() const { return static_cast<IPullDownOwner*>(GetOwner()); }
    int GetTopIndex() const { return m_topIndex; }

    void SetProperty(int id, int32_t value);
    // -1 for the ids it does not answer.
    int32_t GetProperty(int id) const;

    // The item at a position gets the caption and is displayed again; a new position is appended.
    void SetSubItem(int position, int icon, const CString& caption);
    // Focus 0, every item without looks and not displayed.
    void ResetItems();
    // 1, or 0 when nothing can be laid out (the window stays as it was).
    int LayOut();
    // Moves the strip under the bar button, shows the drop-down and focuses an item.
    void Open();
    void HidePanel();

    int GetFocusIndex() const { return m_focus; }
    int GetFirstVisibleIndex() const { return m_first; }
    const DropDownLayout& GetLayout() const { return m_layout; }
    CQvPullDownSubButton* Item(int index) const {
        return static_cast<CQvPullDownSubButton*>(GetDisplayed(index));
    }

    // An operation taken as WM_PP_PANEL_COMMAND or WM_PP_SUBPANEL_COMMAND (MenuPanelCommands.h).
    LRESULT OnPanelCommand(int code, LPARAM arg);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;

private:
    int32_t P(int id) const { return m_props[id - kFirstProp]; }
    DropDownSettings Settings() const;
    void SetRegion();
    void DrawFace();
    void PlaceVisible();
    void EnableScrollButtons();
    void ScrollTo(int first);
    void FocusItem(int index);
    // Draws the items on the page at once and takes them off the paint queue.
    void PaintItems();
    void OnKey(UINT key);
    void OnClick(int controlId);
    void Execute(int index);
    void ReleaseItemCapture();

    static constexpr int kFirstProp = 100;
    int32_t m_props[153] = {}; // ids 100-252
    int m_topIndex = 0;
    int m_focus = 0;
    int m_first = -1;
    bool m_laidOut = false;
    bool m_bodiesPending = true;
    DropDownLayout m_layout;
    std::array<int32_t, 6> m_shape{}; // size, direction, strip and margin of the last region and image
    const MenuProfile& m_menuProfile;

    template <class Panel>
    friend bool RouteSubPanelMessage(Panel& panel, const MenuProfile& profile, UINT message, WPARAM wParam,
                                     LPARAM lParam, LPARAM clickBits, LRESULT& result);
};
