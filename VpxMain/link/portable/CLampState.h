// The lamps of the switch strip: the controller's 16 lamp inputs (on bits and blink bits of the lamp
// packet) decoded into a steady lamp word, and the display word in which blinking lamps toggle.
//
// The decoder runs on link thread 1; the display word and the blink timers belong to the
// user-interface thread, which applies each input change with Apply.
#pragma once
#include <atomic>
#include <cstdint>

enum LampInputState : int {
    kLampOff = 0,
    kLampOn = 1,
    kLampBlink = 2,
    kLampTick = 3, // a blink timer tick (Apply only)
};

inline constexpr int kLampInputs = 16;
inline constexpr uint32_t kLampBlinkPeriodMs = 1000;

// The bits of the lamp words that lamp input i stands for (0 for inputs 0 and 13).
uint32_t LampInputMask(int input);

class CLampState {
public:
    struct Change {
        uint32_t mask;
        int state;
    };

    // What Apply asks of the caller's timers (the mask is the timer's identifier).
    enum Timer { kTimerNone, kTimerStart, kTimerKill };
    struct Applied {
        int result = 0; // 1, or 0 for an unknown state or a tick of a lamp that does not blink
        bool displayChanged = false;
        Timer timer = kTimerNone;
    };

    void Reset();

    // Decodes the on and blink bits. Inputs whose state changed are written to changes (at most 16,
    // in input order); the count is returned. *steadyChanged tells whether the steady word changed.
    int Decode(uint16_t on, uint16_t blink, Change changes[kLampInputs], bool* steadyChanged);
    uint32_t SteadyWord() const { return m_steady.load(std::memory_order_relaxed); }

    // One lamp change, or a blink tick, on the display word.
    Applied Apply(uint32_t mask, int state);
    uint32_t DisplayWord() const { return m_display.load(std::memory_order_relaxed); }
    uint32_t BlinkingSet() const { return m_blinking.load(std::memory_order_relaxed); }

private:
    // Link thread 1 only.
    int m_inputState[kLampInputs] = {};
    std::atomic<uint32_t> m_steady{0};
    // User-interface thread only (atomic for readers elsewhere).
    std::atomic<uint32_t> m_display{0};
    std::atomic<uint32_t> m_blinking{0};
};
