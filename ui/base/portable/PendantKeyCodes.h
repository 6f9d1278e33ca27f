// The pendant's own keys as key codes (outside the PC keyboard's virtual keys), named by what the screen does
// with them. The key matrix, the key sheet and the remote key table place them by these codes. Below them,
// the PC keyboard's virtual keys that portable code reads, with their Win32 values.
#pragma once
#include <cstdint>

// Held, Up and Down combine with it instead of moving between buttons; released alone, it shows or hides
// the main menu.
inline constexpr uint32_t kKeyMainMenu = 0x9D;
// Released within two seconds it shows or hides the simple menu; held longer it opens the assist menu.
inline constexpr uint32_t kKeySimpleMenu = 0x9C;
// Presses the interface panel's selected item while it is held; the key sheet latches it.
inline constexpr uint32_t kKeyPanelSelect = 0x98;
// Passes every screen filter; a hosted program's window hands it to the controller through the key packet.
inline constexpr uint32_t kKeyPassThrough = 0x99;
// The page key of the keyboard and value dialogs.
inline constexpr uint32_t kKeyPage = 0x9A;
// While it is held, Tab does not cycle the focus (the main dialog's Tab filter); a hosted program's
// window hands it to the controller through the key packet.
inline constexpr uint32_t kKeyTabGuard = 0x802A;

// The PC keyboard's virtual keys that portable code reads (it has no Windows header to take them from).
inline constexpr uint32_t kKeyTab = 0x09;
inline constexpr uint32_t kKeyEscape = 0x1B;
inline constexpr uint32_t kKeySpace = 0x20;
inline constexpr uint32_t kKeyLeft = 0x25;
inline constexpr uint32_t kKeyUp = 0x26;
inline constexpr uint32_t kKeyRight = 0x27;
inline constexpr uint32_t kKeyDown = 0x28;

// The keys that belong to the pendant as a whole rather than to the window with the focus: 0 (the link's
// pulse), Tab and the menu, panel and pass-through keys. Dialogs post them on to their owner, and
// the application keeps their held state.
inline constexpr bool IsPendantWideKey(uint64_t code) {
    return code == 0 || code == kKeyTab || code == kKeyPanelSelect || code == kKeyPassThrough ||
           code == kKeySimpleMenu || code == kKeyMainMenu;
}
