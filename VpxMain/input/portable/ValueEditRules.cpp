/*
 * Decides what a value field does with a pressed key, rewrites a typed number in another radix and
 * extracts the leading numeric part of a given text. FilterEditKeyDown first brings the selection
 * into the text's range and then hands the key to the helper for deletion, minus or digits, all of
 * which rely on that range. The verdict lets the key pass, swallows it, or carries a replacement
 * text with its caret. RadixSwitchText wraps ConvertRadixText and reports a text only when the
 * field should change. No state is kept between calls.
 */
#include "VpxMain/input/portable/ValueEditRules.h"

#include <cstdio>

namespace {

// Gives the text as it will stand when the key's character replaces the selection, so the checks
// ignore characters about to vanish: "1234" with 1 to 3 selected gives "14". The start must lie
// within the text, since erase throws beyond it.
std::u16string WithoutSelection(const std::u16string& text, int32_t start, int32_t end) {
    std::u16string rest = text;
    if (start < end) rest.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    return rest;
}

bool Holds(const std::u16string& text, char16_t c) { return text.find(c) != std::u16string::npos; }

EditKeyVerdict Verdict(EditKeyAction action) { return {action, {}, 0}; }

EditKeyVerdict Replace(std::u16string text, int32_t caret) {
    return {EditKeyAction::Replace, std::move(text), caret};
}

// Deletes the selection, or the character left of the caret.
EditKeyVerdict DeleteBack(const std::u16string& text, int32_t start, int32_t end) {
    if (start < end) return Replace(WithoutSelection(text, start, end), start);
    // With the caret at the start and nothing selected there is nothing to delete, and erasing at
    // start - 1 would be out of range.
    if (start <= 0) return Verdict(EditKeyAction::Swallow);
    std::u16string rest = text;
    rest.erase(static_cast<size_t>(start - 1), 1);
    return Replace(rest, start - 1);
}

EditKeyVerdict FilterMinus(const std::u16string& text, int32_t start, int32_t end, const EntrySettings& e,
                           bool shift) {
    // Outside panel mode this data type takes the key unchecked, before the sign, radix and scale
    // rules; FilterDigit does the same.
    if (e.dataType == kDigitTextDataType && !e.panelMode) return Verdict(EditKeyAction::Pass);
    std::u16string rest = WithoutSelection(text, start, end);
    if (shift) {
        // Shift with '-' types the exponent mark of a real number.
        if ((!e.panelMode && e.dataType != kRealDataType) || Holds(rest, u'E'))
            return Verdict(EditKeyAction::Swallow);
        // The E has to be inserted here because the key itself would not type it: "1.5" with the
        // caret at 3 becomes "1.5E" with the caret at 4.
        rest.insert(static_cast<size_t>(start), 1, u'E');
        return Replace(rest, start + 1);
    }
    // Outside panel mode, a data type other than real takes a minus only when its minimum is below
    // 0.
    if (!e.panelMode && !(e.minimum < 0) && e.dataType != kRealDataType)
        return Verdict(EditKeyAction::Swallow);
    if (!Holds(rest, u'-')) return Verdict(EditKeyAction::Pass);
    // A real number may carry a second minus for its exponent: "-1.5E" lets the key pass, while
    // "-1.5" swallows it.
    bool exponentSign = e.dataType == kRealDataType && !rest.empty() && rest.back() == u'E';
    return Verdict(exponentSign ? EditKeyAction::Pass : EditKeyAction::Swallow);
}

EditKeyVerdict FilterDigit(const std::u16string& text, int32_t start, int32_t end, uint32_t key,
                           const EntrySettings& e, bool shift) {
    if (shift) return Verdict(EditKeyAction::Swallow);
    if (e.dataType == kDigitTextDataType && !e.panelMode) return Verdict(EditKeyAction::Pass);
    if (e.radix == RADIX_BIN && key != 0x30 && key != 0x31) return Verdict(EditKeyAction::Swallow);
    std::u16string rest = WithoutSelection(text, start, end);
    if (key == EditKey::kPoint) {
        // Outside panel mode a scale of 0 or 1 leaves no decimal places, so only a real number may
        // take a point there.
        if (!e.panelMode && e.dataType != kRealDataType && e.scale <= 1)
            return Verdict(EditKeyAction::Swallow);
        // Only one point is allowed, but typing a point over a selection that contains the old one
        // passes, because rest no longer holds it.
        return Verdict(Holds(rest, u'.') ? EditKeyAction::Swallow : EditKeyAction::Pass);
    }
    if (e.panelMode || e.dataType == kRealDataType) return Verdict(EditKeyAction::Pass);
    size_t point = rest.find(u'.');
    if (point == std::u16string::npos) return Verdict(EditKeyAction::Pass);
    size_t places = 0;
    // Counts the powers of ten in the scale: 100 gives 2 places, 1 gives none.
    for (uint32_t s = e.scale; s >= 10; s /= 10) ++places;
    bool afterPoint = static_cast<size_t>(start) > point;
    // With scale 100, "1.25" swallows a digit at caret 4 but takes one at caret 1, before the
    // point. Selecting one of the decimals frees its place.
    return Verdict(afterPoint && rest.size() - point - 1 >= places ? EditKeyAction::Swallow
                                                                   : EditKeyAction::Pass);
}

// Any radix other than hexadecimal or binary is read as decimal; ConvertRadixText rejects unknown
// radices before it calls this.
int Base(int32_t radix) { return radix == RADIX_HEX ? 16 : radix == RADIX_BIN ? 2 : 10; }

// strtoull's reading: leading blanks, an optional sign (a '-' negates modulo 2^64), digits of the radix.
uint64_t ParseUnsigned(const std::u16string& text, int base) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        char16_t c = text[i];
        int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                    : c >= u'a' && c <= u'z' ? c - u'a' + 10
                    : c >= u'A' && c <= u'Z' ? c - u'A' + 10
                                             : 99;
        // The first character that is no digit of the base ends the number, so "12.5" reads as 12
        // in decimal, and a text without digits reads as 0.
        if (digit >= base) break;
        // Overflow wraps modulo 2^64, which leaves the low 32 bits that ConvertRadixText keeps
        // correct.
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    return negative ? 0 - value : value;
}

