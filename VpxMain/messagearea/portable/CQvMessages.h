// One message of the message area: its text as shown, the highlight bytes of the controller's text, and
// the values the layout window gives with it.
#pragma once
#include <cstdint>
#include <string>

struct CQvMessages {
    std::u16string text;
    uint8_t data[128] = {};
    int32_t iconId = 0;
    int32_t commandValue = 0;
    int32_t key = 0;
    int32_t active = 0;
    int32_t dataLength = 0;
};
