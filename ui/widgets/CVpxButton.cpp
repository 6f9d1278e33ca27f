#include "ui/widgets/CVpxButton.h"

#include "ui/widgets/ButtonLooks.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/portable/WidgetProfile.h"

void CVpxButton::CreateImageDC(CDC* client, CDC& memDC, CBitmap& bitmap, CBitmap& previous) {
    if (!CreateImageSurface(client, memDC, bitmap, previous, m_size.cx, m_size.cy * m_imageCount)) return;
    DrawBody(&memDC, 1);
}

void CVpxButton::DrawBody(CDC* dc, int selected) {
    if (!dc) return;
    m_bodyColor = selected ? m_faceColor : m_frameColor;
    int w = m_size.cx, h = m_size.cy;
    DrawImage(dc, CRect(0, 0, w, h), 0, 0);
    DrawImage(dc, CRect(0, h, w, 2 * h), 1, 0);
    DrawImage(dc, CRect(0, 2 * h, w, 3 * h), 1, 1);
}

void CVpxButton::DrawImage(CDC* dc, const CRect& rect, int lit, int sunken) {
    if (!dc) return;
    m_currentBackColor =
        DrawButtonImage(dc, rect, m_faceColor, m_frameColor, m_bodyColor, m_shading, lit != 0, sunken != 0);
}

void CVpxButton::DrawBevel(CDC* dc, const CRect& rect, int sunken) {
    if (!dc) return;
    DrawRoundBevel(dc, rect.left, rect.top, rect.right, rect.bottom, m_currentBackColor, m_shading,
                   sunken != 0, 4);
}

void CVpxButton::LayoutCaption(CDC* dc) {
    if (!dc) return;
    HGDIOBJ oldFont = m_font ? dc->SelectObject(m_font) : nullptr;
    CDCTextMeasurer measurer(dc);
    ::CaptionLayout layout = ::LayoutCaption(ToU16(m_caption[m_altCaption ? 1 : 0]), m_size.cx, m_size.cy,
                                             m_textMargin, measurer, m_profile.keepCaptionBreak);
    m_displayCaption = FromU16(layout.display);
    m_textRect = CRect(layout.left, layout.top, layout.right, layout.bottom);
    m_textRect.OffsetRect(m_pos.x, m_pos.y);
    if (oldFont) dc->SelectObject(oldFont);
}

CString CVpxButton::FitSecondLine(CDC* dc, const CString& text, int width) {
    if (!dc) return text;
    HGDIOBJ oldFont = m_font ? dc->SelectObject(m_font) : nullptr;
    CDCTextMeasurer measurer(dc);
    CString fitted = FromU16(::FitSecondLine(ToU16(text), width, measurer, m_profile.keepCaptionBreak));
    if (oldFont) dc->SelectObject(oldFont);
    return fitted;
}

void CVpxButton::Draw(CDC* dc, CDC* imageDC) {
    if (!dc || !dc->GetSafeHdc()) return;
    CRect r(m_pos, m_size);
    LayoutCaption(dc);

    int row = 0;
    if (m_pressed) {
        row = 2 * m_size.cy;
        m_currentTextColor = m_textColor;
        m_currentBackColor = m_faceColor;
    } else if (m_selected) {
        row = m_size.cy;
        m_currentTextColor = m_textColor;
        m_currentBackColor = m_faceColor;
    } else {
        m_currentTextColor = m_textColor2;
        m_currentBackColor = m_frameColor;
    }
    if (imageDC && imageDC->GetSafeHdc())
        dc->BitBlt(r.left, r.top, m_size.cx, m_size.cy, imageDC->GetSafeHdc(), 0, row, SRCCOPY);

    COLORREF oldText = dc->SetTextColor(m_currentTextColor);
    COLORREF oldBack = dc->SetBkColor(m_currentBackColor);
    HGDIOBJ oldFont = m_font ? dc->SelectObject(m_font) : nullptr;
    CRect text = m_textRect;
    dc->DrawText(m_displayCaption, &text, DT_NOPREFIX);
    if (oldFont) dc->SelectObject(oldFont);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);

    if (m_iconMode != 2) return;
    if (!m_iconFile.IsEmpty()) {
        if (HICON icon = LoadFileIcon(m_iconFile)) {
            dc->DrawIconEx(r.left + 4, r.top + (m_size.cy - 32) / 2, icon, m_iconWidth, m_iconHeight);
            ::DestroyIcon(icon);
        }
        return;
    }
    if (HICON icon = LoadSharedIcon(m_icon > 0 ? m_icon : m_icon2))
        dc->DrawIconEx(r.left + m_iconLeft, r.top + (m_size.cy - m_iconHeight) / 2, icon, m_iconWidth,
                       m_iconHeight);
}
