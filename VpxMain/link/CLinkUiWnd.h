// A message-only window of the user-interface thread that belongs to the controller link. Link thread 1
// tells it that lamp changes wait in the link's own queue (CLampChanges), so that the lamp state and its
// blink timers are handled on the thread that owns the timers (Windows refuses timers of another thread's
// window); the blink timers are its own, identified by the lamp mask.
//
// Any program of the desktop can post to the window: its message carries nothing (the changes come from
// the link's queue), a tick of a timer it did not arm, or of a blink whose period has not passed since the
// lamp's last change (CBlinkTicks, by the clock), changes nothing, and WM_CLOSE does not end it (only the
// link's stop does), so that a stranger neither lights a lamp nor freezes them.
#pragma once
#include "VpxMain/link/portable/CBlinkTicks.h"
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

    // From any thread: lamp changes wait in the link's queue. False when the post was refused.
    bool PostLampWake() const;

    bool StartBlinkTimer(uint32_t mask, uint32_t periodMs);
    void KillBlinkTimer(uint32_t mask);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnBlinkTick(WPARAM timer);

    HWND m_hWnd = nullptr;
    CControllerLink* m_link = nullptr;
    // The blink timers running (user-interface thread).
    CBlinkTicks m_blinks;
};
