// What the software keyboard's engine needs of the dialog's two entry fields.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace KeyboardField {
inline constexpr int kNone = 0, kResult = 2118, kConversion = 2119;
}

class IKeyboardFields {
public:
    virtual ~IKeyboardFields() = default;
    virtual std::u16string Text(int field) = 0;
    // The selected part of the field's text.
    virtual std::u16string SelectedText(int field) = 0;
    virtual int Focus() = 0; // the field with the focus, kNone for any other window
    virtual void SetFocus(int field) = 0;
    // Types a character (WM_CHAR): it replaces the selection; 8 deletes.
    virtual void SendChar(int field, char16_t c) = 0;
    // Replaces the whole text and puts the caret at its end.
    virtual void SetText(int field, std::u16string_view text) = 0;
    virtual void Repaint(int field) = 0;
    // Bytes of a text in the code page that counts the limits; -1 when it cannot be counted.
    virtual int ByteLength(std::u16string_view text) = 0;
};
