/*
 * Runs a menu's buttons from two lists: m_buttons holds and owns them, and m_displayed holds
 * pointers to those in use. Callers mark buttons as used, and RebuildDisplayed then turns those
 * marks into display indexes and shown or hidden windows. A look changes by setting the selected,
 * pressed and focus flags on a button and invalidating it if a flag differed. The page queries
 * copy these flags into plain records and leave the choice to the portable grid functions.
 */
#include "ui/widgets/CQvButtonsPanel.h"

#include "ui/widgets/ButtonLooks.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/portable/ButtonGrid.h"
#include "ui/widgets/portable/WidgetMessages.h"
#include "ui/widgets/portable/WidgetProfile.h"

#include <vector>

CQvButtonsPanel::CQvButtonsPanel(const WidgetProfile& profile) : CButtonGridPanel(profile) {
    m_faceColor = 0;
    m_frameColor = 0;
    // The pendant's menus choose their paging pictures; the editor's panels start with the profile's.
    if (!profile.panelPagingIcons) return;
    m_pagingIcon2001 = profile.pageUpIcon;
    m_pagingIcon2002 = profile.pageDownIcon;
    m_pagingDisabledIcon2001 = profile.pageUpDisabledIcon;
    m_pagingDisabledIcon2002 = profile.pageDownDisabledIcon;
}

// Walks m_buttons, so after used flags change the count can differ from the displayed list until
// RebuildDisplayed runs.
int CQvButtonsPanel::CountUsedButtons() const {
    int n = 0;
    for (int i = 0; i < m_buttons.GetSize(); ++i)
        if (auto* b = GetButton(i); b && b->IsUsed()) ++n;
    return n;
}

// The cast is unchecked, so the list may hold nothing but CQvButton objects and null entries.
CQvButton* CQvButtonsPanel::GetButton(int index) const { return static_cast<CQvButton*>(ButtonAt(index)); }

CQvButton* CQvButtonsPanel::GetDisplayed(int index) const {
    return static_cast<CQvButton*>(DisplayedAt(index));
}

int CQvButtonsPanel::AddButtonWindow(CQvButton* button, int controlId) {
    if (!button) return 0;
    if (!button->GetSafeHwnd()) {
        // A new window starts empty at the origin; PlaceButton later stores the real position and
        // size. A button that already has a window skips this and just gets the control id and a
        // reset.
        button->SetPos(0, 0);
        button->SetSize(0, 0);
        if (!button->Create(button->GetCaption(0), CQvButton::kStyle, CRect(), this,
                            static_cast<UINT>(controlId)))
            return 0;
    }
    button->SetControlId(controlId);
    ResetButton(button);
    return 1;
}

int CQvButtonsPanel::CreateButtonWindow(int index, int controlId) {
    CQvButton* button = GetButton(index);
    if (!button) return 0;
    // Position and size must be stored beforehand, as PlaceButton does: position (10, 20) with
    // size 100 x 40 gives the rectangle (10, 20, 110, 60).
    CRect rect(button->GetPos(), button->GetSize());
    if (!button->Create(button->GetCaption(0), CQvButton::kStyle, rect, this, static_cast<UINT>(controlId)))
        return 0;
    button->SetControlId(controlId);
    ResetButton(button);
    return 1;
}

int CQvButtonsPanel::FindButtonByWindow(HWND window) {
    for (int i = 0; i < m_buttons.GetSize(); ++i) {
        CQvButton* b = GetButton(i);
        // The test for a null window matters because buttons without a window also have a null
        // handle and would match it. On a miss m_focusedIndex keeps its old value. The index
        // counts in m_buttons, not in the displayed list.
        if (b && window && b->GetSafeHwnd() == window) {
            m_focusedIndex = i;
            return 1;
        }
    }
    return 0;
}

// Null and unused entries are skipped, so display indexes have no gaps: used flags 1, 0, 1 put
// buttons 0 and 2 at display indexes 0 and 1. A used button without a window still takes an index.
void CQvButtonsPanel::RebuildDisplayed() {
    m_displayed.RemoveAll();
    for (int i = 0; i < m_buttons.GetSize(); ++i) {
        CQvButton* b = GetButton(i);
        if (!b) continue;
        bool window = b->GetSafeHwnd() != nullptr;
        if (b->IsUsed()) {
            ResetButton(b);
            m_displayed.Add(b);
            if (window) {
                b->EnableWindow(true);
                b->ShowWindow(SW_SHOW);
            }
        } else if (window) {
            b->EnableWindow(false);
            b->ShowWindow(SW_HIDE);
        }
    }
}

