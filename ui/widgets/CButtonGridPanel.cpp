/*
 * Manages the two paging buttons of a button grid and works out how many rows fit on a page.
 * ShowPagingButtonsWith creates the buttons on demand, PlacePagingSquares moves and shows them,
 * and DrawPagingGroove fills the gap between them. The panel owns both buttons; a null pointer
 * means "not created", so the methods test for it before use.
 */
#include "ui/widgets/CButtonGridPanel.h"

#include "ui/widgets/ButtonLooks.h"
#include "ui/widgets/portable/ButtonGrid.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <utility>

// After OnDestroy both pointers are null and these deletes do nothing; they matter for a panel
// whose window was never destroyed through it.
CButtonGridPanel::~CButtonGridPanel() {
    delete m_paging2001;
    delete m_paging2002;
}

CQvScrollButton* CButtonGridPanel::GetPagingButton(int id) const {
    return id == kPagingUpId ? m_paging2001 : id == kPagingDownId ? m_paging2002 : nullptr;
}

int CButtonGridPanel::ComputeRowsPerPage(int areaHeight) {
    m_rowsPerPage = RowsPerPage(areaHeight, m_topOffset, m_buttonHeight, m_verticalGap);
    return m_rowsPerPage > 0 ? 1 : 0;
}

void CButtonGridPanel::ShowPagingButtonsWith(const CString& caption2002, const CString& caption2001, int show,
                                             int iconLeft, int textMargin) {
    m_firstVisible = 0;
    if (!show) {
        HidePagingButtons();
        return;
    }
    int s = m_pagingWidth, m = m_horizontalGap;
    // Places the squares from the right edge inwards: with width 400, paging width 40 and gap 5,
    // button 2002 starts at x 355 and button 2001 at 310, both at y 5.
    int x = GetWidth() - (m + s), y = m;
    auto make = [&](int id, const CString& caption, int icon, int disabled, int left) {
        PagingLook look{m_buttonFrameColor, m_buttonTextColor2, m_backColor, icon,
                        disabled,           iconLeft,           textMargin};
        return CQvScrollButton::CreateFor(this, id, caption, look,
                                          CRect(left, y, left + s, y + m_buttonHeight), m_profile);
    };
    // A button that already exists is kept as it is, with its old caption and place.
    if (!m_paging2002)
        m_paging2002 = make(kPagingDownId, caption2002, m_pagingIcon2002, m_pagingDisabledIcon2002, x);
    if (!m_paging2001)
        m_paging2001 =
            make(kPagingUpId, caption2001, m_pagingIcon2001, m_pagingDisabledIcon2001, x - (m + s));
}

void CButtonGridPanel::DrawPagingGroove(CDC* dc, int lower, int lit) {
    // The gap is measured between the two button windows, so both must exist.
    if (!dc || !dc->GetSafeHdc() || !m_pagingOn || !m_paging2001 || !m_paging2002 ||
        !m_paging2001->GetSafeHwnd() || !m_paging2002->GetSafeHwnd())
        return;
    CRect g = GapBetween(*this, *m_paging2001, *m_paging2002);
    if (lower == 1 && lit) g.OffsetRect(0, GetHeight());
    DrawGroove(dc, g, m_buttonFrameColor, m_buttonFaceColor, m_shading, lit != 0);
}

void CButtonGridPanel::HidePagingButtons() {
    for (CQvScrollButton* b : {m_paging2001, m_paging2002})
        if (b && b->GetSafeHwnd()) b->ShowWindow(SW_HIDE);
}

void CButtonGridPanel::PlacePagingSquares(CPoint up, CPoint down, int side) {
    for (auto [id, at] : {std::pair{kPagingUpId, up}, std::pair{kPagingDownId, down}}) {
        CQvScrollButton* b = GetPagingButton(id);
        if (!b || !b->GetSafeHwnd()) continue;
        b->MoveWindow(at.x, at.y, side, side, false);
        // Rendered after the move and before the show, so that the button appears at its new size
        // with a new image.
        b->CreateImage();
        b->ShowWindow(SW_SHOW);
    }
}

void CButtonGridPanel::DestroyPagingButtons() {
    // Walks the addresses of the members so that each can be reset to null, which lets
    // ShowPagingButtonsWith create the button again.
    for (CQvScrollButton** b : {&m_paging2001, &m_paging2002}) {
        if (!*b) continue;
        if ((*b)->GetSafeHwnd()) (*b)->DestroyWindow();
        delete *b;
        *b = nullptr;
    }
}

void CButtonGridPanel::OnDestroy() {
    CQvPanel::OnDestroy();
    DestroyPagingButtons();
}
