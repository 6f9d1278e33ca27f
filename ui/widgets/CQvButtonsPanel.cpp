#include "ui/widgets/CQvButtonsPanel.h"

#include "ui/widgets/ButtonLooks.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/portable/ButtonGrid.h"
#include "ui/widgets/portable/WidgetMessages.h"
#include "ui/widgets/portable/WidgetProfile.h"

#include <vector>

CQvButtonsPanel::CQvButtonsPanel(const WidgetProfile& profile) : CQvPanel(profile) {
    m_faceColor = 0;
    m_frameColor = 0;
}

CQvButtonsPanel::~CQvButtonsPanel() {
    delete m_paging2001;
    delete m_paging2002;
}

int CQvButtonsPanel::CountUsedButtons() const {
    int n = 0;
    for (int i = 0; i < m_buttons.GetSize(); ++i)
        if (auto* b = GetButton(i); b && b->IsUsed()) ++n;
    return n;
}

CQvButton* CQvButtonsPanel::GetButton(int index) const {
    return index >= 0 && index < m_buttons.GetSize() ? static_cast<CQvButton*>(m_buttons[index]) : nullptr;
}

CQvButton* CQvButtonsPanel::GetDisplayed(int index) const {
    return index >= 0 && index < m_displayed.GetSize() ? static_cast<CQvButton*>(m_displayed[index])
                                                       : nullptr;
}

CQvScrollButton* CQvButtonsPanel::GetPagingButton(int id) const {
    return id == kPagingUpId ? m_paging2001 : id == kPagingDownId ? m_paging2002 : nullptr;
}

int CQvButtonsPanel::AddButtonWindow(CQvButton* button, int controlId) {
    if (!button) return 0;
    if (!button->GetSafeHwnd()) {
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
        if (b && window && b->GetSafeHwnd() == window) {
            m_focusedIndex = i;
            return 1;
        }
    }
    return 0;
}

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
        if (b->GetSafeHwnd()) b->DestroyWindow();
        delete b;
    }
    m_buttons.RemoveAll();
    m_displayed.RemoveAll();
}

void CQvButtonsPanel::PlaceButton(CQvButton* button, int column, int row) {
    if (!button) return;
    GridMetrics grid{m_buttonWidth, m_buttonHeight, m_horizontalGap,
                     m_verticalGap, m_leftMargin,   m_topMargin};
    GridPoint p = PlaceInGrid(grid, column, row);
    button->SetPos(p.x, p.y);
    button->SetSize(m_buttonWidth, m_buttonHeight);
}

int CQvButtonsPanel::ComputeRowsPerPage(int areaHeight) {
    m_rowsPerPage = RowsPerPage(areaHeight, m_topOffset, m_buttonHeight, m_verticalGap);
    return m_rowsPerPage > 0 ? 1 : 0;
}

void CQvButtonsPanel::ApplyButtonColors(CQvButton* button) {
    if (!button) return;
    button->SetTextColor(m_buttonTextColor);
    button->SetTextColor2(m_buttonTextColor2);
    button->SetFaceColor(m_buttonFaceColor);
    button->SetFrameColor(m_buttonFrameColor);
    button->SetCurrentTextColor(m_buttonTextColor2);
    button->SetCurrentBackColor(m_buttonFrameColor);
    button->SetBodyColor(m_backColor);
    button->SetPressed(0);
}

CQvScrollButton* CQvButtonsPanel::MakePagingButton(int id, const CString& caption, int icon, int disabledIcon,
                                                   int x, int y) {
    PagingLook look{m_buttonFrameColor, m_buttonTextColor2, m_backColor, icon,
                    disabledIcon,       m_iconLeft,         m_textMargin};
    return CQvScrollButton::CreateFor(this, id, caption, look,
                                      CRect(x, y, x + m_pagingWidth, y + m_buttonHeight), m_profile);
}

void CQvButtonsPanel::ShowPagingButtons(const CString& caption2002, const CString& caption2001, int show) {
    m_firstVisible = 0;
    if (!show) {
        HidePagingButtons();
        return;
    }
    int s = m_pagingWidth, m = m_horizontalGap;
    int x = GetWidth() - (m + s), y = m;
    if (!m_paging2002)
        m_paging2002 =
            MakePagingButton(kPagingDownId, caption2002, m_pagingIcon2002, m_pagingDisabledIcon2002, x, y);
    if (!m_paging2001)
        m_paging2001 = MakePagingButton(kPagingUpId, caption2001, m_pagingIcon2001, m_pagingDisabledIcon2001,
                                        x - (m + s), y);
}

