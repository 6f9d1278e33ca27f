/*
 * Keeps two lists over the same buttons: all of them, and those in use, in display order. Looks
 * are stored in the button and drawn only on a change, through one common helper. Mouse presses
 * are resolved against the full list, whereas the index methods go through the displayed one, so
 * an index of one list must not be used in the other.
 */
#include "ui/widgets/CVpxButtonsPanel.h"

#include "ui/widgets/ButtonLooks.h"
#include "ui/widgets/WidgetApp.h"
#include "ui/widgets/portable/ButtonGrid.h"
#include "ui/widgets/portable/WidgetMessages.h"
#include "ui/widgets/portable/WidgetProfile.h"

#include <vector>

namespace {
constexpr UINT kKeyWasDown = 0x4000; // previous-key-state bit of the key flags: an auto-repeat
constexpr int kHeldNavigationKey = 0x9D;
} // namespace

CVpxButtonsPanel::CVpxButtonsPanel(const WidgetProfile& profile) : CButtonGridPanel(profile) {
    m_faceColor = 0xB44632;
    m_frameColor = 0xA0A0A0;
    m_pagingIcon2001 = profile.pageUpIcon;
    m_pagingIcon2002 = profile.pageDownIcon;
    m_pagingDisabledIcon2001 = profile.pageUpDisabledIcon;
    m_pagingDisabledIcon2002 = profile.pageDownDisabledIcon;
}

CVpxButtonsPanel::~CVpxButtonsPanel() { DestroyAllButtons(); }

CVpxButton* CVpxButtonsPanel::GetButton(int index) const { return static_cast<CVpxButton*>(ButtonAt(index)); }

CVpxButton* CVpxButtonsPanel::GetDisplayed(int index) const {
    return static_cast<CVpxButton*>(DisplayedAt(index));
}

// Unused buttons are skipped, so positions shift: with buttons 0 and 2 in use and 1 not, display
// index 1 is button 2. Each button listed starts out neither selected nor pressed.
void CVpxButtonsPanel::RebuildDisplayed() {
    m_displayed.RemoveAll();
    for (int i = 0; i < m_buttons.GetSize(); ++i) {
        CVpxButton* b = GetButton(i);
        if (!b || !b->IsUsed()) continue;
        ResetButton(GetMemDC(), b);
        m_displayed.Add(b);
    }
}

// The buttons stay in the full list, merely marked unused; a later RebuildDisplayed lists only
// those that have been marked used again.
void CVpxButtonsPanel::ClearDisplayed() {
    for (int i = 0; i < m_buttons.GetSize(); ++i) {
        if (CVpxButton* b = GetButton(i)) {
            ResetButton(GetMemDC(), b);
            b->SetUsed(0);
        }
    }
    m_displayed.RemoveAll();
}

void CVpxButtonsPanel::DestroyAllButtons() {
    // Where the panel's owner frees the windowless buttons, the panel only forgets them.
    if (!m_profile.emptyingKeepsButtons)
        for (int i = 0; i < m_buttons.GetSize(); ++i) delete GetButton(i);
    // Both lists hold the same pointers, so they are emptied together; a displayed entry would
    // otherwise outlive its button.
    m_buttons.RemoveAll();
    m_displayed.RemoveAll();
}

void CVpxButtonsPanel::ShowPagingButtons(const CString& caption2002, const CString& caption2001, int show) {
    ShowPagingButtonsWith(caption2002, caption2001, show, m_pagingIconLeft, m_pagingTextMargin);
}

// The new state is stored even when dc is null, but nothing is painted then. A later call with the
// same state and a real dc sees no change and paints nothing either, so a caller that passes null
// has to draw the button some other way.
void CVpxButtonsPanel::DrawIfChanged(CDC* dc, CVpxButton* button, int selected, int pressed) {
    if (!button) return;
    bool changed = button->GetSelected() != selected || button->GetPressed() != pressed;
    button->SetSelected(selected);
    button->SetPressed(pressed);
    if (changed && dc) button->Draw(dc, m_imageDC);
}

void CVpxButtonsPanel::ResetButton(CDC* dc, CVpxButton* button) { DrawIfChanged(dc, button, 0, 0); }
void CVpxButtonsPanel::SelectButton(CDC* dc, CVpxButton* button) { DrawIfChanged(dc, button, 1, 0); }
// Pressing also selects: with pressed 0 this gives the same look as SelectButton.
void CVpxButtonsPanel::PressButton(CDC* dc, CVpxButton* button, int pressed) {
    DrawIfChanged(dc, button, 1, pressed);
}

// An index without a displayed button gives a null result, which the look methods accept and
// ignore.
CVpxButton* CVpxButtonsPanel::ResetIndex(CDC* dc, int index) {
    CVpxButton* b = GetDisplayed(index);
    ResetButton(dc, b);
    return b;
}

CVpxButton* CVpxButtonsPanel::SelectIndex(CDC* dc, int index) {
    CVpxButton* b = GetDisplayed(index);
    SelectButton(dc, b);
    return b;
}

CVpxButton* CVpxButtonsPanel::PressIndex(CDC* dc, int index, int pressed) {
    CVpxButton* b = GetDisplayed(index);
    PressButton(dc, b, pressed);
    return b;
}

void CVpxButtonsPanel::OnLButtonDown(UINT flags, CPoint point) {
    std::vector<HitBox> boxes;
    for (int i = 0; i < m_buttons.GetSize(); ++i) {
        CVpxButton* b = GetButton(i);
        if (!b) {
            // An empty slot still gets a box, so that box numbers equal button indexes and the hit
            // can be passed straight to GetButton.
            boxes.push_back({false, false, 0, 0, 0, 0});
            continue;
        }
        boxes.push_back(
            {true, b->IsUsed() != 0, b->GetPos().x, b->GetPos().y, b->GetSize().cx, b->GetSize().cy});
    }
    int hit = HitTest(boxes, m_firstVisible, point.x, point.y);
    // A press that misses the buttons is posted too, with -1 in place of an id.
    PostMessage(WM_PP_BUTTON_CLICK, 0, hit >= 0 ? GetButton(hit)->GetId() : -1);
    Default();
}

void CVpxButtonsPanel::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
        if (flags & kKeyWasDown) return; // one press per key stroke, however long it is held
        PostMessage(m_profile.buttonKeyMessage, key, 0);
        return;
    // Unlike return and space, these keys post again on each auto-repeat while held.
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_RIGHT:
        PostMessage(m_profile.buttonKeyMessage, key, 0);
        return;
    case VK_UP:
    case VK_DOWN:
        // While this pendant key is held, up and down post nothing and go to the default handling.
        if (IsPendantKeyHeld(kHeldNavigationKey)) break;
        PostMessage(m_profile.buttonKeyMessage, key, 0);
        return;
    default:
        break;
    }
    Default();
}
