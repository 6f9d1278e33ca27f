/*
 * Decodes the fixed fields of an alarm request from raw bytes and splits its status texts into
 * lines. Numbers are little-endian and are put together byte by byte, so the buffer needs no
 * alignment.
 */
#include "VpxMain/messagearea/portable/AlarmFileRequest.h"

#include <algorithm>

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

std::string Text(const uint8_t* data, size_t size, size_t at, size_t field) {
    // This test also keeps size - at from wrapping below zero.
    if (at >= size) return {};
    size_t limit = std::min(field, size - at);
    const uint8_t* begin = data + at;
    const uint8_t* end = std::find(begin, begin + limit, uint8_t{0});
    return std::string(begin, end);
}

} // namespace

bool ReadAlarmFileRequest(const uint8_t* data, size_t size, AlarmFileRequest& out) {
    // The last fixed field ends at 0x118, so this one check covers all the direct reads below.
    if (!data || size < kAlarmRequestTextsAt) return false;
    out = AlarmFileRequest{};
    out.slot = data[0x008];
    out.path = Text(data, size, 0x00C, 256);
    out.shortForm = U16(data + 0x10C) == 1;
    out.number = U16(data + 0x10E);
    // The short form has a 16-bit value with the type at 0x112; the long form's 32-bit value
    // pushes the type to 0x114.
    out.value = out.shortForm ? U16(data + 0x110) : U32(data + 0x110);
    out.type = out.shortForm ? U16(data + 0x112) : U16(data + 0x114);
    out.textCount = std::min(U16(data + 0x116), kAlarmRequestMaxTexts);
    out.statusTexts = Text(data, size, kAlarmRequestTextsAt, kAlarmRequestTextBytes);
    return true;
}

// "A\r\n\nB" with count 3 gives "A", "B" and an empty text.
std::vector<std::u16string> SplitStatusTexts(const std::u16string& texts, size_t count) {
    std::vector<std::u16string> out;
    size_t i = 0;
    while (out.size() < count && i < texts.size()) {
        size_t end = texts.find_first_of(u"\r\n", i);
        if (end == std::u16string::npos) end = texts.size();
        if (end > i) out.push_back(texts.substr(i, end - i));
        i = end + 1;
    }
    out.resize(count);
    return out;
}
