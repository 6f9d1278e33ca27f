// The lamp changes that link thread 1 hands to the lamp window of the user-interface thread, kept in the
// link: the window's message only says that changes wait, so that one another program posts carries
// nothing the window acts on (no lamp the controller never lit, no blink timer for a mask of its choosing).
//
// Each lamp mask keeps the latest state not yet taken. Masks are bits of their own, so the order of
// changes matters only within a mask, and there only the last counts: a lamp switched on and back off
// before the window took either is off, with no timer left behind. What waits stays bounded: one state
// per mask.
#pragma once
#include "VpxMain/link/portable/CLampState.h"

#include <atomic>
#include <cstdint>

inline constexpr int kLampMaskBits = 32;

class CLampChanges {
public:
    CLampChanges() { Reset(); }

    // Link start: nothing waits.
    void Reset();
    // Link thread 1: the new state of a lamp mask of one bit (other masks change no lamp and are left
    // out). True when the window is to be told: no telling is on its way.
    bool Put(uint32_t mask, int state);
    // Link thread 1: the telling could not be posted (the window's queue refused it).
    void Untell() { m_told.store(false); }
    // Link thread 1, trying again: true when changes wait untold (the telling is then on its way).
    bool Retell();
    // The user-interface thread, told: the changes waiting, lowest mask first, each taken once.
    int Take(CLampState::Change out[kLampMaskBits]);

private:
    // By bit: the state + 1, or 0 when none waits.
    std::atomic<uint8_t> m_waiting[kLampMaskBits];
    std::atomic<bool> m_told;
};