void CQvButtonsPanel::DrawPagingGroove(CDC* dc, int lower, int lit) {
    if (!dc || !dc->GetSafeHdc() || !m_pagingOn || !m_paging2001 || !m_paging2002 ||
        !m_paging2001->GetSafeHwnd() || !m_paging2002->GetSafeHwnd())
        return;
    CRect g = GapBetween(*this, *m_paging2001, *m_paging2002);
    if (lower == 1 && lit) g.OffsetRect(0, GetHeight());
    DrawGroove(dc, g, m_buttonFrameColor, m_buttonFaceColor, m_shading, lit != 0);
}

void CQvButtonsPanel::InvalidatePagingButtons() {
    for (CQvScrollButton* b : {m_paging2001, m_paging2002})
        if (b && b->GetSafeHwnd()) b->Invalidate(true);
}

void CQvButtonsPanel::HidePagingButtons() {
    for (CQvScrollButton* b : {m_paging2001, m_paging2002})
        if (b && b->GetSafeHwnd()) b->ShowWindow(SW_HIDE);
}

void CQvButtonsPanel::Repaint(CQvButton* button) {
    if (!button->GetSafeHwnd()) return;
    button->Invalidate(true);
    if (m_profile.repaintLookAtOnce) button->UpdateWindow();
}

void CQvButtonsPanel::ResetButton(CQvButton* button) {
    if (!button) return;
    bool changed = button->GetSelected() || button->GetPressed() || button->GetFocusLook();
    button->SetSelected(0);
    button->SetPressed(0);
    button->SetFocusLook(0);
    if (changed) Repaint(button);
}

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
    int look = focus ? 1 : 0;
    bool changed = button->GetSelected() != 1 || button->GetPressed() != 0 || button->GetFocusLook() != look;
    button->SetSelected(1);
    button->SetPressed(0);
    button->SetFocusLook(focus);
    if (changed) Repaint(button);
    if (focus && (m_profile.repaintLookAtOnce || IsWindowVisible()) && button->GetSafeHwnd())
        button->SetFocus();
}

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
        looks.push_back({b && b->GetSafeHwnd(), b && b->GetSelected(), b && b->GetPressed()});
    }
    return looks;
}

} // namespace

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

void CQvButtonsPanel::ReleasePressedOnPage() {
    int index = GetSelectedOnPage();
    CQvButton* b = GetDisplayed(index);
    if (!b || !b->GetSafeHwnd()) return;
    b->SetPressed(0);
    b->SetFocusLook(0);
    b->Invalidate(true);
}

CQvButton* CQvButtonsPanel::FindDisplayedByItemId(int itemId) {
    for (int i = 0; i < m_displayed.GetSize(); ++i)
        if (CQvButton* b = GetDisplayed(i); b && b->GetItemId() == itemId) return b;
    return nullptr;
}

void CQvButtonsPanel::Activate(int active) {
    int flag = active ? 1 : 0;
    if ((m_active ? 1 : 0) == flag) return;
    m_active = flag;
    if (GetSafeHwnd()) Invalidate(true);
}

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
    button->SetBodyColor(0xB44632);
    // DrawBody makes the face colour the body colour of every look; the looks of the panel's image size
    // drawn next cover what it drew.
    button->DrawBody(dc, 1);
    int w = m_imageWidth, h = m_imageHeight;
    button->DrawImage(dc, CRect(0, 0, w, h), 0, 0);
    button->DrawImage(dc, CRect(0, h, w, 2 * h), 1, 0);
    button->DrawImage(dc, CRect(0, 2 * h, w, 3 * h), 1, 1);
}

void CQvButtonsPanel::OnDestroy() {
    CQvPanel::OnDestroy();
    for (CQvScrollButton** b : {&m_paging2001, &m_paging2002}) {
        if (!*b) continue;
        if ((*b)->GetSafeHwnd()) (*b)->DestroyWindow();
        delete *b;
        *b = nullptr;
    }
}
