/*
 * Holds the numeric keypad's decisions as plain functions of their arguments. MakeKeypadMode turns
 * an entry's data type into a KeypadMode, which KeypadEnables uses to pick the live buttons and
 * AppendKeypadText uses to limit what is typed. KeypadButtonRect and MakeKeypadShift handle
 * geometry and share the placement offset. Button row numbers tie the table, the enable array and
 * the rectangles together.
 */
#include "VpxMain/input/portable/KeypadRules.h"

// The order must match the KeypadRow constants, because the other functions index by them. The
// last number is a bit mask tested against the radix: 7 works in all three, 3 in hexadecimal and
// decimal. E has 3 because it is a hexadecimal digit and also the decimal exponent.
const std::array<KeypadKey, kKeypadButtonCount> kKeypadKeys = {{
    {1011, 4500, u"0", 0, 0x30, 7},
    {1027, 4516, u".", 0, 0xBE, 2},
    {1028, 4517, u"-", 0, 0xBD, 3},
    {1012, 4501, u"1", 0, 0x31, 7},
    {1013, 4502, u"2", 0, 0x32, 3},
    {1014, 4503, u"3", 0, 0x33, 3},
    {1015, 4504, u"4", 0, 0x34, 3},
    {1016, 4505, u"5", 0, 0x35, 3},
    {1017, 4506, u"6", 0, 0x36, 3},
    {1018, 4507, u"7", 0, 0x37, 3},
    {1019, 4508, u"8", 0, 0x38, 3},
    {1020, 4509, u"9", 0, 0x39, 3},
    {1021, 4510, u"A", 0, 0, 1},
    {1022, 4511, u"B", 0, 0, 1},
    {1023, 4512, u"C", 0, 0, 1},
    {1024, 4513, u"D", 0, 0, 1},
    {1025, 4514, u"E", 0, 0, 3},
    {1026, 4515, u"F", 0, 0, 1},
    {1029, 2220, u"Hex", 1, 0, 1},
    {1030, 2221, u"Dec", 1, 0, 2},
    {1031, 2222, u"Bin", 1, 0, 4},
    {1033, 2223, u"Clear", 0, 0, 7},
    {1034, 2224, u"Back space", 0, 0x28, 7}, // Down: the value edit deletes backwards on it
    {1032, 2225, u"Cancel", 0, 0x1B, 7},
    {1035, 2226, u"Enter", 0, 0x0D, 7},
}};

std::u16string KeypadFace(std::u16string_view languageFace) {
    if (languageFace.empty() || languageFace == u"MS ゴシック" || languageFace == u"MS Gothic")
        return u"Segoe UI";
    return std::u16string(languageFace);
}

// A data type without a case keeps the previous digit limits, but still gets the binary radix and
// no sign.
KeypadMode MakeKeypadMode(int16_t dataType, uint16_t attribute, int32_t maxChars, uint32_t scale,
                          double minimum, const KeypadMode& previous) {
    KeypadMode m;
    m.dataType = dataType;
    m.scale = scale;
    m.minimum = minimum;
    m.targetRadix = RADIX_BIN;
    m.binaryDigits = previous.binaryDigits;
    m.hexDigits = previous.hexDigits;
    m.decimalDigits = previous.decimalDigits;
    // The decimal limit is maxChars for each listed type. The fixed binary and hexadecimal limits
    // keep four binary digits to one hexadecimal digit, such as 16 and 4.
    auto set = [&](int32_t radix, bool isSigned, int32_t bin, int32_t hex) {
        m.targetRadix = radix;
        m.isSigned = isSigned;
        m.binaryDigits = bin;
        m.hexDigits = hex;
        m.decimalDigits = maxChars;
    };
    // Types 4, 6 and 8 take a sign only when the minimum is below zero; type 2 has one regardless.
    bool negative = minimum < 0;
    switch (dataType) {
    case 1:
        set(RADIX_BIN, false, maxChars, maxChars);
        break;
    case 2:
        set(RADIX_DEC, true, 8, 2);
        break;
    case 3:
        set(RADIX_DEC, false, 8, 2);
        break;
    case 4:
        set(RADIX_DEC, negative, 16, 4);
        break;
    case 5:
        set(RADIX_DEC, false, 16, 4);
        break;
    case 6:
        set(RADIX_DEC, negative, 32, 8);
        break;
    case 7:
    case 10:
        set(RADIX_DEC, false, 32, 8);
        break;
    // Zero limits make AppendKeypadText refuse every letter in binary and hexadecimal.
    case 8:
        set(RADIX_DEC, negative, 0, 0);
        break;
    case 20:
        set(RADIX_BIN, false, 8, 2);
        break;
    case 21:
        set(RADIX_BIN, false, 16, 4);
        break;
    case kDigitTextDataType:
        set(RADIX_DEC, attribute != 0x40 && attribute != 0x20, maxChars, maxChars);
        break;
    default:
        break;
    }
    return m;
}

