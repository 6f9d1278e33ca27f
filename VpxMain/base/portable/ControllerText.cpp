#include "VpxMain/base/portable/ControllerText.h"

#include <cstring>

const SpecialCharRow kSpecialChars[16] = {
    {0x07, 'a', 0x81, 0x9B}, // ○
    {0x07, 'b', 0x81, 0x9C}, // ●
    {0x07, 'c', 0x81, 0xA5}, // ▼
    {0x07, 'd', 0x81, 0xE2}, // ≫
    {0x07, 'e', 0x81, 0xA0}, // □
    {0x07, 'f', 0x81, 0xA1}, // ■
    {0x07, 'g', 0x81, 0x7C}, // －
    {0x07, 'h', 0x81, 0xA5}, // ▼ (as row c; back conversion gives c)
    {0x07, 'i', 0x81, 0x9A}, // ★
    {0x07, 'j', 0x81, 0x60}, // ～
    {0x07, 'k', 0x81, 0xA3}, // ▲
    {0x07, 'l', 0x81, 0x99}, // ☆
    {0x07, 'm', 0x83, 0xD3}, // φ
    {0x07, 'n', 0x81, 0xA8}, // →
    {0x07, 'o', 0x83, 0xCA}, // μ
    {0x07, 'p', 0x81, 0x8B}, // °
};

bool IsLeadByte(uint8_t byte, int32_t language) {
    if (language == 8 || language == 9 || language == 10) return byte >= 0x81 && byte <= 0xFE;
    if (language == 0 || language == 1)
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    return false;
}

long PrepareControllerText(char* text, size_t capacity, int32_t language, uint8_t* attributes) {
    size_t length = strnlen(text, capacity + 1);
    if (length > capacity) return -1;
    if (attributes) std::memset(attributes, 1, capacity);
    auto* bytes = reinterpret_cast<uint8_t*>(text);
    size_t i = 0;
    for (size_t ch = 0; ch < capacity && i < length; ++ch) {
        uint8_t b = bytes[i];
        bool twoBytes = false;
        if (IsLeadByte(b, language) && i + 1 < length) {
            twoBytes = true;
        } else if (b == 0x07 && i + 1 < length && bytes[i + 1] >= 'a' && bytes[i + 1] <= 'p') {
            const SpecialCharRow& row = kSpecialChars[bytes[i + 1] - 'a'];
            bytes[i] = row.lead;
            bytes[i + 1] = row.trail;
            twoBytes = true;
        } else if (b == 0x5C) {
            bytes[i] = 0x1F;
        }
        if (twoBytes) {
            if (attributes) attributes[ch] = 2;
            i += 2;
        } else {
            i += 1;
        }
    }
    return static_cast<long>(length);
}

size_t RestoreControllerText(const uint8_t* bytes, size_t length, size_t maxChars, int32_t language,
                             char* out) {
    size_t i = 0, o = 0;
    for (size_t ch = 0; ch < maxChars && i < length && bytes[i] != 0; ++ch) {
        uint8_t b = bytes[i];
        bool hasNext = i + 1 < length && bytes[i + 1] != 0;
        if (IsLeadByte(b, language) && hasNext) {
            out[o++] = static_cast<char>(b);
            out[o++] = static_cast<char>(bytes[i + 1]);
            i += 2;
            continue;
        }
        const SpecialCharRow* found = nullptr;
        if (hasNext)
            for (const SpecialCharRow& row : kSpecialChars)
                if (row.lead == b && row.trail == bytes[i + 1]) {
                    found = &row;
                    break;
                }
        if (found) {
            out[o++] = 0x07;
            out[o++] = static_cast<char>(found->letter);
            i += 2;
        } else {
            out[o++] = static_cast<char>(b == 0x1F ? 0x5C : b);
            i += 1;
        }
    }
    out[o] = 0;
    return o;
}
