// The slot a pane sits in, as the pane sees it: the slot's window and geometry, its fonts, its mode
// bytes, the general area's focus and Tab state, the slot's drawing buffers per window kind, and the
// finger's scroll state. The general area's slot frame implements it.
#pragma once
#include "VpxMain/pane/portable/PaneDrawRules.h"
#include "classlib/CDC.h"
#include "classlib/CGdiObject.h"
#include "classlib/CRect.h"

#include <cstdint>
#include <string>

class IPaneFrame {
public:
    // The operation-mode bytes are the controller's own types (1 the main pane, 2 the job input buffer,
    // 6, 9 the sub window) and two of the slot's own:
    static constexpr uint8_t kModeNone = 255;  // no operation: the pane takes the focus plainly
    static constexpr uint8_t kModeInput = 254; // an input of the slot holds the operator

    virtual ~IPaneFrame() = default;

    // The slot's own window: the panes' notices and input results are posted to it; null while it has none.
    virtual HWND GetSlotWnd() const = 0;
    // The slot's index in the general area, as the controller's records name it.
    virtual uint8_t GetSlotIndex() const = 0;
    // Where the slot's content goes, in the general-area manager's client coordinates.
    virtual const CRect& GetContentRect() const = 0;
    // 1 when the slot is the general area's active one.
    virtual int IsActiveFrame() const = 0;
    // The layout window that takes the key-mode and input-block messages; null when there is none.
    virtual HWND GetLayoutWnd() const = 0;

    // Fonts: the general area's face name, the slot's size code and bold flag, and its measured cell
    // width and line pitch (out[0], out[1]).
    virtual std::wstring GetFaceName() const = 0;
    virtual int GetFontSize() const = 0;
    virtual int GetBold() const = 0;
    virtual void GetFrameValues(int32_t out[2]) const = 0;

    // Modes.
    virtual void SetMode(uint8_t mode, uint8_t value) = 0;
    virtual void SetModeByte(uint8_t mode) = 0;
    virtual void SetOperationModeByte(uint8_t mode) = 0;
    virtual uint8_t GetOperationMode() const = 0;
    virtual uint8_t GetRequestedMode() const = 0;
    virtual uint8_t GetModeValue() const = 0;
    // A touch picked a part of the slot: its mode, and the focus moves to the general area.
    virtual void SelectPart(uint8_t mode, uint8_t value) = 0;
    // The mode the last touch-down on a plane handed over (1 title or main pane, 9 sub window, 2 job input
    // buffer), and its record.
    virtual int GetKeyFlags(uint8_t plane) const = 0;
    virtual void RecordKeyFlags(uint8_t plane, int flags) = 0;
    // The controller's key mask index for the slot's window.
    virtual int32_t GetKeyMaskIndex() const = 0;
    // Non-zero (-1) while an input or keypad of the slot's title or main pane is open.
    virtual int IsInputOpen() const = 0;

    // The layout window and the general area.
    // Hands the key mode to the layout window (-1: back to the slot's own).
    virtual void SendKeyMode(int mode) = 0;
    // Tells the layout window that the numeric keypad opened (1) or closed (0).
    virtual void SendKeypadShown(int shown) = 0;
    // The general area takes the focus again (flag as the manager's).
    virtual void RefocusArea(int flag) = 0;
    // 1 while the general area waits to take the focus.
    virtual int IsFocusPending() const = 0;
    // Whether Tab is held in the general area.
    virtual void SetTabFlag(int flag) = 0;
    virtual int GetTabFlag() const = 0;
    // Whether the operator holds a key of the PC keyboard that the link reports as a pendant key.
    virtual bool ArePcKeysHeld() const = 0;
    // 1 while a lamp of the pendant is lit (or blinking), as the controller last reported it.
    virtual int IsLampOn(int number) const = 0;

    // The slot's drawing buffers, one per window kind: the picture a kind is drawn into before it is
    // copied to its pane, where the kind sits and where its picture starts.
    virtual CDC* GetKindBufferDC(uint8_t kind) const = 0;
    virtual CDC* PrepareKindBuffer(uint8_t kind, CFont* font, int bold) = 0;
    virtual void SetKindRect(uint8_t kind, const CRect& rect) = 0;
    virtual CRect GetKindRect(uint8_t kind) const = 0;
    virtual void SetKindOrigin(uint8_t kind, int x, int y) = 0;
    virtual CPoint GetKindOrigin(uint8_t kind) const = 0;
    // Places the pane of a kind (title, main pane, or a shown sub window or job input buffer).
    virtual void PlaceKind(uint8_t kind, int x, int y, int store) = 0;
    // The main pane to the top (1) or the bottom (0) of the slot's windows.
    virtual void RaiseMainPane(int top) = 0;

    // The finger: the slot's touch mode and its scroll state.
    virtual uint8_t GetTouchMode() const = 0;
    virtual void SetTouchMode(uint8_t mode) = 0;
    virtual PaneScrollBits& ScrollBits() = 0;
    virtual void AddScrollHeld(uint8_t kind) = 0;
    virtual void RemoveScrollChanged(uint8_t kind) = 0;
    virtual void AddNewData(uint8_t kind) = 0;
    virtual void PrepareScroll() = 0;
    virtual void SetScrollOffset(int dx, int dy) = 0;
};
