// What the panel of windowed buttons (CQvButtonsPanel) and the panel of windowless ones
// (CVpxButtonsPanel) share: the list of buttons and the displayed list, the grid's geometry and page,
// the buttons' colours and the two paging buttons at the top right with the groove between them.
#pragma once
#include "classlib/CPtrArray.h"
#include "ui/widgets/CQvPanel.h"
#include "ui/widgets/CQvScrollButton.h"

class CButtonGridPanel : public CQvPanel {
public:
    explicit CButtonGridPanel(const WidgetProfile& profile) : CQvPanel(profile) {}
    ~CButtonGridPanel() override;

    int GetButtonCount() const { return m_buttons.GetSize(); }
    int GetDisplayedCount() const { return m_displayed.GetSize(); }
    CQvScrollButton* GetPagingButton(int id) const;

    void SetButtonHeight(int h) {
        m_buttonHeight = h;
        m_pagingWidth = h;
    }
    int GetButtonHeight() const { return m_buttonHeight; }
    void SetButtonWidth(int w) { m_buttonWidth = w; }
    int GetButtonWidth() const { return m_buttonWidth; }
    void SetHorizontalGap(int g) { m_horizontalGap = g; }
    int GetHorizontalGap() const { return m_horizontalGap; }
    void SetVerticalGap(int g) { m_verticalGap = g; }
    int GetVerticalGap() const { return m_verticalGap; }
    void SetTopOffset(int t) { m_topOffset = t; }
    int GetTopOffset() const { return m_topOffset; }
    // Rows that fit in an area height; 1 when any, else 0 (rows per page 0).
    int ComputeRowsPerPage(int areaHeight);
    int GetRowsPerPage() const { return m_rowsPerPage; }
    void SetCurrentPage(int page) { m_currentPage = page; }
    int GetCurrentPage() const { return m_currentPage; }
    void SetPagingOn(int on) { m_pagingOn = on; }
    int IsPagingOn() const { return m_pagingOn; }

    // The groove between the paging buttons; lower and lit move it into the lower of two stacked images.
    void DrawPagingGroove(CDC* dc, int lower, int lit);
    void HidePagingButtons();
    // Destroys both paging buttons; a later paging layout makes them anew.
    void DestroyPagingButtons();
    // Moves the paging buttons that have windows to squares of side at up and down, renders and shows
    // them.
    void PlacePagingSquares(CPoint up, CPoint down, int side);

    // Set directly by the facades' property setters.
    COLORREF m_buttonTextColor = 0xFFFFFF;
    COLORREF m_buttonTextColor2 = 0;
    COLORREF m_buttonFaceColor = 0xB44632;
    COLORREF m_buttonFrameColor = 0xA0A0A0;
    int m_pagingIcon2001 = 0;
    int m_pagingIcon2002 = 0;
    int m_pagingDisabledIcon2001 = 0;
    int m_pagingDisabledIcon2002 = 0;
    // The derived panel's first shown display index; reset by ShowPagingButtons.
    int m_firstVisible = 0;

protected:
    void OnDestroy() override;
    // Creates the missing paging buttons at the top right, their icon and caption placed by iconLeft and
    // textMargin (show non-zero), or hides both (show 0).
    void ShowPagingButtonsWith(const CString& caption2002, const CString& caption2001, int show, int iconLeft,
                               int textMargin);
    void* ButtonAt(int index) const {
        return index >= 0 && index < m_buttons.GetSize() ? m_buttons[index] : nullptr;
    }
    void* DisplayedAt(int index) const {
        return index >= 0 && index < m_displayed.GetSize() ? m_displayed[index] : nullptr;
    }

    CPtrArray m_buttons;
    CPtrArray m_displayed;
    CQvScrollButton* m_paging2001 = nullptr;
    CQvScrollButton* m_paging2002 = nullptr;
    int m_pagingWidth = 0;
    int m_buttonWidth = 0;
    int m_buttonHeight = 0;
    int m_verticalGap = 0;
    int m_horizontalGap = 0;
    int m_topOffset = 0;
    int m_rowsPerPage = 0;
    int m_currentPage = 0;
    int m_pagingOn = 0;
};
