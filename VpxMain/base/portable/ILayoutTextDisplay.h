// The controller's character text screen as the layout window drives it: commands 0xB0-0xB5 and 0xBF
// with their mailbox record. Deleting the object ends the screen.
#pragma once
#include <cstdint>

class ILayoutTextDisplay {
public:
    virtual ~ILayoutTextDisplay() = default;
    virtual void OnTextCommand(uint16_t code, const uint8_t* record) = 0;
};
