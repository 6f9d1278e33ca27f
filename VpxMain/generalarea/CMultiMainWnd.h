// The main pane of a controller-drawn slot (kind 2, "Multi Window"): up to 60 ring lines under the
// title bar, the pane a finger scrolls, and the owner of the sub window. In a slot that shows alarm
// detail (content kind 4) it holds the alarm-detail window over its lower part.
#pragma once
#include "VpxMain/pane/CMultiWnd.h"
#include "VpxMain/messagearea/CMultiFileWnd.h"

#include <memory>

class CMultiMainWnd : public CMultiWnd, public IMultiFileOwner {
public:
    explicit CMultiMainWnd(IPaneFrame* frame);

    bool CreateWnd(CWnd* parent, const wchar_t* name);
    // 1 changed, 0 unchanged, 0xFFFF when the back buffer cannot be made.
    int SetLayout(int titleHeight, int force);
    void UpdateLayout(int titleHeight);
    // The open list, value edit and caption box placed again after the pane moved or resized.
    void RelayoutOpenInputs();
    void DrawRegion(const PaneRegion& region);
    void DrawCaret(CDC* dc, int which) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void GetFrameValues(int32_t out[2]) const;

    // The alarm-detail window: made on the first request and kept; each request starts a load of its
    // help text. ShowAlarmDetail returns the load's start result (-1 for a record it cannot read).
    int ShowAlarmDetail(const uint8_t* record);
    void HideAlarmDetail();
    void SetAlarmDetailFont();
    bool IsAlarmDetailVisible() const;
    CMultiFileWnd* GetAlarmDetail() const { return m_alarmDetail.get(); }
    void GetFrameValues(int& cellWidth, int& lineHeight) override;
    void RaisePopup() override { CMultiWnd::RaisePopup(); }

protected:
    void OnPaint() override;
    void OnSetFocus(CWnd* old) override;
    void OnDestroy() override;
    void OnLButtonDblClk(UINT, CPoint) override {}

private:
    std::unique_ptr<CMultiFileWnd> m_alarmDetail;
};