// Clears the used flag of the whole item list, not just of the displayed buttons. The objects stay
// and their windows are not hidden here; the next RebuildDisplayed hides those still unused.
void CQvButtonsPanel::ClearDisplayed() {
    for (int i = 0; i < m_buttons.GetSize(); ++i) {
        if (CQvButton* b = GetButton(i)) {
            ResetButton(b);
            b->SetUsed(0);
        }
    }
    m_displayed.RemoveAll();
}

void CQvButtonsPanel::DestroyAllButtons() {
    for (int i = 0; i < m_buttons.GetSize(); ++i) {
        CQvButton* b = GetButton(i);
        if (!b) continue;
        // The window goes first, while the object is still whole and its own OnDestroy override
        // can run; a delete alone would reach the base destructors with the override gone.
        if (b->GetSafeHwnd()) b->DestroyWindow();
        delete b;
    }
    m_buttons.RemoveAll();
    // These pointers refer to the buttons just deleted, so both lists have to be emptied together.
    m_displayed.RemoveAll();
}

// Stores the grid position and the panel's common button size in the button; an existing window is
// not moved.
void CQvButtonsPanel::PlaceButton(CQvButton* button, int column, int row) {
    if (!button) return;
    GridMetrics grid{m_buttonWidth, m_buttonHeight, m_horizontalGap,
                     m_verticalGap, m_leftMargin,   m_topMargin};
    GridPoint p = PlaceInGrid(grid, column, row);
    button->SetPos(p.x, p.y);
    button->SetSize(m_buttonWidth, m_buttonHeight);
}

void CQvButtonsPanel::ApplyButtonColors(CQvButton* button) {
    if (!button) return;
    button->SetTextColor(m_buttonTextColor);
    button->SetTextColor2(m_buttonTextColor2);
    button->SetFaceColor(m_buttonFaceColor);
    button->SetFrameColor(m_buttonFrameColor);
    // The current colours start as the second text colour on the frame colour, the same pair
    // CQvScrollButton::DrawItem goes back to. Nothing is repainted here.
    button->SetCurrentTextColor(m_buttonTextColor2);
    button->SetCurrentBackColor(m_buttonFrameColor);
    button->SetBodyColor(m_backColor);
    button->SetPressed(0);
}

void CQvButtonsPanel::ShowPagingButtons(const CString& caption2002, const CString& caption2001, int show) {
    ShowPagingButtonsWith(caption2002, caption2001, show, m_iconLeft, m_textMargin);
}

void CQvButtonsPanel::InvalidatePagingButtons() {
    for (CQvScrollButton* b : {m_paging2001, m_paging2002})
        if (b && b->GetSafeHwnd()) b->Invalidate(true);
}

void CQvButtonsPanel::Repaint(CQvButton* button) {
    if (!button->GetSafeHwnd()) return;
    button->Invalidate(true);
    // UpdateWindow paints before the call returns, where Invalidate alone waits for the message
    // loop to get to the paint request.
    if (m_profile.repaintLookAtOnce) button->UpdateWindow();
}

void CQvButtonsPanel::ResetButton(CQvButton* button) {
    if (!button) return;
    // Has to be read before the flags are cleared. A button already at rest is not repainted, so
    // resetting a whole list does not flicker.
    bool changed = button->GetSelected() || button->GetPressed() || button->GetFocusLook();
    button->SetSelected(0);
    button->SetPressed(0);
    button->SetFocusLook(0);
    if (changed) Repaint(button);
}

// Returns 1 when a flag changed, 0 for no change or a null button. Pass pressed as 0 or 1, because
// DrawButton tests for exactly 1.
int CQvButtonsPanel::SelectButton(CQvButton* button, int pressed) {
    if (!button) return 0;
    bool changed =
        button->GetSelected() != 1 || button->GetPressed() != pressed || button->GetFocusLook() != 1;
    button->SetSelected(1);
    button->SetPressed(pressed);
    button->SetFocusLook(1);
    if (changed) Repaint(button);
    return changed ? 1 : 0;
}

void CQvButtonsPanel::SetFocusButton(CQvButton* button, int focus) {
    if (!button) return;
    // Compared in the form SetFocusLook stores: with a raw focus of 5 the comparison with the
    // stored 1 would report a change on each call.
    int look = focus ? 1 : 0;
    bool changed = button->GetSelected() != 1 || button->GetPressed() != 0 || button->GetFocusLook() != look;
    button->SetSelected(1);
    button->SetPressed(0);
    button->SetFocusLook(focus);
    if (changed) Repaint(button);
    // Stands outside the change test so that the keyboard focus comes back even when the looks
    // already match.
    if (focus && (m_profile.repaintLookAtOnce || IsWindowVisible()) && button->GetSafeHwnd())
        button->SetFocus();
}

