/*
 * Cuts the values of the switches out of the command line and turns them into numbers, with /L
 * deciding whether anything is read at all.
 */
#include "KelvadraCE/portable/CommandLineReader.h"

#include "shared/LadderEditorProtocol.h"

namespace KelvadraCommandLine {

namespace {

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// The value of a switch: the text behind its two characters up to the next blank; nothing when absent.
std::optional<std::u16string_view> SwitchValue(std::u16string_view line, std::u16string_view name) {
    const std::size_t at = line.find(name);
    if (at == std::u16string_view::npos) return std::nullopt;
    std::u16string_view value = line.substr(at + name.size());
    // Without a blank, find gives npos and substr keeps the whole rest.
    return value.substr(0, value.find(u' '));
}

} // namespace

int64_t ReadNumber(std::u16string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    uint32_t value = 0; // wraps like a 32-bit register instead of overflowing
    char16_t last = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        last = text[i];
        value = value * 10u + static_cast<uint32_t>(text[i++] - u'0');
    }
    // For 0x1F the loop stops at x with last being 0, and the value starts afresh: 1 * 16 + 15 =
    // 31. Since only the last digit counts, 10x1F gives 31 too.
    if (last == u'0' && i < text.size() && (text[i] == u'x' || text[i] == u'X')) {
        value = 0;
        for (++i; i < text.size() && HexDigit(text[i]) >= 0; ++i)
            value = value * 16u + static_cast<uint32_t>(HexDigit(text[i]));
    }
    // Read as signed, so 4294967295 becomes -1. The 64-bit result leaves room to negate
    // -2147483648.
    const int64_t magnitude = static_cast<int32_t>(value);
    return negative ? -magnitude : magnitude;
}

Values Read(std::u16string_view line) {
    Values v;
    const auto language = SwitchValue(line, u"/L");
    if (!language) return v;
    v.language = static_cast<int32_t>(ReadNumber(*language));
    // The cast restores the 32 bits of a handle that was written as a negative number.
    if (const auto host = SwitchValue(line, u"/H")) v.hostWindow = static_cast<uint32_t>(ReadNumber(*host));
    v.mapName = kLadderMapName;
    v.mapSize = static_cast<uint32_t>(ladder_image::kImageBytes);
    // Only the low 16 bits count: 65535 becomes -1.
    if (const auto level = SwitchValue(line, u"/S"))
        v.level = static_cast<int16_t>(static_cast<uint16_t>(ReadNumber(*level) & 0xFFFF));
    v.layout = 1;
    if (const auto layout = SwitchValue(line, u"/P"); layout && ReadNumber(*layout) == 2) v.layout = 2;
    return v;
}

} // namespace KelvadraCommandLine
