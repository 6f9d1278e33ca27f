// A panel of windowless buttons: the same rows, paging buttons, displayed list and pages as the
// windowed button panel, but the panel draws its buttons into its memory DC and turns a mouse press into
// WM_PP_BUTTON_CLICK with the id of the button hit. Keys and clicks only post messages to the panel
// itself; the derived sub-menu decides what they mean.
#pragma once
#include "classlib/CPtrArray.h"
#include "ui/widgets/CQvPanel.h"
#include "ui/widgets/CQvScrollButton.h"
#include "ui/widgets/CVpxButton.h"

class CVpxButtonsPanel : public CQvPanel {
public:
    explicit CVpxButtonsPanel(const WidgetProfile& profile = kPendantWidgets);
    ~CVpxButtonsPanel() override;

    int GetButtonCount() const { return m_buttons.GetSize(); }
    int GetDisplayedCount() const { return m_displayed.GetSize(); }
    // Appends a button (owned by the panel from then on); returns its index.
    int AddButton(CVpxButton* button) { return m_buttons.Add(button); }
    CVpxButton* GetButton(int index) const;
    CVpxButton* GetDisplayed(int index) const;
    CQvScrollButton* GetPagingButton(int id) const;

    void SetButtonWidth(int w) { m_buttonWidth = w; }
    int GetButtonWidth() const { return m_buttonWidth; }
    void SetButtonHeight(int h) {
        m_buttonHeight = h;
        m_pagingWidth = h;
    }
    int GetButtonHeight() const { return m_buttonHeight; }
    void SetVerticalGap(int g) { m_verticalGap = g; }
    void SetHorizontalGap(int g) { m_horizontalGap = g; }
    void SetTopOffset(int t) { m_topOffset = t; }
    int ComputeRowsPerPage(int areaHeight);
    int GetRowsPerPage() const { return m_rowsPerPage; }
    void SetCurrentPage(int page) { m_currentPage = page; }
    int GetCurrentPage() const { return m_currentPage; }
    void SetPagingOn(int on) { m_pagingOn = on; }
    void SetOwnerData(void* data) { m_ownerData = data; }
    void* GetOwnerData() const { return m_ownerData; }
    // The shared strip of the buttons' three looks (not owned).
    void SetImageDC(CDC* dc) { m_imageDC = dc; }
    CDC* GetImageDC() const { return m_imageDC; }
    void SetFirstVisible(int index) { m_firstVisible = index; }
    int GetFirstVisible() const { return m_firstVisible; }

    void RebuildDisplayed();
    void ClearDisplayed();
    void DestroyAllButtons();
    void ShowPagingButtons(const CString& caption2002, const CString& caption2001, int show);
    void DrawPagingGroove(CDC* dc, int lower, int lit);

    // Looks, drawn into dc only when something changed.
    void ResetButton(CDC* dc, CVpxButton* button);
    void SelectButton(CDC* dc, CVpxButton* button);
    void PressButton(CDC* dc, CVpxButton* button, int pressed);
    CVpxButton* ResetIndex(CDC* dc, int index);
    CVpxButton* SelectIndex(CDC* dc, int index);
    CVpxButton* PressIndex(CDC* dc, int index, int pressed);

    COLORREF m_buttonTextColor = 0xFFFFFF;
    COLORREF m_buttonTextColor2 = 0;
    COLORREF m_buttonFaceColor = 0xB44632;
    COLORREF m_buttonFrameColor = 0xA0A0A0;
    int m_pagingIcon2001 = m_profile.pageUpIcon;
    int m_pagingIcon2002 = m_profile.pageDownIcon;
    int m_pagingDisabledIcon2001 = m_profile.pageUpDisabledIcon;
    int m_pagingDisabledIcon2002 = m_profile.pageDownDisabledIcon;
    int m_pagingIconLeft = 0;
    int m_pagingTextMargin = 0;

protected:
    void OnDestroy() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void DrawIfChanged(CDC* dc, CVpxButton* button, int selected, int pressed);

    CPtrArray m_buttons;
    CPtrArray m_displayed;
    CQvScrollButton* m_paging2001 = nullptr;
    CQvScrollButton* m_paging2002 = nullptr;
    int m_pagingWidth = 0;
    void* m_ownerData = nullptr;
    CDC* m_imageDC = nullptr;
    int m_firstVisible = 0;
    int m_buttonWidth = 0;
    int m_buttonHeight = 0;
    int m_verticalGap = 0;
    int m_horizontalGap = 0;
    int m_topOffset = 0;
    int m_rowsPerPage = 0;
    int m_currentPage = 0;
    int m_pagingOn = 0;
};
