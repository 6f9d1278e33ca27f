// The mouse layer of the ladder control over its core: a click acts on the clicked cell by the edit mode, a
// press and drag beyond 25 pixels draws a connection line, and every move reports the cell under the pointer.
// The control's window handlers check the edit rights and forward the messages here (device points).
#pragma once

#include <cstdint>

#include "Rqd32/model/CLadderCore.h"

// Key state flag of a mouse message: Shift held.
inline constexpr uint32_t kMouseShift = 0x0004;

class CLadderInput : public virtual CLadderCore {
public:
    void OnLButtonDown(uint32_t flags, LadderPoint point);
    void OnMouseMove(uint32_t flags, LadderPoint point);
    void OnLButtonUp(uint32_t flags, LadderPoint point);
    void OnLButtonDblClk(uint32_t flags, LadderPoint point);
    // The right button never edits the grid.
    void OnRButtonDown(uint32_t, LadderPoint) {}
    void OnRButtonUp(uint32_t, LadderPoint) {}
    bool IsButtonDown() const { return m_buttonDown; }

private:
    LadderPoint ToLogical(LadderPoint device);
    int16_t Click(LadderPoint logical);

    bool m_buttonDown = false;
};
