// The lamp changes that link thread 1 hands to the lamp window of the user-interface thread, kept in the
// link: the window's message only says that changes wait, so that one another program posts carries
// nothing the window acts on (no lamp the controller never lit, no blink timer for a mask of its choosing).
//
// Each lamp mask keeps the latest state not yet taken, with one telling in flight (CPostCoalescer). Masks
// are bits of their own, so the order of changes matters only within a mask, and there only the last
// counts: a lamp switched on and back off before the window took either is off, with no timer left behind.
#pragma once
#include "VpxMain/link/portable/CLampState.h"
#include "VpxMain/link/portable/CPostCoalescer.h"

#include <cstdint>

inline constexpr int kLampMaskBits = 32;

class CLampChanges {
public:
    // Link start: nothing waits.
    void Reset() { m_waiting.Reset(); }
    // Link thread 1: the new state of a lamp mask of one bit (other masks change no lamp and are left
    // out). True when the window is to be told: no telling is in flight (a refused one is owed, still in
    // flight).
    bool Put(uint32_t mask, int state);
    // The user-interface thread, told: the changes waiting, lowest mask first, each taken once.
    int Take(CLampState::Change out[kLampMaskBits]);

private:
    CPostCoalescer m_waiting{kLampMaskBits};
};
