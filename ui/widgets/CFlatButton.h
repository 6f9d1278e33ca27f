// A flat owner-drawn button: a filled, framed rectangle with a centred caption, coloured by state from
// four triples {back, text, frame}; optionally a toggle that shows its checked state as pressed.
#pragma once
#include "classlib/CButton.h"
#include "classlib/CGdiObject.h"
#include "ui/widgets/portable/SmallControlRules.h"

struct FlatColours {
    COLORREF back;
    COLORREF text;
    COLORREF frame;
};

class CFlatButton : public CButton {
public:
    static constexpr int kToggle = 1;

    void SetFont(CFont* font) { m_font = font; }
    // The caption becomes the language text of the id; checked is cleared.
    void SetCaption(int textId, UINT format, int kind);
    void SetCaptionText(const CString& text, UINT format, int kind);
    // Only a toggle keeps a checked state.
    void SetCheck(int checked);
    int GetCheck() const { return m_checked; }
    void SetColors(COLORREF normalBack, COLORREF normalText, COLORREF normalFrame, COLORREF disabledBack,
                   COLORREF disabledText, COLORREF disabledFrame, COLORREF pressedBack, COLORREF pressedText,
                   COLORREF pressedFrame);
    // The focus triple; turns focus colouring on.
    void SetFocusColors(COLORREF back, COLORREF text, COLORREF frame);
    // The triple a state shows (DrawItem's choice).
    FlatColours ColoursFor(UINT itemState) const;

    void DrawItem(DRAWITEMSTRUCT* item) override;

private:
    CString m_caption;
    UINT m_format = 0;
    CFont* m_font = nullptr;
    int m_kind = 0;
    int m_checked = 0;
    FlatColours m_normal{0xF2F2F2, 0x1D1D1D, 0x999999};
    FlatColours m_disabled{0xF2F2F2, 0x999999, 0x999999};
    FlatColours m_pressed{0xB95600, 0xF2F2F2, 0x999999};
    FlatColours m_focus{0xB44632, 0xFFFFFF, 0x999999};
    CRgn m_region;
    int m_focusColouring = 0;
};
