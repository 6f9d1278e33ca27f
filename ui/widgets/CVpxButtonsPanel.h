// A panel of windowless buttons: the same rows, paging buttons, displayed list and pages as the
// windowed button panel, but the panel draws its buttons into its memory DC and turns a mouse press into
// WM_PP_BUTTON_CLICK with the id of the button hit. Keys and clicks only post messages to the panel
// itself; the derived sub-menu decides what they mean.
#pragma once
#include "ui/widgets/CButtonGridPanel.h"
#include "ui/widgets/CVpxButton.h"

class CVpxButtonsPanel : public CButtonGridPanel {
public:
    explicit CVpxButtonsPanel(const WidgetProfile& profile = kPendantWidgets);
    ~CVpxButtonsPanel() override;

    // Appends a button (owned by the panel from then on); returns its index.
    int AddButton(CVpxButton* button) { return m_buttons.Add(button); }
    CVpxButton* GetButton(int index) const;
    CVpxButton* GetDisplayed(int index) const;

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

    // Looks, drawn into dc only when something changed.
    void ResetButton(CDC* dc, CVpxButton* button);
    void SelectButton(CDC* dc, CVpxButton* button);
    void PressButton(CDC* dc, CVpxButton* button, int pressed);
    CVpxButton* ResetIndex(CDC* dc, int index);
    CVpxButton* SelectIndex(CDC* dc, int index);
    CVpxButton* PressIndex(CDC* dc, int index, int pressed);

    int m_pagingIconLeft = 0;
    int m_pagingTextMargin = 0;

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void DrawIfChanged(CDC* dc, CVpxButton* button, int selected, int pressed);

    void* m_ownerData = nullptr;
    CDC* m_imageDC = nullptr;
};