std::u16string Widen(const char* s) {
    std::u16string out;
    for (; *s; ++s) out.push_back(static_cast<char16_t>(*s));
    return out;
}

// From the highest bit of the width down, without leading zeros: 0 gives an empty text.
std::u16string Binary(uint32_t value, int bits) {
    std::u16string out;
    for (int b = bits - 1; b >= 0; --b) {
        bool one = (value >> b) & 1;
        if (one || !out.empty()) out.push_back(one ? u'1' : u'0');
    }
    return out;
}

} // namespace

EditKeyVerdict FilterEditKeyDown(const std::u16string& text, int32_t selStart, int32_t selEnd, uint32_t key,
                                 const EntrySettings& entry, bool shift) {
    int32_t length = static_cast<int32_t>(text.size());
    int32_t start = selStart < 0 ? 0 : selStart > length ? length : selStart;
    // An end before the start collapses to a plain caret: -1 and -1 become 0 and 0. The end is
    // tested against the already limited start, so start <= end <= length holds from here on.
    int32_t end = selEnd < start ? start : selEnd > length ? length : selEnd;
    switch (key) {
    case EditKey::kEnter:
        return Verdict(EditKeyAction::Swallow);
    case EditKey::kEscape:
        return Verdict(EditKeyAction::Arm);
    case EditKey::kSpace:
        return Verdict(entry.panelMode ? EditKeyAction::Arm : EditKeyAction::Swallow);
    case EditKey::kLeft:
    case EditKey::kRight:
        return Verdict(EditKeyAction::Pass);
    case EditKey::kBack:
    case EditKey::kDown:
        // Both keys delete to the left of the caret; neither removes the character to its right.
        return DeleteBack(text, start, end);
    case EditKey::kMinus:
    case EditKey::kNumpadMinus:
        return FilterMinus(text, start, end, entry, shift);
    default:
        break;
    }
    if ((key >= 0x30 && key <= 0x39) || (key >= EditKey::kNumpad0 && key <= EditKey::kNumpad9) ||
        key == EditKey::kNumpadPoint || key == EditKey::kPoint)
        return FilterDigit(text, start, end, key, entry, shift);
    // Reached only by keys without a rule above: codes up to 31 and 127 to 159 pass, while others,
    // such as 65 for a letter, are swallowed.
    bool control = key <= 31 || (key >= 127 && key <= 159);
    return Verdict(control ? EditKeyAction::Pass : EditKeyAction::Swallow);
}

