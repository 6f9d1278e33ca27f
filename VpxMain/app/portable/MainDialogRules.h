// The main dialog's rules that need no window: where it goes on the screen, the version text of its
// title, the five-minute safety window, the safety gate of robot moves, the mode key's start position and
// the steps of a close.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The saved top-left corner when it lies on the screen (LEFT and TOP above 0 and at most the screen
// size minus 50), else horizontally centred at the top: LEFT = width / 2 - 320, TOP = 0.
void ClampMainWindowPosition(int32_t& left, int32_t& top, int32_t screenWidth, int32_t screenHeight);

// "Ver." followed by the digits and dots of a file version in order, other characters skipped, up to
// the first "-".
std::u16string MakeVersionText(std::u16string_view fileVersion);

// The safety confirmation holds for five minutes: 1 when there is no stamp yet (the first robot move
// asks) or it is more than 300 seconds old (the stamp stays); a younger stamp is renewed to now and
// gives 0.
int SafetyWindowExpired(int64_t& stamp, int64_t now);
inline constexpr int64_t kSafetyWindowSeconds = 300;

// The gate of a robot move made with Ctrl held, the strip's switch and the key sheet's move keys alike.
// While the safety window holds, the move goes on. When it has run out, the press only renews it: in the
// teach position the operator is asked whether the safety area is clear (Yes stamps the window, No
// leaves it); outside teach nothing is asked and the window is stamped. Either way nothing is pressed by
// that click. With no stamp at all, teach asks in the same way, while outside teach the move goes on at
// once and stamps nothing, so that the first moves after a change to teach are still asked.
// true: press the key.
bool PassRobotMoveSafety(int64_t& stamp, int64_t now, bool teachPosition,
                         const std::function<bool()>& askOperator);

// Pendant codes of the mode key and the code pressed at start for the /L position: 2 teach, 3 play,
// anything else remote.
inline constexpr uint32_t kModeRemote = 0x802F;
inline constexpr uint32_t kModePlay = 0x802E;
inline constexpr uint32_t kModeTeach = 0x802D;
uint32_t ModeKeyForStart(uint8_t position);

// What a close of the main dialog (WM_CLOSE) does next. A close can arrive inside any modal loop of the
// dialog's thread (the debug console's close is posted from a thread of the system's), and a question the
// close asks runs a modal loop of its own, in which another close can arrive.
enum class CloseStep {
    Ignore,          // the close sequence has begun: it runs once
    EndDialogsFirst, // end every modal dialog, then close again from the dialog's own loop
    Ask,             // ask the operator first
    Run,             // run the close sequence now
};
struct CloseState {
    bool sequenceBegun = false;  // the close sequence has begun (or run)
    bool consoleClosing = false; // the debug console was closed: Windows ends the process within seconds
    bool exitBegun = false;      // the end is decided already (a lost link, a reported exit): nothing to ask
    bool modalOpen = false;      // a modal dialog or message box of the pendant is open
    bool answered = false;       // the operator said to close
};
// A close begun asks nothing more and runs once. After the console's close nothing is asked, since the
// operator might not answer within the seconds Windows waits, but the sequence waits until no modal dialog
// is left: it deletes the screen whose dialogs those are, while their loops are still on the stack.
CloseStep NextCloseStep(const CloseState& state);
