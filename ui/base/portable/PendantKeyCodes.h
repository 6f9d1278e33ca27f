// The pendant's own keys as key codes (outside the PC keyboard's virtual keys), named by what the screen does
// with them. The key matrix, the key sheet and the remote key table place them by these codes.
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

// The keys that belong to the pendant as a whole rather than to the window with the focus: 0 (the link's
// pulse), Tab (0x09) and the menu, panel and pass-through keys. Dialogs post them on to their owner, and
// the application keeps their held state.
inline constexpr bool IsPendantWideKey(uint64_t code) {
    return code == 0 || code == 0x09 || code == kKeyPanelSelect || code == kKeyPassThrough ||
           code == kKeySimpleMenu || code == kKeyMainMenu;
}
