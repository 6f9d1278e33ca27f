// The wait picture: shown while the controller asks the pendant to wait, with a three-frame animation
// (one frame every 500 ms). The layout window creates it modeless and destroys it.
#pragma once
#include "classlib/CDialog.h"

class CWaitDlg : public CDialog {
public:
    explicit CWaitDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // The frame count: -1 before the first tick and after the last frame, else the frame shown (0, 1).
    int GetFrame() const { return m_frame; }

    static constexpr UINT_PTR kAnimationTimer = 1;

protected:
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    // The wait ends only when the controller says so.
    void OnOK() override {}
    void OnCancel() override {}

private:
    int m_frame = -1;
};
