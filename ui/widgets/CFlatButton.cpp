/*
 * Draws a flat button whose colours follow its state. The setters store the caption, kind, check
 * state and colour triples; DrawItem asks ColoursFor for one triple and paints fill, frame and
 * caption with it.
 */
#include "ui/widgets/CFlatButton.h"

#include "ui/base/CQvLanguage.h"

void CFlatButton::SetCaption(int textId, UINT format, int kind) {
    CQvLanguage language;
    SetCaptionText(language.GetLanguageText(textId), format, kind);
}

void CFlatButton::SetCaptionText(const CString& text, UINT format, int kind) {
    m_caption = text;
    m_format = format;
    m_kind = kind;
    // The kind changes only here, so clearing the check ensures that a button that is not a toggle
    // is never checked.
    m_checked = 0;
    if (m_hWnd) Invalidate(false);
}

void CFlatButton::SetCheck(int checked) {
    if (m_kind != kToggle) return;
    m_checked = checked;
    if (m_hWnd) Invalidate(false);
}

void CFlatButton::SetColors(COLORREF normalBack, COLORREF normalText, COLORREF normalFrame,
                            COLORREF disabledBack, COLORREF disabledText, COLORREF disabledFrame,
                            COLORREF pressedBack, COLORREF pressedText, COLORREF pressedFrame) {
    m_normal = {normalBack, normalText, normalFrame};
    m_disabled = {disabledBack, disabledText, disabledFrame};
    m_pressed = {pressedBack, pressedText, pressedFrame};
}

void CFlatButton::SetFocusColors(COLORREF back, COLORREF text, COLORREF frame) {
    m_focus = {back, text, frame};
    // Nothing in the class turns this off again; SetColors leaves the focus triple and this flag
    // alone.
    m_focusColouring = 1;
}

// Translates the owner-draw bits and the button's own flags into a FlatButtonState and leaves the
// priority among them to ChooseFlatLook.
FlatColours CFlatButton::ColoursFor(UINT itemState) const {
    FlatButtonState state;
    state.selected = (itemState & ODS_SELECTED) != 0;
    state.disabled = (itemState & ODS_DISABLED) != 0;
    state.focused = (itemState & ODS_FOCUS) != 0;
    state.focusColouring = m_focusColouring != 0;
    state.toggle = m_kind == kToggle;
    state.checked = m_checked != 0;
    switch (ChooseFlatLook(state)) {
    case FlatLook::Disabled:
        return m_disabled;
    case FlatLook::Pressed:
        return m_pressed;
    case FlatLook::Focus:
        return m_focus;
    case FlatLook::Normal:
        break;
    }
    return m_normal;
}

void CFlatButton::DrawItem(DRAWITEMSTRUCT* item) {
    if (!item) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect r(item->rcItem);
    FlatColours c = ColoursFor(item->itemState);
    dc->FillSolidRect(r, c.back);
    CBrush frame(c.frame);
    dc->FrameRect(r, frame);
    // Without a caption the button is finished here, before any DC setting has been changed that
    // would need restoring.
    if (m_caption.IsEmpty()) return;
    HGDIOBJ oldFont = m_font ? dc->SelectObject(m_font) : nullptr;
    COLORREF oldText = dc->SetTextColor(c.text);
    // The same colour as the fill, so the text's opaque background does not stand out.
    COLORREF oldBack = dc->SetBkColor(c.back);
    CRect text = r;
    dc->DrawText(m_caption, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    if (oldFont) dc->SelectObject(oldFont);
}
