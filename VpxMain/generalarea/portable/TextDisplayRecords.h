// The controller's text-display commands (0xB1-0xB4) as they lie in a mailbox record, and the character
// grid they address. Every field is read within the record: a field past its end reads as 0, and a text
// stops at its zero byte, 256 bytes or the record's end.
#pragma once

#include <cstdint>

// A rectangle with the field layout of the system's RECT.
struct TextRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const TextRect&) const = default;
};

inline constexpr int32_t kTextScreenWidth = 640;
inline constexpr int32_t kTextScreenHeight = 480;
inline constexpr uint16_t kTextUpdateAtOnce = 1;
inline constexpr uint32_t kTextMaxBytes = 256;

struct TextLineCommand {
    uint16_t column = 0;
    uint16_t line = 0;
    uint16_t attribute = 0;
    uint16_t updateMode = 0;
    uint32_t colour = 0;
    uint16_t cells = 0;
    char text[kTextMaxBytes + 1] = {}; // zero-terminated
};

struct TextLinesClear {
    uint16_t first = 0;
    uint16_t count = 0;
    uint16_t updateMode = 0;
};

uint32_t ReadTextBackColour(const uint8_t* record);
// The update mode of a clear-all.
uint16_t ReadTextClearAllMode(const uint8_t* record);
TextLinesClear ReadTextLinesClear(const uint8_t* record);
TextLineCommand ReadTextLine(const uint8_t* record);

// Only the exact value 2 blinks; any other value reverses with bit 0.
inline bool IsBlinkAttribute(uint16_t attribute) { return attribute == 2; }
inline bool IsReverseAttribute(uint16_t attribute) { return attribute != 2 && (attribute & 1) != 0; }

// The cells of a text: `cells` character cells from (column, line).
TextRect TextCellBox(const TextLineCommand& text, int32_t cellWidth, int32_t pitch);
// The full-width band of `count` lines from `first`.
TextRect TextLinesBox(const TextLinesClear& clear, int32_t pitch);
