// A panel of pendant buttons in rows and columns with fixed sizes, gaps and margins. It keeps the list
// of its buttons (item order) and of those shown (display order), two paging buttons at its top right
// for lists longer than a page, and the looks of its buttons by display index on the current page. The
// derived menus decide when to lay out, page and notify.
#pragma once
#include "classlib/CPtrArray.h"
#include "ui/widgets/CQvButton.h"
#include "ui/widgets/CQvPanel.h"
#include "ui/widgets/CQvScrollButton.h"
#include "ui/widgets/WidgetResources.h"
#include "ui/widgets/portable/WidgetProfile.h"

class CQvButtonsPanel : public CQvPanel {
public:
    explicit CQvButtonsPanel(const WidgetProfile& profile = kPendantWidgets);
    ~CQvButtonsPanel() override;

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
    void SetIconWidth(int w) { m_iconWidth = w; }
    int GetIconWidth() const { return m_iconWidth; }
    void SetIconHeight(int h) { m_iconHeight = h; }
    int GetIconHeight() const { return m_iconHeight; }
    void SetColumnOffset(int x) { m_columnOffset = x; }
    int GetColumnOffset() const { return m_columnOffset; }
    void SetAltCaption(int selector) { m_altCaption = selector; }
    int GetAltCaption() const { return m_altCaption; }
    void SetNotifyTarget(void* target) { m_notifyTarget = target; }
    void* GetNotifyTarget() const { return m_notifyTarget; }
    void MarkLayoutPending() { m_layoutPending = 1; }

    int GetButtonCount() const { return m_buttons.GetSize(); }
    int GetDisplayedCount() const { return m_displayed.GetSize(); }
    int CountUsedButtons() const;
    CQvButton* GetButton(int index) const;
    CQvButton* GetDisplayed(int index) const;
    CQvScrollButton* GetPagingButton(int id) const;

    // Creates the button's window (when it has none) with this panel as parent and the control id, and
    // resets its looks. 0 for a null button or a failed creation.
    int AddButtonWindow(CQvButton* button, int controlId);
    // Creates the window of buttons[index] at its stored position and size.
    int CreateButtonWindow(int index, int controlId);
    // Finds the button of a window; its index becomes the focused index.
    int FindButtonByWindow(HWND window);
    int GetFocusedIndex() const { return m_focusedIndex; }
    // The used buttons become the displayed list (reset, enabled, shown); the others are hidden.
    void RebuildDisplayed();
    void ClearDisplayed();
    void DestroyAllButtons();
    void PlaceButton(CQvButton* button, int column, int row);
    // Rows that fit in an area height; 1 when any, else 0 (rows per page 0).
    int ComputeRowsPerPage(int areaHeight);
    int GetRowsPerPage() const { return m_rowsPerPage; }
    void SetCurrentPage(int page) { m_currentPage = page; }
    int GetCurrentPage() const { return m_currentPage; }
    void SetPagingOn(int on) { m_pagingOn = on; }
    int IsPagingOn() const { return m_pagingOn; }
    void ApplyButtonColors(CQvButton* button);
    // Creates the missing paging buttons at the top right (show non-zero) or hides both (show 0).
    void ShowPagingButtons(const CString& caption2002, const CString& caption2001, int show);
    // The groove between the paging buttons; lower and lit move it into the lower of two stacked images.
    void DrawPagingGroove(CDC* dc, int lower, int lit);
    void InvalidatePagingButtons();
    void HidePagingButtons();

    // Looks; a repaint only when the button has a window and something changed.
    void ResetButton(CQvButton* button);
    int SelectButton(CQvButton* button, int pressed);
    void SetFocusButton(CQvButton* button, int focus);
    CQvButton* ResetIndex(int index);
    CQvButton* SelectIndex(int index, int pressed);
    CQvButton* SetFocusIndex(int index, int focus);

    // Page queries over the displayed list.
    int GetSelectedOnPage();
    int GetPressedOnPage();
    void ReleasePressedOnPage();
    CQvButton* FindDisplayedByItemId(int itemId);
    // Sets the active flag and repaints when it changes.
    void Activate(int active);

    // The caller's three-look strip of the panel's image size, rendered from a button's colours.
    int CreateButtonImages(CQvButton* button, CDC& memDC, CBitmap& bitmap, CBitmap& previous);
    void PaintButtonImages(CQvButton* button, CDC* dc);

    // Set directly by the facades' property setters.
    int m_leftMargin = 0;
    int m_topMargin = 0;
    COLORREF m_buttonTextColor = 0xFFFFFF;
    COLORREF m_buttonTextColor2 = 0;
    COLORREF m_buttonFaceColor = 0xB44632;
    COLORREF m_buttonFrameColor = 0xA0A0A0;
    // The pendant's menus choose their paging pictures; the editor's panels start with the profile's.
    int m_pagingIcon2001 = m_profile.panelPagingIcons ? m_profile.pageUpIcon : 0;
    int m_pagingIcon2002 = m_profile.panelPagingIcons ? m_profile.pageDownIcon : 0;
    int m_pagingDisabledIcon2001 = m_profile.panelPagingIcons ? m_profile.pageUpDisabledIcon : 0;
    int m_pagingDisabledIcon2002 = m_profile.panelPagingIcons ? m_profile.pageDownDisabledIcon : 0;
    int m_iconLeft = 0;
    int m_textMargin = 0;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    // The derived panel's first shown display index; reset by ShowPagingButtons.
    int m_firstVisible = 0;

protected:
    void OnDestroy() override;
    void Repaint(CQvButton* button);
    CQvScrollButton* MakePagingButton(int id, const CString& caption, int icon, int disabledIcon, int x,
                                      int y);

    CPtrArray m_buttons;
    CPtrArray m_displayed;
    CQvScrollButton* m_paging2001 = nullptr;
    CQvScrollButton* m_paging2002 = nullptr;
    int m_pagingWidth = 0;
    void* m_notifyTarget = nullptr;
    int m_buttonWidth = 0;
    int m_buttonHeight = 0;
    int m_verticalGap = 0;
    int m_horizontalGap = 0;
    int m_columnOffset = 0;
    int m_topOffset = 0;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    int m_focusedIndex = 0;
    int m_rowsPerPage = 0;
    int m_currentPage = 0;
    int m_pagingOn = 0;
    int m_layoutPending = 0;
    int m_altCaption = 0;

    friend class CQvBlowOffButtonPanel;
};
