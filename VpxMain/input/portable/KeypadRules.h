// The numeric keypad's rules apart from its window: the key table, what an entry's data type sets up,
// which buttons are enabled in a radix, when a letter may be appended, where the buttons lie, and how far
// a slot moves up so that the keypad does not cover the field being edited.
#pragma once
#include "VpxMain/input/portable/ValueEditRules.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kKeypadButtonCount = 25;
inline constexpr int kKeypadWidth = 640;
inline constexpr int kKeypadHeight = 170;
inline constexpr int kKeypadTop = 311; // below the layout window's top

struct KeypadKey {
    int32_t control;
    int32_t textId; // language text, the string table as fallback
    const char16_t* caption;
    int32_t kind;        // 1: a radix toggle
    uint32_t virtualKey; // 0: none
    int32_t radixMask;   // 1 hexadecimal, 2 decimal, 4 binary
};

// Rows of the keypad; the index is the row number the rules use.
extern const std::array<KeypadKey, kKeypadButtonCount> kKeypadKeys;

// The face of the keys for the language's face: the keys of a language drawn in the Japanese fixed-pitch
// face (or in none) take the proportional UI face; other languages keep their own.
std::u16string KeypadFace(std::u16string_view languageFace);

namespace KeypadRow {
inline constexpr int kZero = 0, kPoint = 1, kMinus = 2, kOne = 3, kNine = 11, kLetterA = 12, kLetterE = 16,
                     kLetterF = 17, kHex = 18, kDec = 19, kBin = 20, kClear = 21, kBackSpace = 22,
                     kCancel = 23, kEnter = 24;
}

struct KeypadMode {
    int16_t dataType = 0;
    uint32_t scale = 1;
    double minimum = 0;
    int32_t targetRadix = RADIX_BIN;
    bool isSigned = false;
    int32_t binaryDigits = 0;
    int32_t decimalDigits = 0;
    int32_t hexDigits = 0;
};

// An entry's keypad set-up; `previous` gives the digit limits an unlisted data type keeps.
KeypadMode MakeKeypadMode(int16_t dataType, uint16_t attribute, int32_t maxChars, uint32_t scale,
                          double minimum, const KeypadMode& previous = {});

// Which rows are enabled in radix `radix` (the radix switch); `initial` for the dialog's first set-up,
// where a text of digits keeps the letters and radix buttons off.
std::array<bool, kKeypadButtonCount> KeypadEnables(const KeypadMode& mode, int32_t radix, bool initial);

// The digit limit of a radix.
int32_t KeypadDigitLimit(const KeypadMode& mode, int32_t radix);

// The text after appending `letter` to `base` (the edit's text without its selection), or nothing when the
// limit of the radix is reached or a second 'E' would be typed.
std::optional<std::u16string> AppendKeypadText(const std::u16string& base, const std::u16string& letter,
                                               const KeypadMode& mode, int32_t radix);

struct KeypadRect {
    int left, top, right, bottom;
    bool operator==(const KeypadRect&) const = default;
};

// A row's button in the dialog, for the placement offset a (0 or 3).
KeypadRect KeypadButtonRect(int row, int offset);

// How the slot makes room for the keypad (screen y values): nothing when the keypad's top is not above the
// field's bottom; else the shift (negative: up) and the keypad's placement offset, which moves the keypad
// 2 x offset pixels down.
struct KeypadShift {
    int shift = 0;
    int offset = 0;
};
std::optional<KeypadShift> MakeKeypadShift(int keypadTop, int fieldBottom, int titleLines, int mainLines);
