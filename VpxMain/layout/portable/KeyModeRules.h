// The key-mode state of the main dialog: which of the link's key masks the screen's state calls for.
//
//   0  the focus is outside the general area
//   1  in the general area while Tab or 0x9D is held, or while layout flags 1 and 2 are both set
//   2  input active (state flag 0x04 without 0x80), or state flag 0x200
//   3, 4  asked for by the general area (4: a hosted program)
//   5  asked for explicitly, taken without the checks
//   6  input active with state flag 0x80
//   7  the message lock is set
//   8  state flag 0x02, or asked for while busy
#pragma once
#include <cstdint>

struct KeyModeContext {
    uint32_t stateFlags = 0;
    bool messageLock = false;
    int focusArea = 8; // the layout window's current area
    bool tabOrMainMenuKeyHeld = false;
    uint8_t layoutFlags = 0;
    int areaKeyMode = -1; // the general area's wish; -1 without a general area
    int previous = -1;    // the previous key-mode state
};

// The state a request (a state, -1 keep, -2 previous) leads to; -1 when nothing is to change.
int ResolveKeyMode(int request, const KeyModeContext& context);
