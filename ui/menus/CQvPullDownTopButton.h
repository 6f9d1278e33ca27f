// A button of the pull-down bar: its caption centred over one of three shaded bodies (normal, selected,
// pressed) that all bar buttons share, rendered once per size.
#pragma once
#include "ui/menus/portable/MenuProfile.h"
#include "ui/widgets/CQvButton.h"

class CQvPullDownTopButton : public CQvButton {
public:
    explicit CQvPullDownTopButton(const MenuProfile& profile)
        : CQvButton(*profile.widgets), m_menuProfile(profile) {}

    // Moves the window to its place, builds the shared bodies when missing or of another size, and keeps
    // the window text equal to the caption drawn.
    void PrepareLooks(int x, int y, int width, int height);
    static void ClearSharedBodies();

    void DrawItem(DRAWITEMSTRUCT* item) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnDestroy() override;

private:
    const MenuProfile& m_menuProfile;
};
