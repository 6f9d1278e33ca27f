// The slot a hosting window sits in, as the hosting window sees it: where its window goes, what it tells
// the slot and the layout window, and where it posts its notices. The general area's slot frame
// implements it.
#pragma once
#include "classlib/CRect.h"
#include "classlib/CWnd.h"

#include <cstdint>
#include <string>

class IHostedSlot {
public:
    virtual ~IHostedSlot() = default;
    // The window the hosting window is made a child of (the general-area manager's).
    virtual CWnd* GetHostParent() const = 0;
    // The slot's index in the general area, as the controller's program-state requests name it.
    virtual uint8_t GetSlotIndex() const = 0;
    // Where the slot's content goes, in the host parent's client coordinates.
    virtual const CRect& GetContentRect() const = 0;
    // The rectangle a hosted program lays its own screen out in.
    virtual CRect GetHostedAreaRect() const = 0;
    // 1 when the slot is the general area's active one.
    virtual int IsActiveFrame() const = 0;
    // The face name of the general area's fonts.
    virtual std::wstring GetFaceName() const = 0;
    // The layout window that takes the key-mode and input-block messages; null when there is none.
    virtual HWND GetLayoutWnd() const = 0;
    // Tells the layout window that a text input for the slot opened (1) or closed (0).
    virtual void SendInputActive(int flag) = 0;
    // Hands the key mode to the layout window (-1: back to the slot's own).
    virtual void SendKeyMode(int mode) = 0;
    // Sets one of the slot's mode bytes.
    virtual void SetMode(uint8_t mode, uint8_t value) = 0;
    // The slot's own window, which takes the hosting window's posted notices; null while it has none.
    virtual HWND GetSlotWnd() const = 0;
};
