/*
 * Renders a windowless button at its own position in a DC supplied by the caller. CreateImageDC
 * fills a strip with the looks, one below the other, and Draw copies one of them out, then puts
 * the caption and, in icon mode 2, an icon on top. The strip must exist before Draw for a
 * background to appear; without it only caption and icon are drawn.
 */
#include "ui/widgets/CVpxButton.h"

#include "ui/widgets/ButtonLooks.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/portable/WidgetProfile.h"

CVpxButton::CVpxButton(const WidgetProfile& profile) : ButtonFace(profile) {
    if (profile.vpxButtonStartsWithColours) return;
    m_textColor = 0;
    m_faceColor = 0;
    m_frameColor = 0;
}

void CVpxButton::CreateImageDC(CDC* client, CDC& memDC, CBitmap& bitmap, CBitmap& previous) {
    if (!CreateImageSurface(client, memDC, bitmap, previous, m_size.cx, m_size.cy * m_imageCount)) return;
    DrawBody(&memDC, 1);
}

void CVpxButton::LayoutCaption(CDC* dc) { LayoutCaptionIn(dc, m_size.cx, m_size.cy, m_pos); }

void CVpxButton::Draw(CDC* dc, CDC* imageDC) {
    if (!dc || !dc->GetSafeHdc()) return;
    CRect r(m_pos, m_size);
    LayoutCaption(dc);

    // The row is the source y within the strip, in pixels.
    const int row = ChooseLook(m_pressed != 0, m_selected != 0);
    if (imageDC && imageDC->GetSafeHdc())
        dc->BitBlt(r.left, r.top, m_size.cx, m_size.cy, imageDC->GetSafeHdc(), 0, row, SRCCOPY);

    COLORREF oldText = dc->SetTextColor(m_currentTextColor);
    COLORREF oldBack = dc->SetBkColor(m_currentBackColor);
    DrawDisplayCaption(dc);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);

    if (m_iconMode != 2) return;
    if (!m_iconFile.IsEmpty()) {
        if (HICON icon = LoadFileIcon(m_iconFile)) {
            dc->DrawIconEx(r.left + 4, r.top + (m_size.cy - 32) / 2, icon, m_iconWidth, m_iconHeight);
            ::DestroyIcon(icon);
        }
        // A named icon file rules out the resource icons, even when it could not be loaded.
        return;
    }
    if (HICON icon = LoadSharedIcon(m_icon > 0 ? m_icon : m_icon2))
        dc->DrawIconEx(r.left + m_iconLeft, r.top + (m_size.cy - m_iconHeight) / 2, icon, m_iconWidth,
                       m_iconHeight);
}
