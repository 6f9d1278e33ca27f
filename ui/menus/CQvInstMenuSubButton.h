// A sub item of the instruction-list menu: text only, at most two lines fitted into the button, drawn
// from the sub-menus' shared image strip. Keys, clicks, releases and hovering go to its sub-menu.
#pragma once
#include "ui/widgets/CQvButton.h"

class CQvInstMenuSubButton : public CQvButton {
public:
    CQvInstMenuSubButton();
    void SetImageSource(CDC* source, int widest) {
        m_images = source;
        m_widest = widest;
    }
    void DrawItem(DRAWITEMSTRUCT* item) override;
    // The caption as drawn: one line, or two split by a line feed.
    CString FittedCaption(CDC* dc, bool* oneLine = nullptr);

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

private:
    CDC* m_images = nullptr;
    int m_widest = 0;
    int m_escSeen = 0;
};
