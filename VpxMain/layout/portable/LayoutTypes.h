// The layout window's numbers: its screen areas, the entry word handed to the general area, the main
// dialog's state flags and the layout flags.
#pragma once
#include <cstdint>

// Screen areas, the index into the layout window's area table. 8 stands for no area; as an argument of
// the focus operations it stands for the general area.
enum LayoutArea : int {
    AREA_MAIN_MENU = 0,
    AREA_PULLDOWN = 1,
    AREA_STATUS = 2,
    AREA_GENERAL = 3,
    AREA_MESSAGE = 4,
    AREA_LAUNCHER = 5,
    AREA_SIMPLE_MENU = 6,
    AREA_LAUNCHER_2 = 7,
    AREA_NONE = 8,
};
inline constexpr int kLayoutAreaCount = 8;

// Flags of the entry word that goes with the focus to and from the general area.
inline constexpr uint16_t kEntryCycled = 0x100;       // by cycling, or after the main menu was hidden
inline constexpr uint16_t kEntryExplicit = 0x200;     // an explicit request (or a locked or asked leave)
inline constexpr uint16_t kEntryReturned = 0x2000;    // back from a modal dialog or the simple menu
inline constexpr uint16_t kEntryInputLayout = 0x4000; // input active while layout flags 1 and 2 are set
inline constexpr uint16_t kEntryRefusedBusy = 0x8000; // a request refused because the dialog is busy

// The main dialog's state-flag word.
inline constexpr uint32_t kStateProtectTouch = 0x0001; // mouse input consumed (controller 0xF8)
inline constexpr uint32_t kStateProtectKey = 0x0002;   // keys consumed, key mode 8 (controller 0xF9 = 1)
inline constexpr uint32_t kStateInput = 0x0004;        // input active
inline constexpr uint32_t kStateBlocked = 0x0008;      // key and mouse input consumed
inline constexpr uint32_t kStateSpareInput = 0x0010;   // never set; tested with the input flags
inline constexpr uint32_t kStateKeyLock = 0x0020;      // 0x9C consumed, no Tab cycling (controller 0xF9 = 2)
inline constexpr uint32_t kStateExternalApp = 0x0040;  // an external program in front: key mode frozen
inline constexpr uint32_t kStateInputFocus = 0x0080;   // with 0x04: key mode 6, clicks ask for the focus
inline constexpr uint32_t kStateBusy = 0x0100;         // busy: key and mouse input consumed
inline constexpr uint32_t kStateKeypadShown = 0x0200;  // keypad open: clicks to the general area, key mode 2
// Two more flags a general-area component may set (WM_PP_RELAY_CLICKS_1 / _2): clicks relayed to the general
// area, and the general area takes the focus when the message lock ends.
inline constexpr uint32_t kStateRelayClicks1 = 0x0800;
inline constexpr uint32_t kStateRelayClicks2 = 0x1000;

// Layout flags (a byte): both set while an instruction request holds the general area.
inline constexpr uint8_t kLayoutFlag1 = 0x01;
inline constexpr uint8_t kLayoutFlag2 = 0x02;
inline constexpr bool BothLayoutFlags(uint8_t flags) { return (flags & 0x03) == 0x03; }

// Key-mode states (also the index of the link's key mask); -1 keeps the state, -2 asks for the previous.
inline constexpr int kKeyModeKeep = -1;
inline constexpr int kKeyModePrevious = -2;
