// The sub window of a controller-drawn slot (kind 4): a few lines at the bottom of the main pane, inside
// an etched double edge, with a selection border while the operator works in it.
#pragma once
#include "VpxMain/pane/CMultiWnd.h"

class CMultiSubWnd : public CMultiWnd {
public:
    explicit CMultiSubWnd(IPaneFrame* frame);

    bool CreateWnd(CWnd* mainPane);
    // 1 changed, 0 unchanged or hidden, 0xFFFF when the back buffer cannot be made.
    int SetLayout(uint8_t lines, const CRect& rect, int pitch);
    void DrawRegion(const PaneRegion& region);
    void DrawAllItem(CDC* dc, uint8_t kind, const PaneRegion* region, int mode, COLORREF title) override;
    void DrawCaret(CDC* dc, int which) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT, CPoint) override {}
};
