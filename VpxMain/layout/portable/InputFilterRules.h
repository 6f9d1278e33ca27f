// The main dialog's input filter as a decision: what a key or mouse message does, given the dialog's
// state-flag word and the held keys. The dialog gathers the context, asks, and carries out the effects
// in the order of the bits below.
#pragma once
#include <cstdint>

enum class FilterMessage { LButtonDown, LButtonUp, LButtonDblClk, KeyDown, KeyUp, Other };

struct FilterContext {
    FilterMessage message = FilterMessage::Other;
    uint32_t key = 0;     // virtual key of a key message
    bool repeat = false;  // key message: lparam bit 30
    bool inStrip = false; // mouse message: above y 56 of the dialog's client area
    uint32_t stateFlags = 0;
    bool startingUp = false;
    bool messageLock = false;
    bool panelPressed = false; // an interface-panel item is held with the mouse
    bool tabFiltered = false;  // the Tab filter is on and the system reports 0x802A down
    bool systemShift = false;  // Shift down by the system's key state
    bool pendantShift = false; // Shift down by the pendant's key state
    bool holdTimerArmed = false;
    bool transferBusy = false;
    bool mainMenuKeyHeld = false;
    bool upDownUsed = false;
};

enum class FilterVerdict {
    Pass,     // to the base dialog's filter
    Consume,  // taken: never dispatched
    Dispatch, // dispatched without the dialog's own key handling
};

// Effects, carried out in this order.
enum FilterEffect : uint32_t {
    kFxPostPrtScrn = 1u << 0,     // WM_COMMAND 7 to "PrtScrn_Message" when it exists
    kFxForwardButtonUp = 1u << 1, // the release goes to the interface panel
    kFxStartupWarning = 1u << 2,  // the start-up warning box
    kFxPostLockedInput = 1u << 3,
    kFxPostFocusRequest = 1u << 4, // WM_PP_COMMAND PP_CMD_FOCUS to the layout window
    kFxTouchDown = 1u << 5,
    kFxTouchUp = 1u << 6,
    kFxCancelTouchGesture = 1u << 7,
    kFxCancelTouchInput = 1u << 8,
    kFxTabHeld = 1u << 9,
    kFxTabReleased = 1u << 10,
    kFxPanelKeyHeld = 1u << 11,
    kFxPanelKeyReleased = 1u << 12,
    kFxMainMenuKeyHeld = 1u << 13,
    kFxMainMenuKeyReleased = 1u << 14,
    kFxPanelKeyDown = 1u << 15,
    kFxPanelKeyUp = 1u << 16,
    kFxKeyMode1 = 1u << 17,
    kFxKeyModePrevious = 1u << 18, // the previous key-mode state, as it stands
    kFxSetUpDownUsed = 1u << 19,
    kFxClearUpDownUsed = 1u << 20,
    kFxStartKeyPulse = 1u << 21,
    kFxFocusNextArea = 1u << 22,
    kFxToggleMainMenu = 1u << 23,
    kFxPostSimpleRegister = 1u << 24,
    kFxToggleSimpleMenu = 1u << 25,
    kFxArmHoldTimer = 1u << 26, // the flag and timer 19 (2 s)
    kFxClearHoldTimer = 1u << 27,
};

struct FilterDecision {
    FilterVerdict verdict = FilterVerdict::Pass;
    uint32_t effects = 0;
};

FilterDecision DecideInput(const FilterContext& context);
