// A panel of pendant buttons in rows and columns with fixed sizes, gaps and margins. It keeps the list
// of its buttons (item order) and of those shown (display order), two paging buttons at its top right
// for lists longer than a page, and the looks of its buttons by display index on the current page. The
// derived menus decide when to lay out, page and notify.
#pragma once
#include "ui/widgets/CButtonGridPanel.h"
#include "ui/widgets/CQvButton.h"

class CQvButtonsPanel : public CButtonGridPanel {
public:
    explicit CQvButtonsPanel(const WidgetProfile& profile = kPendantWidgets);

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

    int CountUsedButtons() const;
    CQvButton* GetButton(int index) const;
    CQvButton* GetDisplayed(int index) const;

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
    void ApplyButtonColors(CQvButton* button);
    // Creates the missing paging buttons at the top right (show non-zero) or hides both (show 0).
    void ShowPagingButtons(const CString& caption2002, const CString& caption2001, int show);
    void InvalidatePagingButtons();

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
    int m_iconLeft = 0;
    int m_textMargin = 0;
    int m_imageWidth = 0;
    int m_imageHeight = 0;

protected:
    void Repaint(CQvButton* button);

    void* m_notifyTarget = nullptr;
    int m_columnOffset = 0;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    int m_focusedIndex = 0;
    int m_layoutPending = 0;
    int m_altCaption = 0;

    friend class CQvBlowOffButtonPanel;
};
