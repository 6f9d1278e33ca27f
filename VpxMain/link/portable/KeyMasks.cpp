#include "VpxMain/link/portable/KeyMasks.h"

#include <cstring>
#include <initializer_list>

namespace {
using Pattern = uint8_t[8];
// Every pendant key except the arrows, Tab, Esc, the digits, the period, the minus, Enter, Space,
// 0x9C and 0x9D.
constexpr Pattern kBase = {0x70, 0xF4, 0xFF, 0xFF, 0xE3, 0xF1, 0x78, 0x04};
constexpr Pattern kNumeric = {0x00, 0x00, 0x00, 0x00, 0x1C, 0x0E, 0x87, 0x03};
constexpr Pattern kKey9A = {0x40, 0, 0, 0, 0, 0, 0, 0};
constexpr Pattern kArrows = {0x0F, 0, 0, 0, 0, 0, 0, 0};
constexpr Pattern kEnter = {0, 0, 0, 0, 0, 0, 0, 0x08};
constexpr Pattern kEscape = {0, 0x08, 0, 0, 0, 0, 0, 0};
constexpr Pattern kSpace = {0, 0, 0, 0, 0, 0, 0, 0x10};
constexpr Pattern kHosted = {0x10, 0, 0, 0, 0, 0, 0x20, 0};
constexpr Pattern kReducedA = {0x20, 0xF0, 0xFF, 0xFF, 0xC3, 0xC0, 0x00, 0x00};
constexpr Pattern kReducedB = {0x20, 0xF0, 0xFF, 0xFF, 0x43, 0x80, 0x00, 0x00};

void Or(uint8_t* mask, const Pattern& p) {
    for (int i = 0; i < 8; ++i) mask[i] = static_cast<uint8_t>(mask[i] | p[i]);
}
void Clear(uint8_t* mask, const Pattern& p) {
    for (int i = 0; i < 8; ++i) mask[i] = static_cast<uint8_t>(mask[i] & ~p[i]);
}
} // namespace

void BuildKeyMaskTable(uint8_t masks[kKeyMaskCount][8]) {
    std::memset(masks, 0, kKeyMaskCount * 8);
    Or(masks[0], kBase);
    Or(masks[0], kNumeric);
    Clear(masks[0], kKey9A);
    Or(masks[1], kBase);
    Or(masks[1], kNumeric);
    Or(masks[2], kBase);
    for (const Pattern* p : {&kBase, &kNumeric, &kArrows, &kEnter, &kEscape, &kSpace}) Or(masks[3], *p);
    Or(masks[4], kBase);
    Clear(masks[4], kHosted);
    Or(masks[5], kReducedA);
    Or(masks[6], kReducedB);
    Or(masks[7], kEscape);
}