std::array<bool, kKeypadButtonCount> KeypadEnables(const KeypadMode& mode, int32_t radix, bool initial) {
    std::array<bool, kKeypadButtonCount> on{};
    // The mask gives the starting state; the steps after it override single rows, so their order
    // matters.
    for (int row = 0; row < kKeypadButtonCount; ++row) on[row] = (kKeypadKeys[row].radixMask & radix) != 0;
    if (initial && mode.dataType == kDigitTextDataType) {
        // A text of digits has no letters and no radix switch; the rest stays as made.
        on.fill(true);
        for (int row = KeypadRow::kLetterA; row <= KeypadRow::kBin; ++row) on[row] = false;
        on[KeypadRow::kMinus] = mode.isSigned;
        return on;
    }
    on[KeypadRow::kMinus] = mode.isSigned;
    on[KeypadRow::kHex] = on[KeypadRow::kDec] = on[KeypadRow::kBin] = true;
    // Must follow the general minus and radix settings, since it takes some of them back.
    // Hexadecimal and binary entries have neither point nor sign.
    if (radix == RADIX_HEX || radix == RADIX_BIN) {
        on[KeypadRow::kPoint] = on[KeypadRow::kMinus] = false;
    } else if (radix == RADIX_DEC) {
        // A scale above 1 counts as real too. Such an entry gains E and the point and loses the
        // other radices; a whole number gets the reverse, although the table's mask allows both
        // keys in decimal.
        bool real = mode.dataType == kRealDataType || mode.scale > 1;
        on[KeypadRow::kLetterE] = on[KeypadRow::kPoint] = real;
        on[KeypadRow::kBin] = on[KeypadRow::kHex] = !real;
    }
    return on;
}

int32_t KeypadDigitLimit(const KeypadMode& mode, int32_t radix) {
    return radix == RADIX_HEX ? mode.hexDigits : radix == RADIX_BIN ? mode.binaryDigits : mode.decimalDigits;
}

std::optional<std::u16string> AppendKeypadText(const std::u16string& base, const std::u16string& letter,
                                               const KeypadMode& mode, int32_t radix) {
    // The check is limited to decimal because in hexadecimal E is a digit and may repeat.
    if (radix == RADIX_DEC && letter == u"E" && base.find(u'E') != std::u16string::npos) return std::nullopt;
    int32_t limit = KeypadDigitLimit(mode, radix);
    // Keeps one place free for a minus not yet typed. With a signed limit of 5, "1234" takes no
    // further digit, while "-123" still takes one.
    if (radix == RADIX_DEC && mode.isSigned && base.find(u'-') == std::u16string::npos) limit -= 1;
    if (static_cast<int32_t>(base.size()) >= limit) return std::nullopt;
    return base + letter;
}

// The offset is subtracted from top and bottom, so 3 raises a button by three pixels: a top of 5
// becomes 2. Neighbouring buttons share a one-pixel edge, such as 204 + 101 = 305 against the next
// column's 304.
KeypadRect KeypadButtonRect(int row, int offset) {
    auto r = [offset](int l, int t, int rr, int b) { return KeypadRect{l, t - offset, rr, b - offset}; };
    static constexpr int kRowTop[4] = {5, 44, 83, 122};
    static constexpr int kColumnLeft[3] = {204, 304, 404};
    auto digit = [&](int column, int line) {
        return r(kColumnLeft[column], kRowTop[line], kColumnLeft[column] + 101, kRowTop[line] + 40);
    };
    switch (row) {
    case KeypadRow::kZero:
        return digit(0, 3);
    case KeypadRow::kPoint:
        return digit(1, 3);
    case KeypadRow::kMinus:
        return digit(2, 3);
    case KeypadRow::kHex:
        return r(5, 5, 74, 45);
    case KeypadRow::kDec:
        return r(74, 5, 141, 45);
    case KeypadRow::kBin:
        return r(141, 5, 208, 45);
    case KeypadRow::kClear:
        return r(504, 5, 635, 45);
    case KeypadRow::kBackSpace:
        return r(504, 44, 635, 84);
    case KeypadRow::kCancel:
        return r(504, 83, 635, 123);
    case KeypadRow::kEnter:
        return r(504, 122, 635, 162);
    default:
        break;
    }
    if (row >= KeypadRow::kOne && row <= KeypadRow::kNine) {
        int digitValue = row - KeypadRow::kOne + 1; // 1 to 9: 7 8 9 on top, 1 2 3 above the zero row
        return digit((digitValue - 1) % 3, 2 - (digitValue - 1) / 3);
    }
    int letter = row - KeypadRow::kLetterA; // A B C in the left column, D E F in the right
    int column = letter / 3, line = letter % 3;
    return r(5 + 100 * column, kRowTop[line + 1], 106 + 100 * column, kRowTop[line + 1] + 40);
}

// With the keypad top at 311 and the field bottom at 330, the usual shift is 311 - 330 - 10 = -29,
// which leaves ten pixels between them. In the three-line title case it is 311 + 6 - 330 = -13,
// because offset 3 already lowers the keypad by six.
std::optional<KeypadShift> MakeKeypadShift(int keypadTop, int fieldBottom, int titleLines, int mainLines) {
    if (keypadTop >= fieldBottom) return std::nullopt;
    // A slot of a three-line title and at most three main lines moves the keypad down a little instead.
    if (titleLines == 3 && mainLines <= 3) return KeypadShift{keypadTop + 2 * 3 - fieldBottom, 3};
    return KeypadShift{keypadTop - fieldBottom - 10, 0};
}
