// A message-only window of the user-interface thread that belongs to the controller link. Link thread 1
// posts lamp changes to it, so that the lamp state and its blink timers are handled on the thread that
// owns the timers (Windows refuses timers of another thread's window); the blink timers are its own,
// identified by the lamp mask.
#pragma once
#include "classlib/AfxWin.h"

#include <cstdint>

class CControllerLink;

class CLinkUiWnd {
public:
    CLinkUiWnd() = default;
    CLinkUiWnd(const CLinkUiWnd&) = delete;
    CLinkUiWnd& operator=(const CLinkUiWnd&) = delete;
    ~CLinkUiWnd() { Destroy(); }

    // On the user-interface thread; the lamp changes and ticks go to the given link.
    bool Create(CControllerLink* link);
    void Destroy();
    HWND GetSafeHwnd() const { return m_hWnd; }

    // From any thread: a lamp input of this mask changed to state (0 off, 1 on, 2 blink).
    bool PostLampChange(uint32_t mask, int state) const;

    bool StartBlinkTimer(uint32_t mask, uint32_t periodMs);
    void KillBlinkTimer(uint32_t mask);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
};
