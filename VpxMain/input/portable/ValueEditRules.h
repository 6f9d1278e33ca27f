// What the value edit does with a key, a radix change and a given value, apart from its window: the key
// filter is a function of the edit's text and selection, the key, the entry's settings and the pendant's
// Shift key, so the dialog only applies the verdict.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The keypad's radix codes as the edit keeps them.
enum EditRadix : int32_t { RADIX_NONE = 0, RADIX_HEX = 1, RADIX_DEC = 2, RADIX_BIN = 4 };

// Data type of a text of digits (a text request answered in the value edit).
inline constexpr int16_t kDigitTextDataType = 100;
// Data type of a real number: '.', 'E' and a '-' after 'E' are typed.
inline constexpr int16_t kRealDataType = 8;

struct EntrySettings {
    int16_t dataType = 0;
    uint32_t scale = 1;
    double minimum = 0;
    int32_t radix = RADIX_NONE;
    bool panelMode = false;
};

enum class EditKeyAction {
    Pass,    // the edit receives the key
    Swallow, // nothing happens
    Arm,     // the key-down handler arms the key (Esc; Space in panel mode); swallowed
    Replace, // the edit shows `text` with the caret at `caret`; swallowed
};

struct EditKeyVerdict {
    EditKeyAction action = EditKeyAction::Swallow;
    std::u16string text;
    int32_t caret = 0;
};

// Virtual key codes the filter knows (the Win32 values).
namespace EditKey {
inline constexpr uint32_t kBack = 0x08, kEnter = 0x0D, kEscape = 0x1B, kSpace = 0x20, kLeft = 0x25,
                          kRight = 0x27, kDown = 0x28, kNumpad0 = 0x60, kNumpad9 = 0x69, kNumpadMinus = 0x6D,
                          kNumpadPoint = 0x6E, kMinus = 0xBD, kPoint = 0xBE;
}

// The verdict on a key-down. `selStart` and `selEnd` are the edit's selection (caret when equal).
EditKeyVerdict FilterEditKeyDown(const std::u16string& text, int32_t selStart, int32_t selEnd, uint32_t key,
                                 const EntrySettings& entry, bool shift);

// The text of `text` parsed in radix `from` and written in radix `to` by the data type's formats; the text
// unchanged for equal radixes, for data types without formats (8, 100 and unlisted) and without a radix.
std::u16string ConvertRadixText(const std::u16string& text, int16_t dataType, int32_t from, int32_t to);

// What a radix switch shows: the converted text, or nothing when it equals the old text or the old text
// is "0" (so that "0" stays "0", even in binary).
std::optional<std::u16string> RadixSwitchText(const std::u16string& text, int16_t dataType, int32_t from,
                                              int32_t to);

// A value given for editing: blanks removed (`given`); the edit shows its longest leading part of
// "0123456789.-+E", nothing when it does not begin with one of "0123456789.-".
struct GivenValue {
    std::u16string shown;
    std::u16string given;
};
GivenValue MakeGivenValue(const std::u16string& text);
