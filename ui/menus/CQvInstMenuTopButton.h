// A top item of the instruction-list menu: text only, drawn from the menu's shared image strip, with
// the width of its sub-menu in characters. Keys and clicks go to the menu as private messages.
#pragma once
#include "ui/widgets/CQvButton.h"

class CQvInstMenuTopButton : public CQvButton {
public:
    void SetImageSource(CDC* source) { m_images = source; }
    void SetSubMenuChars(int chars) { m_subMenuChars = chars < 8 ? 8 : chars > 32 ? 32 : chars; }
    int GetSubMenuChars() const { return m_subMenuChars; }
    void SetItemState(int state) { m_itemState = state; }
    int GetItemState() const { return m_itemState; }
    void DrawItem(DRAWITEMSTRUCT* item) override;

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    CDC* m_images = nullptr;
    int m_subMenuChars = 8;
    int m_itemState = 0;
};
