// What the interface panel asks of the window that owns it (the layout window): its window for the
// panel's notifications, its focus area and two services.
#pragma once
#include "classlib/AfxWin.h"

class IIfPanelHost {
public:
    virtual HWND GetHostWindow() = 0;
    // 3: the general area (where the panel is shown) has the focus.
    virtual int GetFocusArea() = 0;
    // Starts (non-zero) or stops the blinking of a launcher-menu button.
    virtual void SetLauncherButtonState(int button, int on) = 0;
    virtual void SetGeneralAreaActive(int value) = 0;

protected:
    ~IIfPanelHost() = default;
};
