#include "VpxMain/link/portable/CLampState.h"

namespace {
constexpr uint32_t kMasks[kLampInputs] = {0,   0x2, 0x1,  0x80,  0x8000, 0x8000, 0x8000, 0x400,
                                          0x4, 0x8, 0x10, 0x800, 0x20,   0,      0x2000, 0x4000};
constexpr auto kRelaxed = std::memory_order_relaxed;
} // namespace

uint32_t LampInputMask(int input) { return input >= 0 && input < kLampInputs ? kMasks[input] : 0; }

void CLampState::Reset() {
    for (int& s : m_inputState) s = kLampOff;
    m_steady.store(0, kRelaxed);
    m_display.store(0, kRelaxed);
    m_blinking.store(0, kRelaxed);
}

int CLampState::Decode(uint16_t on, uint16_t blink, Change changes[kLampInputs], bool* steadyChanged) {
    uint32_t steady = 0;
    int count = 0;
    for (int i = 0; i < kLampInputs; ++i) {
        bool isOn = (on >> i) & 1, blinks = (blink >> i) & 1;
        // A blink bit alone means off.
        int state = isOn ? (blinks ? kLampBlink : kLampOn) : kLampOff;
        // In input order, so of inputs 4, 5 and 6, which share one mask, input 6 decides.
        if (state == kLampOn)
            steady |= kMasks[i];
        else
            steady &= ~kMasks[i];
        if (state != m_inputState[i]) {
            changes[count++] = {kMasks[i], state};
            m_inputState[i] = state;
        }
    }
    bool changed = steady != m_steady.load(kRelaxed);
    if (changed) m_steady.store(steady, kRelaxed);
    if (steadyChanged) *steadyChanged = changed;
    return count;
}

CLampState::Applied CLampState::Apply(uint32_t mask, int state) {
    Applied a;
    uint32_t display = m_display.load(kRelaxed);
    uint32_t blinking = m_blinking.load(kRelaxed);
    uint32_t next = display;
    switch (state) {
    case kLampOff:
    case kLampOn:
        if (blinking & mask) a.timer = kTimerKill;
        m_blinking.store(blinking & ~mask, kRelaxed);
        next = state == kLampOn ? (display | mask) : (display & ~mask);
        break;
    case kLampBlink:
        m_blinking.store(blinking | mask, kRelaxed);
        a.timer = kTimerStart;
        break;
    case kLampTick:
        if (!mask || (blinking & mask) != mask) return a;
        next = display ^ mask;
        break;
    default:
        return a;
    }
    a.result = 1;
    if (next != display) {
        m_display.store(next, kRelaxed);
        a.displayChanged = true;
    }
    return a;
}
