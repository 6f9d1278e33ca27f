#include "VpxMain/layout/portable/InputFilterRules.h"

#include "VpxMain/layout/portable/LayoutTypes.h"
#include "ui/base/portable/PendantKeyCodes.h"

namespace {
constexpr uint32_t kVkTab = 0x09;
constexpr uint32_t kVkReturn = 0x0D;
constexpr uint32_t kVkEscape = 0x1B;
constexpr uint32_t kVkSpace = 0x20;
constexpr uint32_t kVkLeft = 0x25;
constexpr uint32_t kVkUp = 0x26;
constexpr uint32_t kVkRight = 0x27;
constexpr uint32_t kVkDown = 0x28;

constexpr uint32_t kMouseBlocked = kStateBusy | kStateProtectTouch | kStateBlocked;
constexpr uint32_t kKeysBlocked = kStateBusy | kStateProtectKey | kStateBlocked;
constexpr uint32_t kTouchRelayed = kStateKeypadShown | kStateRelayClicks1 | kStateRelayClicks2;
constexpr uint32_t kNoCycle = kStateKeyLock | kStateInput;

bool InputFocusRequested(uint32_t flags) {
    return (flags & (kStateInput | kStateInputFocus)) == (kStateInput | kStateInputFocus);
}

FilterDecision Make(FilterVerdict verdict, uint32_t effects = 0) { return {verdict, effects}; }

// The checks every mouse (blocked) or key (blocked) message passes first: true when they decided.
bool Checked(const FilterContext& c, uint32_t blocked, FilterDecision& out) {
    if ((c.stateFlags & blocked) || c.startingUp) {
        out = Make(FilterVerdict::Consume, out.effects);
        return true;
    }
    if (c.messageLock) {
        out = Make(FilterVerdict::Consume, out.effects | kFxPostLockedInput);
        return true;
    }
    return false;
}

FilterDecision ButtonDown(const FilterContext& c) {
    if (c.inStrip) return Make(FilterVerdict::Pass);
    uint32_t fx = kFxPostPrtScrn;
    if (c.stateFlags & kMouseBlocked) return Make(FilterVerdict::Consume, fx);
    if (c.startingUp) return Make(FilterVerdict::Consume, fx | kFxStartupWarning);
    if (c.messageLock) return Make(FilterVerdict::Consume, fx | kFxPostLockedInput);
    if (InputFocusRequested(c.stateFlags)) return Make(FilterVerdict::Consume, fx | kFxPostFocusRequest);
    if (c.stateFlags & kTouchRelayed) fx |= kFxTouchDown;
    return Make(FilterVerdict::Pass, fx);
}

FilterDecision ButtonUp(const FilterContext& c) {
    FilterDecision d = Make(FilterVerdict::Pass, c.panelPressed ? uint32_t{kFxForwardButtonUp} : 0u);
    if (Checked(c, kMouseBlocked, d)) return d;
    if (InputFocusRequested(c.stateFlags)) return Make(FilterVerdict::Consume, d.effects);
    return Make(FilterVerdict::Pass, d.effects | kFxTouchUp);
}

FilterDecision DoubleClick(const FilterContext& c) {
    // A second touch of a strip switch within the double-click time is a press of its own, as its first.
    if (c.inStrip) return Make(FilterVerdict::Pass);
    FilterDecision d;
    if (Checked(c, kMouseBlocked, d)) return d;
    return Make(FilterVerdict::Consume, (c.stateFlags & kStateInput) ? uint32_t{kFxPostFocusRequest} : 0u);
}

FilterDecision KeyDown(const FilterContext& c) {
    FilterDecision d;
    if (Checked(c, kKeysBlocked, d)) return d;
    uint32_t fx = c.repeat ? 0u : uint32_t{kFxCancelTouchGesture | kFxCancelTouchInput};
    switch (c.key) {
    case 0:
    case kVkSpace:
    case kKeyPassThrough:
        return Make(FilterVerdict::Pass, fx);
    case kVkTab:
        if (c.tabFiltered) return Make(FilterVerdict::Consume, fx);
        return Make(FilterVerdict::Consume, fx | kFxTabHeld | kFxKeyMode1);
    case kVkReturn:
    case kVkEscape:
    case kVkLeft:
    case kVkUp:
    case kVkRight:
    case kVkDown:
        return Make(FilterVerdict::Dispatch, fx);
    case kKeyPanelSelect:
        return Make(FilterVerdict::Pass, fx | kFxPanelKeyHeld | kFxPanelKeyDown);
    case kKeySimpleMenu:
        if (c.stateFlags & kNoCycle) return Make(FilterVerdict::Consume, fx);
        if (c.systemShift || c.repeat || c.holdTimerArmed || c.transferBusy)
            return Make(FilterVerdict::Pass, fx);
        return Make(FilterVerdict::Pass, fx | kFxArmHoldTimer);
    case kKeyMainMenu:
        return Make(FilterVerdict::Pass, fx | kFxMainMenuKeyHeld | kFxKeyMode1);
    default:
        // Letters and the rest of the PC keyboard never reach the pendant's windows.
        return Make(FilterVerdict::Consume, fx);
    }
}

FilterDecision KeyUp(const FilterContext& c) {
    FilterDecision d;
    if (Checked(c, kKeysBlocked, d)) return d;
    switch (c.key) {
    case kVkTab: {
        if (c.tabFiltered) return Make(FilterVerdict::Consume);
        uint32_t fx = kFxCancelTouchGesture | kFxCancelTouchInput | kFxTabReleased | kFxKeyModePrevious;
        if (c.pendantShift)
            fx |= kFxStartKeyPulse;
        else if (!(c.stateFlags & kNoCycle))
            fx |= kFxFocusNextArea;
        return Make(FilterVerdict::Consume, fx);
    }
    case kVkUp:
    case kVkDown:
        if (c.mainMenuKeyHeld) return Make(FilterVerdict::Consume, kFxSetUpDownUsed);
        return Make(FilterVerdict::Pass);
    case kKeyPanelSelect:
        return Make(FilterVerdict::Dispatch, kFxPanelKeyReleased | kFxPanelKeyUp);
    case kKeySimpleMenu: {
        uint32_t fx = kFxCancelTouchGesture;
        if (c.stateFlags & kNoCycle) return Make(FilterVerdict::Consume, fx);
        if (c.pendantShift)
            fx |= kFxPostSimpleRegister;
        else if (c.holdTimerArmed)
            fx |= kFxToggleSimpleMenu;
        return Make(FilterVerdict::Consume, fx | kFxClearHoldTimer);
    }
    case kKeyMainMenu: {
        uint32_t fx = kFxCancelTouchGesture | kFxMainMenuKeyReleased | kFxKeyModePrevious;
        // 0x9D with Up or Down was a combination, not a press of its own.
        if (c.upDownUsed) return Make(FilterVerdict::Consume, fx | kFxClearUpDownUsed);
        if (!(c.stateFlags & kStateBlocked)) fx |= kFxToggleMainMenu;
        return Make(FilterVerdict::Consume, fx);
    }
    default:
        return Make(FilterVerdict::Pass);
    }
}
} // namespace

FilterDecision DecideInput(const FilterContext& c) {
    switch (c.message) {
    case FilterMessage::LButtonDown:
        return ButtonDown(c);
    case FilterMessage::LButtonUp:
        return ButtonUp(c);
    case FilterMessage::LButtonDblClk:
        return DoubleClick(c);
    case FilterMessage::KeyDown:
        return KeyDown(c);
    case FilterMessage::KeyUp:
        return KeyUp(c);
    default:
        return Make(FilterVerdict::Pass);
    }
}