std::u16string ConvertRadixText(const std::u16string& text, int16_t dataType, int32_t from, int32_t to) {
    auto valid = [](int32_t r) { return r == RADIX_HEX || r == RADIX_DEC || r == RADIX_BIN; };
    // An unknown radix, equal radices or an empty text return the input unchanged, as does a data
    // type without a case below.
    if (!valid(from) || !valid(to) || from == to || text.empty()) return text;
    // Keeps the low 32 bits, so a decimal "-1" becomes 0xFFFFFFFF and the cases below can cut it
    // to their width.
    uint32_t v = static_cast<uint32_t>(ParseUnsigned(text, Base(from)));
    char buffer[40];
    switch (dataType) {
    case 1:
    case 3:
    case 5:
    case 6:
    case 20:
    case 21:
        // These types are 32 bits wide and signed in decimal: hexadecimal "FFFFFFFF" becomes "-1".
        if (to == RADIX_BIN) return Binary(v, 32);
        std::snprintf(buffer, sizeof buffer, to == RADIX_HEX ? "%X" : "%d",
                      to == RADIX_HEX ? v : static_cast<int32_t>(v));
        return Widen(buffer);
    case 2:
        // Only the low 8 bits count, with bit 7 as the sign in decimal: hexadecimal "80" becomes
        // "-128", and decimal "-1" becomes "11111111" in binary.
        if (to == RADIX_BIN) return Binary(v & 0xFF, 8);
        if (to == RADIX_HEX)
            std::snprintf(buffer, sizeof buffer, "%X", v & 0xFF);
        else
            std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(static_cast<int8_t>(v & 0xFF)));
        return Widen(buffer);
    case 4:
        // The same with 16 bits: hexadecimal "FFFF" becomes "-1".
        if (to == RADIX_BIN) return Binary(v & 0xFFFF, 16);
        if (to == RADIX_HEX)
            std::snprintf(buffer, sizeof buffer, "%X", v & 0xFFFF);
        else
            std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(static_cast<int16_t>(v & 0xFFFF)));
        return Widen(buffer);
    case 7:
    case 10:
        // Unsigned 32 bits: hexadecimal "FFFFFFFF" becomes "4294967295" here.
        if (to == RADIX_BIN) return Binary(v, 32);
        std::snprintf(buffer, sizeof buffer, to == RADIX_HEX ? "%X" : "%u", v);
        return Widen(buffer);
    default:
        return text;
    }
}

std::optional<std::u16string> RadixSwitchText(const std::u16string& text, int16_t dataType, int32_t from,
                                              int32_t to) {
    std::u16string converted = ConvertRadixText(text, dataType, from, to);
    // The "0" is kept as it stands because a switch to binary would turn it into an empty text.
    if (converted == text || text == u"0") return std::nullopt;
    return converted;
}

GivenValue MakeGivenValue(const std::u16string& text) {
    GivenValue value;
    for (char16_t c : text)
        if (c != u' ') value.given.push_back(c);
    static constexpr std::u16string_view kStart = u"0123456789.-", kBody = u"0123456789.-+E";
    // A text that does not start with a digit, point or minus has no numeric part, so "+5" and
    // "E5" leave shown unset although kBody holds both characters.
    if (value.given.empty() || kStart.find(value.given[0]) == std::u16string_view::npos) return value;
    size_t n = 0;
    while (n < value.given.size() && kBody.find(value.given[n]) != std::u16string_view::npos) ++n;
    // Takes the leading run of number characters without checking that they form a number: "12.5
    // kg" gives "12.5kg" as given and "12.5" as shown, and "1-2" is shown whole.
    value.shown = value.given.substr(0, n);
    return value;
}