// This and the next two methods work by display index. If GetDisplayed gives null, no look changes
// and null is returned.
CQvButton* CQvButtonsPanel::ResetIndex(int index) {
    CQvButton* b = GetDisplayed(index);
    ResetButton(b);
    return b;
}

CQvButton* CQvButtonsPanel::SelectIndex(int index, int pressed) {
    CQvButton* b = GetDisplayed(index);
    SelectButton(b, pressed);
    return b;
}

CQvButton* CQvButtonsPanel::SetFocusIndex(int index, int focus) {
    CQvButton* b = GetDisplayed(index);
    SetFocusButton(b, focus);
    return b;
}

namespace {

std::vector<ButtonLook> LooksOf(const CQvButtonsPanel& panel) {
    std::vector<ButtonLook> looks;
    for (int i = 0; i < panel.GetDisplayedCount(); ++i) {
        CQvButton* b = panel.GetDisplayed(i);
        // A null button still gets a record, with all flags false, so that record numbers stay
        // equal to display indexes.
        looks.push_back({b && b->GetSafeHwnd(), b && b->GetSelected(), b && b->GetPressed()});
    }
    return looks;
}

} // namespace

// Not a pure query: when SelectedOnPage sets mark, the button at the returned index becomes
// selected. That sets the flag without a repaint.
int CQvButtonsPanel::GetSelectedOnPage() {
    bool mark = false;
    int index = SelectedOnPage(LooksOf(*this), m_rowsPerPage, m_currentPage, &mark);
    if (mark) {
        if (CQvButton* b = GetDisplayed(index)) b->SetSelected(1);
    }
    return index;
}

int CQvButtonsPanel::GetPressedOnPage() {
    return PressedOnPage(LooksOf(*this), m_rowsPerPage, m_currentPage);
}

// Finds the button by its selection, not by its pressed flag, and leaves it selected. The repaint
// is requested even if both flags were already clear.
void CQvButtonsPanel::ReleasePressedOnPage() {
    int index = GetSelectedOnPage();
    CQvButton* b = GetDisplayed(index);
    if (!b || !b->GetSafeHwnd()) return;
    b->SetPressed(0);
    b->SetFocusLook(0);
    b->Invalidate(true);
}

// Searches display order, so with duplicate item ids the lowest display index wins, and buttons
// not displayed are not found.
CQvButton* CQvButtonsPanel::FindDisplayedByItemId(int itemId) {
    for (int i = 0; i < m_displayed.GetSize(); ++i)
        if (CQvButton* b = GetDisplayed(i); b && b->GetItemId() == itemId) return b;
    return nullptr;
}

void CQvButtonsPanel::Activate(int active) {
    int flag = active ? 1 : 0;
    // Both sides are reduced to 0 or 1, so going from 1 to 2 counts as no change.
    if ((m_active ? 1 : 0) == flag) return;
    m_active = flag;
    if (GetSafeHwnd()) Invalidate(true);
}

// Returns 0 on success and 1 on failure, the reverse of the window-creating methods. The old strip
// is released first, so after a failure the caller has none.
int CQvButtonsPanel::CreateButtonImages(CQvButton* button, CDC& memDC, CBitmap& bitmap, CBitmap& previous) {
    ReleaseImageSurface(memDC, bitmap, previous);
    if (!button || m_imageWidth <= 0 || m_imageHeight <= 0) return 1;
    CClientDC client(this);
    if (!CreateImageSurface(&client, memDC, bitmap, previous, m_imageWidth, 3 * m_imageHeight)) return 1;
    PaintButtonImages(button, &memDC);
    return 0;
}

void CQvButtonsPanel::PaintButtonImages(CQvButton* button, CDC* dc) {
    if (!dc || !button) return;
    // Replaces the body colour that ApplyButtonColors took from the panel's background.
    button->SetBodyColor(0xB44632);
    // DrawBody makes the face colour the body colour of every look; the looks of the panel's image size
    // drawn next cover what it drew.
    button->DrawBody(dc, 1);
    // The looks are stacked as normal, selected, pressed: with h = 40 they start at rows 0, 40 and
    // 80, filling the strip of 3 * h rows that CreateButtonImages makes.
    int w = m_imageWidth, h = m_imageHeight;
    button->DrawImage(dc, CRect(0, 0, w, h), 0, 0);
    button->DrawImage(dc, CRect(0, h, w, 2 * h), 1, 0);
    button->DrawImage(dc, CRect(0, 2 * h, w, 3 * h), 1, 1);
}
