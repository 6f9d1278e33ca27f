// Private messages that the pendant's buttons post to their panel (WM_APP range). Buttons never act on
// keys or clicks themselves: the panel decides what they mean.
#pragma once
#include "ui/widgets/portable/WidgetProfile.h"

#include <cstdint>

// wparam the window that lost the focus, lparam the paging button that took it (both 0 when none).
inline constexpr uint32_t WM_PP_BUTTON_FOCUS = 0x8013;
// A press or double click: wparam the button's control id (0 from a windowless panel), lparam its item
// data, its id or -1 (nothing hit), or the paging button's id.
inline constexpr uint32_t WM_PP_BUTTON_CLICK = 0x8104;
// The mouse moved over a paging button that is not selected: wparam item data, lparam control id.
inline constexpr uint32_t WM_PP_BUTTON_HOVER = 0x8106;
// A navigation key: wparam the virtual key, lparam 0. The numbers are the pendant's; a button posts its
// profile's numbers (WidgetProfile::buttonKeyMessage), which its panel reads through ButtonKeyMessage.
inline constexpr uint32_t WM_PP_BUTTON_KEY = kPendantWidgets.buttonKeyMessage;
// The release of Down: wparam 40, lparam 1.
inline constexpr uint32_t WM_PP_BUTTON_KEYUP = kPendantWidgets.buttonKeyUpMessage;

// A message as a panel of the profile's buttons reads it: the buttons' key messages become
// WM_PP_BUTTON_KEY and WM_PP_BUTTON_KEYUP, and those numbers, when the profile's buttons do not post them,
// become 0 (no message of the buttons); any other message stays.
constexpr uint32_t ButtonKeyMessage(const WidgetProfile& profile, uint32_t message) {
    if (message == profile.buttonKeyMessage) return WM_PP_BUTTON_KEY;
    if (message == profile.buttonKeyUpMessage) return WM_PP_BUTTON_KEYUP;
    if (message == WM_PP_BUTTON_KEY || message == WM_PP_BUTTON_KEYUP) return 0;
    return message;
}
// The release of a pressed button: a launcher button (wparam 0, lparam its control id) or an
// instruction-list sub button (wparam sub id, lparam control id).
inline constexpr uint32_t WM_PP_BUTTON_UP = 0x811C;
// Within the simple menu, to its tab menu: a tab chosen (wparam tab key, lparam tab index), a relayed
// message, an item chosen (wparam tab key, lparam item id).
inline constexpr uint32_t WM_PP_TAB_SELECT = 0x812D;
inline constexpr uint32_t WM_PP_TAB_RELAY = 0x812F;
inline constexpr uint32_t WM_PP_TAB_ITEM = 0x8130;

// Control ids of the paging buttons at a panel's top right.
inline constexpr int kPagingUpId = 2001;
inline constexpr int kPagingDownId = 2002;

// Between the instruction-list menu and its sub-menus and sub buttons.
// A sub-menu closed by Esc (posted; wparam its top item id) and one that executed an item and hid
// (sent; wparam the top item id, lparam 1). The cancel shares its number with the layout window's
// input cancel, which goes to another receiver.
inline constexpr uint32_t WM_PP_SUBMENU_CANCEL = 0x800C;
inline constexpr uint32_t WM_PP_SUBMENU_DONE = 0x8012;
// A sub button released without its press (pressed: WM_PP_BUTTON_UP); wparam sub id, lparam control id.
inline constexpr uint32_t WM_PP_BUTTON_UP_UNPRESSED = 0x8062;
