// The main dialog's input filter: what each key and mouse message does in each state of the dialog.
#include "VpxMain/layout/portable/InputFilterRules.h"
#include "VpxMain/layout/portable/LayoutTypes.h"

#include <gtest/gtest.h>

namespace {

// The numbers match the Windows virtual-key codes, so 0x26 is the Up arrow and 0x41 the letter A.
constexpr uint32_t kTab = 0x09, kEnter = 0x0D, kEsc = 0x1B, kSpace = 0x20, kUp = 0x26, kLetterA = 0x41;

// Everything but the message and the state flags stays at the defaults of FilterContext. A case
// that needs a further condition, such as the strip or the message lock, gets a named context that
// sets it before the table.
FilterContext Mouse(FilterMessage message, uint32_t flags = 0) {
    FilterContext c;
    c.message = message;
    c.stateFlags = flags;
    return c;
}

// The repeat flag stays at its default, so a key built here counts as a first press. That matters
// on key down, where a first press cancels the touch and a repeated one does not.
FilterContext Key(FilterMessage message, uint32_t key, uint32_t flags = 0) {
    FilterContext c;
    c.message = message;
    c.key = key;
    c.stateFlags = flags;
    return c;
}

// The effects are the complete expected set of bits, not a minimum. A case that expects 0
// therefore also proves that the message triggers nothing.
struct Case {
    const char* what;
    FilterContext context;
    FilterVerdict verdict;
    uint32_t effects;
};

// Both values are compared exactly, so an extra effect fails just like a missing one: a plain
// click that also returned kFxTouchDown would fail against kFxPostPrtScrn. EXPECT is used instead
// of ASSERT, so one wrong case does not hide the later ones.
void Check(const Case& c) {
    FilterDecision d = DecideInput(c.context);
    EXPECT_EQ(d.verdict, c.verdict) << c.what;
    EXPECT_EQ(d.effects, c.effects) << c.what << ": effects 0x" << std::hex << d.effects;
}

// A first key press that gets past protection, start-up and the message lock carries both bits.
// Releases differ: Tab up carries both, while 0x9C and 0x9D up carry only kFxCancelTouchGesture.
constexpr uint32_t kCancels = kFxCancelTouchGesture | kFxCancelTouchInput;

TEST(InputFilter, MouseMessages) {
    FilterContext strip = Mouse(FilterMessage::LButtonDown);
    strip.inStrip = true;
    // Start-up is set together with the strip so that the case proves the order: the strip is
    // decided first. With the start-up rule first, the click would be consumed with a warning, as
    // in the next context.
    strip.startingUp = true;
    FilterContext startingUp = Mouse(FilterMessage::LButtonDown);
    startingUp.startingUp = true;
    FilterContext locked = Mouse(FilterMessage::LButtonDown);
    locked.messageLock = true;
    FilterContext upPressed = Mouse(FilterMessage::LButtonUp, kStateBusy);
    // The dialog is busy as well, and the release is still forwarded. An item that was pressed
    // before thus gets its matching release and does not stay down.
    upPressed.panelPressed = true;
    FilterContext upStarting = Mouse(FilterMessage::LButtonUp);
    upStarting.startingUp = true;
    FilterContext upLocked = Mouse(FilterMessage::LButtonUp);
    upLocked.messageLock = true;
    // Windows can deliver the second press of a quick pair as a double click in place of a button
    // down. Without a rule of its own, that second touch of the strip would be consumed like other
    // double clicks.
    FilterContext stripAgain = Mouse(FilterMessage::LButtonDblClk);
    stripAgain.inStrip = true;
    stripAgain.startingUp = true;

    // Each press outside the strip carries kFxPostPrtScrn, even when it is consumed; releases and
    // double clicks do not. Under the message lock a press therefore gives kFxPostPrtScrn |
    // kFxPostLockedInput, but a release only kFxPostLockedInput.
    const Case cases[] = {
        {"a click on the strip always works", strip, FilterVerdict::Pass, 0},
        {"a click during start-up warns", startingUp, FilterVerdict::Consume,
         kFxPostPrtScrn | kFxStartupWarning},
        {"a click while busy", Mouse(FilterMessage::LButtonDown, kStateBusy), FilterVerdict::Consume,
         kFxPostPrtScrn},
        {"a click with the touch protected", Mouse(FilterMessage::LButtonDown, kStateProtectTouch),
         FilterVerdict::Consume, kFxPostPrtScrn},
        {"a click under the message lock", locked, FilterVerdict::Consume,
         kFxPostPrtScrn | kFxPostLockedInput},
        {"a click while input asks for the focus",
         Mouse(FilterMessage::LButtonDown, kStateInput | kStateInputFocus), FilterVerdict::Consume,
         kFxPostPrtScrn | kFxPostFocusRequest},
        {"a click relayed to the general area", Mouse(FilterMessage::LButtonDown, kStateRelayClicks1),
         FilterVerdict::Pass, kFxPostPrtScrn | kFxTouchDown},
        {"a plain click", Mouse(FilterMessage::LButtonDown), FilterVerdict::Pass, kFxPostPrtScrn},
        {"a release goes to the general area", Mouse(FilterMessage::LButtonUp), FilterVerdict::Pass,
         kFxTouchUp},
        {"a release of a panel item is forwarded even while busy", upPressed, FilterVerdict::Consume,
         kFxForwardButtonUp},
        {"a release during start-up", upStarting, FilterVerdict::Consume, 0},
        {"a release under the lock", upLocked, FilterVerdict::Consume, kFxPostLockedInput},
        {"a release while input asks for the focus",
         Mouse(FilterMessage::LButtonUp, kStateInput | kStateInputFocus), FilterVerdict::Consume, 0},
        {"a double click during input asks for the focus", Mouse(FilterMessage::LButtonDblClk, kStateInput),
         FilterVerdict::Consume, kFxPostFocusRequest},
        {"a double click otherwise", Mouse(FilterMessage::LButtonDblClk), FilterVerdict::Consume, 0},
        {"a quick second touch of the strip is a press too", stripAgain, FilterVerdict::Pass, 0},
        {"other messages", Mouse(FilterMessage::Other, kStateBusy), FilterVerdict::Pass, 0},
    };
    for (const Case& c : cases) Check(c);
}

TEST(InputFilter, KeysDown) {
    // Enter normally gives Dispatch with kCancels. Using it for the lock and start-up contexts
    // shows that these conditions replace the key's own rule and also suppress the cancelling of
    // the touch.
    FilterContext locked = Key(FilterMessage::KeyDown, kEnter);
    locked.messageLock = true;
    FilterContext starting = Key(FilterMessage::KeyDown, kEnter);
    starting.startingUp = true;
    FilterContext repeat = Key(FilterMessage::KeyDown, kUp);
    repeat.repeat = true;
    FilterContext tabFiltered = Key(FilterMessage::KeyDown, kTab);
    tabFiltered.tabFiltered = true;
    // This and the next two contexts each add one condition that keeps 0x9C from arming the hold
    // timer. The key still passes and still cancels the touch; only kFxArmHoldTimer is dropped.
    // Key down looks at systemShift, whereas key up looks at pendantShift.
    FilterContext shift9C = Key(FilterMessage::KeyDown, 0x9C);
    shift9C.systemShift = true;
    FilterContext transfer9C = Key(FilterMessage::KeyDown, 0x9C);
    transfer9C.transferBusy = true;
    FilterContext armed9C = Key(FilterMessage::KeyDown, 0x9C);
    armed9C.holdTimerArmed = true;

    // The verdict and the effects are independent: a letter is consumed and yet cancels the touch.
    // Protection, start-up and the lock come before that step, so their rows have no kCancels.
    const Case cases[] = {
        {"keys protected", Key(FilterMessage::KeyDown, kEnter, kStateProtectKey), FilterVerdict::Consume, 0},
        {"keys during start-up", starting, FilterVerdict::Consume, 0},
        {"a key under the lock", locked, FilterVerdict::Consume, kFxPostLockedInput},
        {"a letter never reaches a window", Key(FilterMessage::KeyDown, kLetterA), FilterVerdict::Consume,
         kCancels},
        {"Space passes", Key(FilterMessage::KeyDown, kSpace), FilterVerdict::Pass, kCancels},
        {"0x99 passes", Key(FilterMessage::KeyDown, 0x99), FilterVerdict::Pass, kCancels},
        {"Enter is dispatched without dialog navigation", Key(FilterMessage::KeyDown, kEnter),
         FilterVerdict::Dispatch, kCancels},
        {"Esc likewise", Key(FilterMessage::KeyDown, kEsc), FilterVerdict::Dispatch, kCancels},
        {"a repeated arrow does not cancel the touch", repeat, FilterVerdict::Dispatch, 0},
        {"Tab is held: key mode 1", Key(FilterMessage::KeyDown, kTab), FilterVerdict::Consume,
         kCancels | kFxTabHeld | kFxKeyMode1},
        {"Tab while 0x802A is down", tabFiltered, FilterVerdict::Consume, kCancels},
        {"0x98 presses the panel's item", Key(FilterMessage::KeyDown, 0x98), FilterVerdict::Pass,
         kCancels | kFxPanelKeyHeld | kFxPanelKeyDown},
        {"0x9C arms the 2 s timer", Key(FilterMessage::KeyDown, 0x9C), FilterVerdict::Pass,
         kCancels | kFxArmHoldTimer},
        {"0x9C with Shift does not", shift9C, FilterVerdict::Pass, kCancels},
        {"0x9C during a file transfer does not", transfer9C, FilterVerdict::Pass, kCancels},
        {"0x9C with the timer armed does not again", armed9C, FilterVerdict::Pass, kCancels},
        {"0x9C during input", Key(FilterMessage::KeyDown, 0x9C, kStateInput), FilterVerdict::Consume,
         kCancels},
        {"0x9C with the key lock", Key(FilterMessage::KeyDown, 0x9C, kStateKeyLock), FilterVerdict::Consume,
         kCancels},
        {"0x9D is held: key mode 1", Key(FilterMessage::KeyDown, 0x9D), FilterVerdict::Pass,
         kCancels | kFxMainMenuKeyHeld | kFxKeyMode1},
    };
    for (const Case& c : cases) Check(c);
}

TEST(InputFilter, KeysUp) {
    FilterContext tabShift = Key(FilterMessage::KeyUp, kTab);
    tabShift.pendantShift = true;
    // First half of a combination: releasing Up while 0x9D is held is consumed and gives
    // kFxSetUpDownUsed. When 0x9D itself is released later, that mark arrives as upDownUsed and
    // kFxClearUpDownUsed takes the place of kFxToggleMainMenu.
    FilterContext upWithMainMenuKey = Key(FilterMessage::KeyUp, kUp);
    upWithMainMenuKey.mainMenuKeyHeld = true;
    FilterContext shift9C = Key(FilterMessage::KeyUp, 0x9C);
    shift9C.pendantShift = true;
    // A timer that is still armed at the release means a short press, which toggles the simple
    // menu. Once the timer has fired the flag is false, and the same release only clears the
    // timer.
    FilterContext armed9C = Key(FilterMessage::KeyUp, 0x9C);
    armed9C.holdTimerArmed = true;
    FilterContext combination = Key(FilterMessage::KeyUp, 0x9D);
    combination.upDownUsed = true;
    // These are the parts common to the Tab releases. The cases add what depends on the state: the
    // focus moves on, the key pulse starts, or, during input, neither, while the held mark and the
    // key mode are still undone.
    constexpr uint32_t kTabUp = kCancels | kFxTabReleased | kFxKeyModePrevious;
    constexpr uint32_t kMainMenuKeyUp = kFxCancelTouchGesture | kFxMainMenuKeyReleased | kFxKeyModePrevious;

    const Case cases[] = {
        {"Tab alone moves the focus on", Key(FilterMessage::KeyUp, kTab), FilterVerdict::Consume,
         kTabUp | kFxFocusNextArea},
        {"Tab with Shift starts the key pulse", tabShift, FilterVerdict::Consume, kTabUp | kFxStartKeyPulse},
        {"Tab during input does not cycle", Key(FilterMessage::KeyUp, kTab, kStateInput),
         FilterVerdict::Consume, kTabUp},
        {"Up with 0x9D held is a combination", upWithMainMenuKey, FilterVerdict::Consume, kFxSetUpDownUsed},
        {"Up alone passes", Key(FilterMessage::KeyUp, kUp), FilterVerdict::Pass, 0},
        {"0x98 up releases the panel's item", Key(FilterMessage::KeyUp, 0x98), FilterVerdict::Dispatch,
         kFxPanelKeyReleased | kFxPanelKeyUp},
        {"0x9C up with Shift registers", shift9C, FilterVerdict::Consume,
         kFxCancelTouchGesture | kFxPostSimpleRegister | kFxClearHoldTimer},
        {"a short 0x9C toggles the simple menu", armed9C, FilterVerdict::Consume,
         kFxCancelTouchGesture | kFxToggleSimpleMenu | kFxClearHoldTimer},
        {"0x9C after the timer fired does nothing more", Key(FilterMessage::KeyUp, 0x9C),
         FilterVerdict::Consume, kFxCancelTouchGesture | kFxClearHoldTimer},
        {"0x9C up during input", Key(FilterMessage::KeyUp, 0x9C, kStateInput), FilterVerdict::Consume,
         kFxCancelTouchGesture},
        {"0x9D alone toggles the main menu", Key(FilterMessage::KeyUp, 0x9D), FilterVerdict::Consume,
         kMainMenuKeyUp | kFxToggleMainMenu},
        {"0x9D after Up or Down does not", combination, FilterVerdict::Consume,
         kMainMenuKeyUp | kFxClearUpDownUsed},
        {"0x9D while input is blocked", Key(FilterMessage::KeyUp, 0x9D, kStateBlocked),
         FilterVerdict::Consume, 0},
        {"other keys pass", Key(FilterMessage::KeyUp, kLetterA), FilterVerdict::Pass, 0},
    };
    for (const Case& c : cases) Check(c);
}

} // namespace
