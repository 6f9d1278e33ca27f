/*
 * Scans text by a position that the caller owns. SkipBlanksAndSign and ReadDigits move it on and
 * stop at the end or at the first character they cannot use, so the calls can follow one another.
 */
#include "ui/base/portable/TextScan.h"

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

std::u16string_view TrimBlanks(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SkipBlanksAndSign(std::u16string_view text, size_t& i) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    // Takes one sign only; a second one stays at i, where ReadDigits then finds no digits.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) return text[i++] == u'-';
    return false;
}

// The value is continued, not cleared, so callers start it at 0: "42" gives 42 from 0, but 142
// from 1.
size_t ReadDigits(std::u16string_view text, size_t& i, unsigned base, uint32_t& value) {
    size_t digits = 0;
    for (; i < text.size(); ++i, ++digits) {
        char16_t c = text[i];
        unsigned d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            break;
        value = value * base + d; // wraps like a 32-bit reading
    }
    return digits;
}
