// The button bar at the bottom of the general area: a 48-pixel panel that hosts the button dialog and
// paints the panel face in the active look while the general area holds the operator.
#pragma once
#include "VpxMain/pane/CMultiPanel.h"

#include <memory>

class CMultiBtn;
class CMultiMng;

class CMultiBtnFrame : public CMultiPanel {
public:
    CMultiBtnFrame();
    ~CMultiBtnFrame() override;

    bool CreateFrame(CMultiMng* manager);
    // Its rectangle becomes the bottom 48 pixels of the manager's area (width x height).
    void SetAreaRect(int width, int height);
    void ShowAndPlace();
    void SetActiveLook();
    void SetInactiveLook();
    bool IsActiveLook() const { return m_activeLook; }
    int FocusFirstButton();
    int SetButtonInfo(const uint8_t* record);
    void SetButtonMode(int mode);
    int HasButtonCode(uint16_t code) const;
    void RequestFontRebuild(int value);
    CMultiBtn* GetButtons() const { return m_dialog.get(); }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnDestroy() override;

private:
    std::unique_ptr<CMultiBtn> m_dialog;
    CRect m_rect;
    bool m_activeLook = false;
};
