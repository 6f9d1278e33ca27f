/*
 * Applies the panel's settings to each button it places and builds the pop-up's face in the memory
 * DC. ComposePopup works only after MarkComposePending, and then copies the frame pieces before it
 * draws the paging groove.
 */
#include "ui/widgets/CQvBlowOffButtonPanel.h"

#include "ui/widgets/portable/FrameBlits.h"
#include "ui/widgets/portable/WidgetProfile.h"

void CQvBlowOffButtonPanel::PlaceButton(CQvButton* button, int column, int row) {
    if (!button) return;
    CQvButtonsPanel::PlaceButton(button, column, row);
    button->SetIconLeft(m_iconLeft);
    // With a blank icon defined in the profile, the profile's offsets set the caption margin;
    // otherwise the panel's own margin applies.
    if (m_profile.blankIcon) {
        // The blank icon marks a button without a picture: its caption moves to the left edge.
        const bool blank = button->GetIcon() == m_profile.blankIcon;
        button->SetIconMode(blank ? 0 : 2);
        button->SetTextMargin(blank ? m_profile.blankCaptionOffset : m_profile.iconCaptionOffset);
    } else {
        button->SetTextMargin(m_textMargin);
    }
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
    // Without a memory DC the request stays pending, so a later call can still carry it out.
    if (!m_composePending || !m_memDC.GetSafeHdc()) return;
    // Cleared before the source is checked, so a call without a source also uses up the request.
    m_composePending = 0;
    if (source && source->GetSafeHdc()) {
        CRect client;
        GetClientRect(&client);
        PopupTab tab{m_tabTop, m_tabHeight, m_tabWidth, m_popupDirection != 0};
        for (const Blit& b : PopupBlits(client.Width(), client.Height(), imageWidth, imageHeight, tab))
            m_memDC.BitBlt(b.x, b.y, b.w, b.h, source->GetSafeHdc(), b.sx, b.sy, SRCCOPY);
    }
    // Drawn last so that the frame copy does not cover it; lower is 0, so the groove is not
    // shifted by the panel height.
    if (m_pagingOn) DrawPagingGroove(&m_memDC, 0, 1);
}
