// The main pane of a controller-drawn slot (kind 2, "Multi Window"): up to 60 ring lines under the
// title bar, the pane a finger scrolls, and the owner of the sub window.
#pragma once
#include "VpxMain/generalarea/CMultiWnd.h"

class CMultiMainWnd : public CMultiWnd {
public:
    explicit CMultiMainWnd(CMultiFrame* frame);

    bool CreateWnd(CWnd* parent, const wchar_t* name);
    // 1 changed, 0 unchanged, 0xFFFF when the back buffer cannot be made.
    int SetLayout(int titleHeight, int force);
    void UpdateLayout(int titleHeight);
    void DrawRegion(const PaneRegion& region);
    void DrawCaret(CDC* dc, int which) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void GetFrameValues(int32_t out[2]) const;

protected:
    void OnPaint() override;
    void OnLButtonDblClk(UINT, CPoint) override {}
};
