// The blink timers of the lamp window, judged by the clock: any program of the desktop can post a
// WM_TIMER with a blink timer's identifier, so a tick toggles its lamp only when the lamp's period has
// passed since that lamp's last change. A stranger's ticks can then neither hold a blinking lamp lit or
// dark nor make it blink faster than the period allows; the real timer's ticks all act.
//
// The phase follows the clock, not the ticks: each change that a tick makes is due one period after the
// one before (or after the blink's start), a tick may act up to a quarter period early (the timer is
// coarse, and handling one tick late and the next on time shortens their gap), and the phase is never
// left more than that quarter behind the tick that acted, so that a timer which runs slow by a little each
// period never leaves room for a stranger's tick between two of its own.
#pragma once
#include <cstdint>
#include <vector>

class CBlinkTicks {
public:
    // A blink of the mask starts (or starts again) at nowMs, toggling every periodMs.
    void Arm(uint32_t mask, uint32_t periodMs, uint64_t nowMs);
    void Disarm(uint32_t mask);
    void DisarmAll() { m_armed.clear(); }
    bool IsArmed(uint32_t mask) const;

    // A tick of the mask's timer at nowMs: true when the lamp is to toggle now (which then counts as its
    // last change); false for a mask not armed and for a tick before the period has passed.
    bool Tick(uint32_t mask, uint64_t nowMs);

    // How early a tick may come and still act.
    static uint64_t Tolerance(uint32_t periodMs) { return periodMs / 4; }

private:
    struct Blink {
        uint32_t mask;
        uint32_t periodMs;
        uint64_t changedMs; // the phase of the last change
    };
    Blink* Find(uint32_t mask);

    std::vector<Blink> m_armed;
};
