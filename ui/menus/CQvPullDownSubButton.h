// An item of a pull-down drop-down: a button window whose click reports its position in its drop-down.
// All items of all drop-downs draw from one strip of three shaded bodies, rendered once per size.
#pragma once
#include "ui/menus/portable/MenuProfile.h"
#include "ui/widgets/CQvButton.h"

class CQvPullDownSubButton : public CQvButton {
public:
    // The control id is 7000 plus the number of items the drop-down had before this one.
    static constexpr int kFirstControlId = 7000;

    CQvPullDownSubButton(int topIndex, int position, int icon, const CString& caption,
                         const MenuProfile& profile);
    int GetPosition() const { return GetItemData(); }
    // Sets the caption and keeps the window text equal to it.
    void ChangeCaption(const CString& caption);

    // Builds the shared bodies at this button's size and colours when missing, of another size, or
    // when rebuild is set.
    void PrepareSharedBodies(bool rebuild);
    static void ClearSharedBodies();

    void DrawItem(DRAWITEMSTRUCT* item) override;

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnDestroy() override;

private:
    const MenuProfile& m_menuProfile;
};
