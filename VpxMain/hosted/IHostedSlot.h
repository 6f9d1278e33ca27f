// The slot a hosting window sits in, as the hosting window sees it: the slot as every pane sees it, and
// where the hosted program's window goes and what the layout window hears of its text input. The general
// area's slot frame implements it.
#pragma once
#include "VpxMain/pane/IPaneFrame.h"
#include "classlib/CWnd.h"

class IHostedSlot : public IPaneFrame {
public:
    // The window the hosting window is made a child of (the general-area manager's).
    virtual CWnd* GetHostParent() const = 0;
    // The rectangle a hosted program lays its own screen out in.
    virtual CRect GetHostedAreaRect() const = 0;
    // Tells the layout window that a text input for the slot opened (1) or closed (0).
    virtual void SendInputActive(int flag) = 0;
};
