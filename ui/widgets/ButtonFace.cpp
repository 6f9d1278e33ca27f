/*
 * Renders a button's looks as a strip and lays out its caption, keeping the results for later
 * drawing. ChooseLook returns offsets that match the row order of DrawBody, so the two must change
 * together. LayoutCaptionIn fills the text and rectangle that DrawDisplayCaption reads, so it runs
 * first, and again after a change of caption, font or margin.
 */
#include "ui/widgets/ButtonFace.h"

#include "ui/widgets/ButtonLooks.h"

void ButtonFace::DrawBody(CDC* dc, int selected) {
    if (!dc) return;
    // Set before the images because DrawImage passes it on; selected puts the face colour behind
    // even the normal look.
    m_bodyColor = selected ? m_faceColor : m_frameColor;
    int w = m_size.cx, h = m_size.cy;
    DrawImage(dc, CRect(0, 0, w, h), 0, 0);
    DrawImage(dc, CRect(0, h, w, 2 * h), 1, 0);
    DrawImage(dc, CRect(0, 2 * h, w, 3 * h), 1, 1);
}

void ButtonFace::DrawImage(CDC* dc, const CRect& rect, int lit, int sunken) {
    if (!dc) return;
    m_currentBackColor =
        DrawButtonImage(dc, rect, m_faceColor, m_frameColor, m_bodyColor, m_shading, lit != 0, sunken != 0);
}

void ButtonFace::DrawBevel(CDC* dc, const CRect& rect, int sunken) {
    if (!dc) return;
    DrawRoundBevel(dc, rect.left, rect.top, rect.right, rect.bottom, m_currentBackColor, m_shading,
                   sunken != 0, 4);
}

void ButtonFace::LayoutCaptionIn(CDC* dc, int width, int height, CPoint origin) {
    if (!dc) return;
    // The measurer uses the font selected in dc, so the button's font goes in before measuring;
    // without one, dc's current font decides.
    HGDIOBJ oldFont = m_font ? dc->SelectObject(m_font) : nullptr;
    CDCTextMeasurer measurer(dc);
    ::CaptionLayout layout = ::LayoutCaption(ToU16(m_caption[m_altCaption ? 1 : 0]), width, height,
                                             m_textMargin, measurer, m_profile.keepCaptionBreak);
    m_displayCaption = FromU16(layout.display);
    m_textRect = CRect(layout.left, layout.top, layout.right, layout.bottom);
    m_textRect.OffsetRect(origin.x, origin.y);
    if (oldFont) dc->SelectObject(oldFont);
}

CString ButtonFace::FitSecondLine(CDC* dc, const CString& text, int width) {
    if (!dc) return text;
    HGDIOBJ oldFont = m_font ? dc->SelectObject(m_font) : nullptr;
    CDCTextMeasurer measurer(dc);
    CString fitted = FromU16(::FitSecondLine(ToU16(text), width, measurer, m_profile.keepCaptionBreak));
    if (oldFont) dc->SelectObject(oldFont);
    return fitted;
}

int ButtonFace::ChooseLook(bool pressed, bool selected) {
    if (pressed || selected) {
        m_currentTextColor = m_textColor;
        m_currentBackColor = m_faceColor;
        // Pressed wins over selected: at height 40 the offsets are 80 and 40.
        return (pressed ? 2 : 1) * m_size.cy;
    }
    m_currentTextColor = m_textColor2;
    m_currentBackColor = m_frameColor;
    return 0;
}

void ButtonFace::DrawDisplayCaption(CDC* dc) const {
    HGDIOBJ oldFont = m_font ? dc->SelectObject(m_font) : nullptr;
    CRect text = m_textRect;
    // DT_NOPREFIX draws an ampersand as itself instead of underlining the next letter.
    dc->DrawText(m_displayCaption, &text, DT_NOPREFIX);
    if (oldFont) dc->SelectObject(oldFont);
}
