// The link's mode switch for a test of a window that only reads it: it stays at 0 (as with no link) and
// counts the holds the window asks for.
#pragma once
#include "VpxMain/link/LinkRoles.h"

struct StillModeSwitch : ILinkModeSwitch {
    int holds = 0;
    uint8_t GetModeSwitchPosition() override { return 0; }
    int SetModeSwitchMask(uint8_t) override {
        ++holds;
        return 0;
    }
    void ClearModeSwitchMask() override {}
};
