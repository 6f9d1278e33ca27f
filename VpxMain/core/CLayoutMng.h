// The layout window: the pendant screen below the switch strip. For now it is the bare child window
// "Programming Pendant" with the few operations the main dialog calls; the screen areas, the routing of
// controller commands and the panel messages come with the layout window itself.
#pragma once
#include "classlib/CWnd.h"

class CLayoutMng : public CWnd {
public:
    CLayoutMng();
    ~CLayoutMng() override;

    // The pop-up window of the general area's active slot; none while there is no general area.
    CWnd* GetActiveAreaPopup() const { return nullptr; }
    // The program is about to end: from now on controller commands and panel messages are ignored.
    void PrepareExit() { m_exitFlag = 1; }
    int IsExiting() const { return m_exitFlag; }
    // The controller's start-up parameter byte that tells how a program error is reported (0 until
    // the controller's start-up parameters arrive).
    uint8_t GetStartupParamByte() const { return m_startupParam; }

protected:
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    int m_exitFlag = 0;
    uint8_t m_startupParam = 0;
};
