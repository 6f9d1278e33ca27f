/*
 * Gives each placed button the panel's own metrics and colours after the base class has placed it,
 * and copies the popup background from a source image into the panel's memory DC once per pending
 * request.
 */
#include "VpxMain/widgets/CQvBlowOffButtonPanel.h"

#include "VpxMain/widgets/FrameBlits.h"

void CQvBlowOffButtonPanel::PlaceButton(CQvButton* button, int column, int row) {
    if (!button) return;
    CQvButtonsPanel::PlaceButton(button, column, row);
    button->SetIconLeft(m_iconLeft);
    button->SetTextMargin(m_textMargin);
    button->SetIconWidth(m_iconWidth);
    button->SetIconHeight(m_iconHeight);
    button->SetTextColor(m_buttonTextColor);
    button->SetTextColor2(m_buttonTextColor2);
    button->SetFaceColor(m_buttonFaceColor);
    button->SetFrameColor(m_buttonFrameColor);
    button->SetCurrentTextColor(m_buttonTextColor2);
    button->SetCurrentBackColor(m_buttonFrameColor);
}

void CQvBlowOffButtonPanel::ComposePopup(CDC* source, int imageWidth, int imageHeight) {
    if (!m_composePending || !m_memDC.GetSafeHdc()) return;
    // Cleared before the source is looked at, so a call without a usable source uses up the
    // request too and can draw only the paging groove.
    m_composePending = 0;
    if (source && source->GetSafeHdc()) {
        CRect client;
        GetClientRect(&client);
        PopupTab tab{m_tabTop, m_tabHeight, m_tabWidth, m_popupDirection != 0};
        for (const Blit& b : PopupBlits(client.Width(), client.Height(), imageWidth, imageHeight, tab))
            m_memDC.BitBlt(b.x, b.y, b.w, b.h, source->GetSafeHdc(), b.sx, b.sy, SRCCOPY);
    }
    if (m_pagingOn) DrawPagingGroove(&m_memDC, 0, 1);
}
