// The pop-up form of the button panel, used for sub-menus: it places its buttons with the panel's icon
// and colour settings and composes its face (a body with a tab that joins the item it drops from) out
// of the layout window's pre-rendered frame image.
#pragma once
#include "classlib/CGdiObject.h"
#include "ui/widgets/CQvButtonsPanel.h"

class CQvBlowOffButtonPanel : public CQvButtonsPanel {
public:
    using CQvButtonsPanel::CQvButtonsPanel;

    // Position and size, icon settings and the four button colours from the panel.
    void PlaceButton(CQvButton* button, int column, int row);

    void SetTabTop(int y) { m_tabTop = y; }
    int GetTabTop() const { return m_tabTop; }
    void SetTabValue(int v) { m_tabValue = v; }
    int GetTabValue() const { return m_tabValue; }
    void SetTabHeight(int h) { m_tabHeight = h; }
    int GetTabHeight() const { return m_tabHeight; }
    void SetTabWidth(int w) { m_tabWidth = w; }
    int GetTabWidth() const { return m_tabWidth; }
    void MarkComposePending() { m_composePending = 1; }
    int IsComposePending() const { return m_composePending; }
    void SetSubMenuValue(int v) { m_subMenuValue = v; }
    int GetSubMenuValue() const { return m_subMenuValue; }
    CRgn& GetRegion() { return m_region; }

    // Composes the face into the memory DC from the lower image of the frame source (two stacked images
    // of imageWidth x imageHeight), once per change: only while compose pending is set.
    void ComposePopup(CDC* source, int imageWidth, int imageHeight);

protected:
    CRgn m_region;
    int m_tabTop = 0;
    int m_tabValue = 0;
    int m_tabHeight = 0;
    int m_tabWidth = 0;
    int m_composePending = 0;
    int m_subMenuValue = 0;
};
