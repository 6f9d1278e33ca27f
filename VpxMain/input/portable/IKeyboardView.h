// What the keyboard's engine asks of its window: drawing keys from the page picture, the key cursor, the
// mouse capture and the keys it synthesises.
#pragma once
#include "VpxMain/input/portable/KeyboardPages.h"

class IKeyboardView {
public:
    virtual ~IKeyboardView() = default;
    // The whole page, then the key cursor.
    virtual void DrawKeyboard() = 0;
    virtual void DrawKey(const KeyRect& rect, bool inverted) = 0;
    virtual void DrawCursor(const KeyRect& rect) = 0;
    virtual void SetCapture(bool on) = 0;
    // A press and release of a virtual key (Caps Lock, Space).
    virtual void TapKey(uint16_t virtualKey) = 0;
};
