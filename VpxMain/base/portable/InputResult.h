// The block an input dialog posts with WM_PP_INPUT_RESULT; the receiver only reads it and the sender
// keeps it.
#pragma once
#include <cstddef>
#include <cstdint>

struct InputResult {
    int32_t inputType;
    int32_t unused;
    wchar_t text[132];
    uint16_t value;
    uint16_t endCode; // 0 Enter or the first button, 1 Esc (cancelled), 2 and 3 other buttons
    uint8_t controllerText[132];
};
static_assert(sizeof(wchar_t) == 2, "the input result's text is UTF-16");
static_assert(offsetof(InputResult, text) == 8 && offsetof(InputResult, value) == 272 &&
              offsetof(InputResult, endCode) == 274 && offsetof(InputResult, controllerText) == 276);
static_assert(sizeof(InputResult) == 408);
