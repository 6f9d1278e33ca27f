// The input method of the keyboard's conversion field, as far as the engine drives it.
#pragma once
#include <string>

class IKeyboardInputMethod {
public:
    virtual ~IKeyboardInputMethod() = default;
    virtual bool IsOpen() = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    // Reverts the composition to its reading, returns that reading and cancels the composition.
    virtual std::u16string TakeReading() = 0;
    virtual void Complete() = 0;
    // Makes the text the composition and asks for its conversion.
    virtual void Convert(const std::u16string& text) = 0;
};
