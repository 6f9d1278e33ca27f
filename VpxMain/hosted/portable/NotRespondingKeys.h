// The PC keys that answer the pendant's question about a docked program that does not respond, for an
// operator without the touch screen. The keyboard's input goes to the thread in front, and that thread's
// input waits behind the program's, so the keys are read by a low-level hook before any queue; this is its
// rule. F2 is Wait and F4 End, bare: no pendant key lies on a function key (the controller loses nothing),
// and Alt+F4 and the like keep their meaning. A key is taken only while the pendant is in front and the
// keyboard focus is in the pendant's own windows or in the slot of the program asked about, so that no other
// program, docked or not, loses a key. A button is pressed as the touch screen presses it: at the release of
// the key whose press was taken; the release of a taken press is taken too, wherever the focus has gone.
#pragma once
#include <cstdint>
#include <optional>

enum class NotRespondingAnswer { Wait, End };

class NotRespondingKeys {
public:
    static constexpr uint32_t kWaitKey = 0x71; // VK_F2
    static constexpr uint32_t kEndKey = 0x73;  // VK_F4

    struct Key {
        uint32_t virtualKey = 0;
        bool up = false;
        bool modifierDown = false; // Shift, Ctrl, Alt or a Windows key held
        bool pendantInFront = false;
        bool focusOurs = false; // the focus is in the pendant's windows or in the asked-about slot
    };
    struct Step {
        bool taken = false; // kept from every program
        std::optional<NotRespondingAnswer> answer;
    };

    Step Take(const Key& key);
    // The question was put anew or withdrawn: a press from before it answers nothing.
    void Reset() { m_pressed.reset(); }

private:
    static std::optional<NotRespondingAnswer> AnswerOf(uint32_t virtualKey);
    std::optional<uint32_t> m_pressed;
};
