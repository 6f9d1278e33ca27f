// A hidden receiver of WM_LINK_COMMAND and WM_LINK_EVENT for the time the pendant runs without its
// layout window: it frees every mailbox slot and every event text, so that the link never fills the
// mailbox, and writes each message to the link's test log when one is asked for.
#pragma once
#include "classlib/AfxWin.h"

class CLinkStandInWnd {
public:
    CLinkStandInWnd() = default;
    CLinkStandInWnd(const CLinkStandInWnd&) = delete;
    CLinkStandInWnd& operator=(const CLinkStandInWnd&) = delete;
    ~CLinkStandInWnd() { Destroy(); }

    bool Create();
    void Destroy();
    HWND GetSafeHwnd() const { return m_hWnd; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
};
