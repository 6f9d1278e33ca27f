// The main dialog's key modes: which state a request leads to in each screen state, and the key mask
// the link then applies, so that the controller only sees the keys the screen allows.
#include "VpxMain/layout/portable/KeyModeRules.h"
#include "VpxMain/layout/portable/LayoutTypes.h"
#include "VpxMain/link/portable/CKeyState.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

KeyModeContext InGeneralArea(uint32_t flags = 0) {
    KeyModeContext c;
    c.stateFlags = flags;
    c.focusArea = AREA_GENERAL;
    c.areaKeyMode = 3;
    return c;
}

TEST(KeyMode, ARequestBecomesTheStateTheScreenAllows) {
    struct Case {
        const char* what;
        int request;
        KeyModeContext context;
        int state;
    };
    KeyModeContext locked = InGeneralArea();
    locked.messageLock = true;
    KeyModeContext elsewhere = InGeneralArea();
    elsewhere.focusArea = AREA_MAIN_MENU;
    KeyModeContext held = InGeneralArea();
    held.tabOrMainMenuKeyHeld = true;
    KeyModeContext instruction = InGeneralArea(kStateInput);
    instruction.layoutFlags = kLayoutFlag1 | kLayoutFlag2;
    KeyModeContext previousSix = InGeneralArea();
    previousSix.previous = 6;
    KeyModeContext noGeneral = InGeneralArea();
    noGeneral.areaKeyMode = -1;
    KeyModeContext lockedAndProtected = InGeneralArea(kStateProtectKey);
    lockedAndProtected.messageLock = true;

    const Case cases[] = {
        {"an external program in front freezes the state", 2, InGeneralArea(kStateExternalApp), -1},
        {"-1 keeps the state", -1, InGeneralArea(), -1},
        {"5 is taken as it is, also under the lock", 5, locked, 5},
        {"the message lock: Esc only", 0, locked, 7},
        {"the lock before the key protection", 0, lockedAndProtected, 7},
        {"keys protected: nothing", 3, InGeneralArea(kStateProtectKey), 8},
        {"focus outside the general area", 3, elsewhere, 0},
        {"Tab or 0x9D held", 3, held, 1},
        {"text input", 3, InGeneralArea(kStateInput), 2},
        {"input asking for the focus", 3, InGeneralArea(kStateInput | kStateInputFocus), 6},
        {"clicks relayed with 0x200", 3, InGeneralArea(kStateKeypadShown), 2},
        {"an input request ended: the general area's wish", 2, InGeneralArea(), 3},
        {"6 likewise", 6, InGeneralArea(), 3},
        {"the general area's wish without a general area: nothing", 2, noGeneral, -1},
        {"the hosted-program state as asked", 4, InGeneralArea(), 4},
        {"busy on the general area", 8, InGeneralArea(kStateBusy), 8},
        {"an instruction request holds the area", 3, instruction, 1},
        {"-2 without a previous state is 0", -2, elsewhere, 0},
        {"-2 goes back to the previous state's rule", -2, previousSix, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveKeyMode(c.request, c.context), c.state) << c.what;
}

TEST(KeyMode, EachStateSelectsItsMask) {
    using Mask = std::array<uint8_t, 8>;
    const Mask masks[9] = {
        {0x30, 0xF4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}, // 0 outside the general area: no 0x9A
        {0x70, 0xF4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}, // 1 Tab or 0x9D held
        {0x70, 0xF4, 0xFF, 0xFF, 0xE3, 0xF1, 0x78, 0x04}, // 2 input: no digits (the dialog takes them)
        {0x7F, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F}, // 3 arrows, Enter, Esc, Space too
        {0x60, 0xF4, 0xFF, 0xFF, 0xE3, 0xF1, 0x58, 0x04}, // 4 the hosted program keeps 0x99, 0x802A
        {0x20, 0xF0, 0xFF, 0xFF, 0xC3, 0xC0, 0x00, 0x00}, // 5
        {0x20, 0xF0, 0xFF, 0xFF, 0x43, 0x80, 0x00, 0x00}, // 6
        {0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // 7 the message lock: Esc only
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // 8 protected or busy: nothing
    };
    CKeyState keys;
    keys.Reset();
    keys.BuildKeyMasks();
    for (int state = 0; state < 9; ++state) {
        ASSERT_EQ(keys.SelectKeyMask(static_cast<uint32_t>(state), 0), 0);
        Mask active;
        keys.ActiveKeyMask(active.data());
        EXPECT_EQ(active, masks[state]) << "state " << state;
    }
    // While an operator dialog runs (the input mask flag), 0x99 and 0x802A are withheld in any state.
    keys.SelectKeyMask(3, 1);
    Mask active;
    keys.ActiveKeyMask(active.data());
    EXPECT_EQ(active[0] & 0x10, 0);
    EXPECT_EQ(active[6] & 0x20, 0);
    EXPECT_EQ(active[7], 0x1F);
}

} // namespace
