// The facade over the program-wide gesture record of a finger on a controller-drawn window: constructed
// as a local object wherever needed, it owns nothing. It measures the gesture's window in its font and
// sends the touched cell or the scroll to the controller.
#pragma once
#include "VpxMain/pane/portable/TouchGesture.h"

#include <windows.h>

#include <algorithm>

class CMultiWnd;

class CMultiTouchMng {
public:
    void ResetCurrent() { ResetTouchGesture(CurrentTouchGesture()); }
    void ResetAll() { ResetTouchGesture(CurrentTouchGesture()); }
    TouchGesture& GetCurrent() { return CurrentTouchGesture(); }
    int SetCurrent(const TouchGesture& record) {
        CurrentTouchGesture() = record;
        return 0;
    }
    int OnMove(uint8_t slot, POINT at) { return OnTouchMove(CurrentTouchGesture(), slot, at.x, at.y); }
    int DetectDirection(int x, int y, int32_t& out) {
        return DetectTouchDirection(CurrentTouchGesture(), x, y, out);
    }
    int UpdatePoint(uint8_t slot, POINT at) {
        return UpdateTouchPoint(CurrentTouchGesture(), slot, at.x, at.y);
    }
    TouchDelta ScrollDelta(uint8_t /*slot*/, POINT at) {
        return TouchScrollDelta(CurrentTouchGesture(), at.x, at.y);
    }

    // REQ_TOUCH_CELL for the cell under a screen point: 0, or -1 without a gesture, window or font.
    int SendTouchCell(POINT screen);
    // REQ_TOUCH_SCROLL for a release at a screen point: 0 when a scroll was sent, else -1.
    int SendTouchScroll(int x, int y);

    // Fills the current record for a touch-down (cell flag 1 for a double click) on a window at a screen
    // point; a window whose font measures no cell starts no gesture.
    void FillGesture(CMultiWnd& window, int x, int y, uint8_t kind, uint8_t cellFlag);

    // The cell grid of the gesture's window and font.
    static TouchGrid MeasureGrid(HWND window, HFONT font, int bold);
};
