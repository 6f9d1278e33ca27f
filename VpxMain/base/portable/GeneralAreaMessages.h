// The private window messages (WM_APP range) between the general area and the layout window, and the
// general area's event codes. Heap records posted with them belong to the receiver (CLayoutHeapCount.h).
#pragma once
#include "ui/base/portable/PendantMessages.h"

#include <cstdint>

// PP_CMD_FOCUS (PendantMessages.h) asks the layout window for the focus.

inline constexpr uint32_t WM_PP_KEY_PULSE = 0x8001;      // none
inline constexpr uint32_t WM_PP_AREA_BUTTON = 0x8004;    // wparam: heap CAreaButtonCode
inline constexpr uint32_t WM_PP_INPUT_RESULT = 0x8005;   // wparam: InputResult, owned by the sender
inline constexpr uint32_t WM_PP_INPUT_ACTIVE = 0x8006;   // wparam 1 started / 0 ended, lparam 1 also 0x80
inline constexpr uint32_t WM_PP_BLOCK_INPUT = 0x8007;    // wparam non-zero blocks keys and clicks, 0 ends it
inline constexpr uint32_t WM_PP_KEY_MODE = 0x8008;       // wparam key mode
inline constexpr uint32_t WM_PP_KEY_MODE_RESET = 0x8009; // wparam: token of a KeyModeWords, or 0
inline constexpr uint32_t WM_PP_LAYOUT_FLAG = 0x800A;    // wparam bits, lparam 1 set / 0 clear
inline constexpr uint32_t WM_PP_INPUT_CANCEL = 0x800C;   // none
inline constexpr uint32_t WM_PP_KEYPAD_SHOWN = 0x800E;   // wparam 1 a keypad opened / 0 closed
inline constexpr uint32_t WM_PP_RELAY_CLICKS_1 = 0x8015; // wparam non-zero sets, 0 clears
inline constexpr uint32_t WM_PP_RELAY_CLICKS_2 = 0x8016; // likewise
inline constexpr uint32_t WM_PP_AREA_COMMAND =
    0x8051; // of the general area's windows, re-posted as WM_PP_COMMAND
inline constexpr uint32_t WM_PP_APP_NOTICE = 0x8052; // likewise
// The reports of the external programs (LayoutMessages.h), and a docked program's forced end: wparam
// kExtAppTimeoutReport (ExternalAppRules.h), lparam the token of its TimeoutReport.
inline constexpr uint32_t WM_PP_EXTAPP = 0x8053;
inline constexpr uint32_t WM_PP_HIDE_MAIN_MENU = 0x8082; // none
inline constexpr uint32_t WM_PP_LOCKED_INPUT = 0x8141;   // wparam 1
// The tag list to its answer window: wparam PP_CMD_FOCUS_LEFT, PP_CMD_TAG_CHOSEN (lparam the item's value)
// or PP_CMD_RESUME_MENU (Esc).
inline constexpr uint32_t WM_PP_TAG_LIST = 0x8070;
inline constexpr uint32_t PP_CMD_TAG_CHOSEN = 0x8111;

// The two key words of a hosted program's key-mode change.
struct KeyModeWords {
    uint32_t words[2];
};

// Event codes a hosted program's window sends up through WM_PP_APP_NOTICE, re-posted to the layout window
// as WM_PP_COMMAND.
inline constexpr uint32_t PP_CMD_MEMORY_ALERT = 0x810F;
inline constexpr uint32_t PP_CMD_STATUS_ITEMS = 0x8133;
inline constexpr uint32_t PP_CMD_AREA_REFRESH = 0x8136;
inline constexpr uint32_t PP_CMD_TOGGLE_MENU = 0x813A;

// The general area asks the layout window, sent as WM_PP_COMMAND: whether remote operation is active
// (answer 1 or 0), and to pass a slot's setting change (lparam 1 font, 2 language) to the remote server.
inline constexpr uint32_t PP_CMD_REMOTE_ACTIVE = 0x8137;
inline constexpr uint32_t PP_CMD_REMOTE_SETTING = 0x8138;
