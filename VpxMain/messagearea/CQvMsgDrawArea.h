// The message list's position counter: its window text centred in a framed box.
#pragma once
#include "classlib/CButton.h"
#include "classlib/CGdiObject.h"

class CQvMsgDrawArea : public CButton {
public:
    void SetFont(CFont* font) { m_font = font; }
    void SetColors(COLORREF text, COLORREF back) {
        m_textColor = text;
        m_backColor = back;
    }
    void DrawItem(DRAWITEMSTRUCT* item) override;

private:
    CFont* m_font = nullptr;
    COLORREF m_textColor = 0;
    COLORREF m_backColor = 0xD2D2D2;
};
