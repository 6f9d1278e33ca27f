// The pop-up form of the windowless button panel, with a tab at its left or right that joins it to the
// item it opens from; its face is copied out of the layout window's shared frame image.
#pragma once
#include "classlib/CGdiObject.h"
#include "ui/widgets/CVpxButtonsPanel.h"

class CVpxBlowOffPanel : public CVpxButtonsPanel {
public:
    using CVpxButtonsPanel::CVpxButtonsPanel;

    // Sides of the tab.
    static constexpr int kTabLeft = 1;
    static constexpr int kTabRight = 2;

    void SetTabTop(int y) { m_tabTop = y; }
    void SetTabHeight(int h) { m_tabHeight = h; }
    void SetTabWidth(int w) { m_tabWidth = w; }
    int GetTabTop() const { return m_tabTop; }
    int GetTabHeight() const { return m_tabHeight; }
    int GetTabWidth() const { return m_tabWidth; }
    CRgn& GetRegion() { return m_region; }

    // The body as a box from the frame image (second: the lower image), then the tab of side 1 (left)
    // or 2 (right); other sides draw the body over the whole client area.
    void DrawFrame(CDC* dc, int side, int second);
    void DrawTabLeft(CDC* dc, int draw);
    void DrawTabRight(CDC* dc, int draw);

protected:
    CRgn m_region;
    int m_tabTop = 0;
    int m_tabHeight = 0;
    int m_tabWidth = 0;
};
