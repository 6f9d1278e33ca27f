// The job input buffer of a controller-drawn slot (kind 8, "InputBuffer Window"): the job line being
// entered, in a white rounded strip with a grey bevel at the bottom of the main pane, framed in blue
// while the operator works in it. Numeric and text entries of the job screens open over its caret field.
#pragma once
#include "VpxMain/pane/CMultiWnd.h"

class CJobInputBuff : public CMultiWnd {
public:
    CJobInputBuff(IPaneFrame* frame, CMultiWnd* parentPane);

    bool CreateWnd(CWnd* parentPane);
    // Lays the strip of `lines` job lines out at the bottom of `rect`: 1 moved or resized, 0 unchanged or
    // hidden (no lines), 0xFFFF when the back buffer cannot be made.
    int PlaceWindow(int lines, const CRect& rect, int cellWidth, int cellHeight);
    using CMultiWnd::PlaceWindow;
    void SetLineData(const PaneRegion& region);
    void DrawAllItem(CDC* dc, uint8_t kind, const PaneRegion* region, int mode, COLORREF title) override;
    void DrawCaret(CDC* dc, int which) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    CMultiWnd* GetParentPane() const { return m_parentPane; }

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT, CPoint) override {}

private:
    void DrawStripBevel(CDC* dc, int width, int height);

    CMultiWnd* m_parentPane;
};
