// Private window messages of the pendant screen (WM_APP range) that the core's dialogs use.
#pragma once
#include <cstdint>

// Layout commands to the layout window: wparam the sub-id, lparam a value.
inline constexpr uint32_t WM_PP_COMMAND = 0x8050;
// The main dialog's held key 0x9C asks for the assist menu.
inline constexpr uint32_t PP_CMD_ASSIST_MENU = 0x8135;
// To the open modal dialog: a controller error ends it with 100 (the error dialog is shown after it).
inline constexpr uint32_t WM_PP_ERROR_DIALOG = 0x8140;
// To the open modal dialog: a new controller request ends it with 101.
inline constexpr uint32_t WM_PP_CLOSE_DIALOG = 0x8143;
// The modeless alert to its owner: wparam the alert's request value, lparam the button (2109, 2110).
inline constexpr uint32_t WM_PP_ALERT_CLOSED = 0x8081;

// The main menu's events to the layout window: wparam the event, lparam a heap CMenuData or 0.
inline constexpr uint32_t WM_PP_MAIN_MENU = 0x8010;
// The same events of the pull-down bar.
inline constexpr uint32_t WM_PP_PULLDOWN = 0x8020;
inline constexpr uint32_t PP_CMD_ITEM_EXECUTED = 0x8102;
inline constexpr uint32_t PP_CMD_SUBMENU_CLOSED = 0x8103;
inline constexpr uint32_t PP_CMD_TOP_ITEM_EXECUTED = 0x8107;
// Sent: a component asks for the focus; 0 allows it to act, any other answer refuses.
inline constexpr uint32_t PP_CMD_FOCUS = 0x810C;
// Posted by a panel or pop-up when it loses the focus.
inline constexpr uint32_t PP_CMD_FOCUS_LEFT = 0x8106;
inline constexpr uint32_t PP_CMD_IFPANEL_LEFT = PP_CMD_FOCUS_LEFT;
// The status and message areas to the layout window: wparam the event, lparam a value.
inline constexpr uint32_t WM_PP_STATUS_AREA = 0x8030;
inline constexpr uint32_t WM_PP_MESSAGE_AREA = 0x8040;
// Within the message area: the message list's keys (wparam key, lparam position) and its change of
// selection, to the list panel's owner.
inline constexpr uint32_t WM_PP_MSGLIST_KEY = 0x8043;
inline constexpr uint32_t WM_PP_MSGLIST_CHANGED = 0x811B;
// The help press of the message list (lparam the message's command value).
inline constexpr uint32_t PP_CMD_MESSAGE_HELP = 0x8108;

// The instruction-list menu's events to its notify window: wparam the event, lparam a heap CMenuData or
// a plain value (PP_CMD_INST_CANCEL 1, PP_CMD_FOCUS and PP_CMD_RESUME_MENU 0).
inline constexpr uint32_t WM_PP_INST_MENU = 0x8060;
inline constexpr uint32_t PP_CMD_INST_CANCEL = 0x800C;
inline constexpr uint32_t PP_CMD_SUBITEM_FOCUSED = 0x8105;
inline constexpr uint32_t PP_CMD_ITEM_ENTERED = 0x8109;
inline constexpr uint32_t PP_CMD_SUBITEM_ENTERED = 0x810A;
inline constexpr uint32_t PP_CMD_ITEM_FOCUSED = 0x810B;
inline constexpr uint32_t PP_CMD_SUBITEM_CHOSEN = 0x8110;
inline constexpr uint32_t PP_CMD_RESUME_MENU = 0x8112;

// The launcher panels to their notify window: wparam WM_PP_BUTTON_CLICK (a press) or WM_PP_BUTTON_UP
// (a release), lparam the button's id.
inline constexpr uint32_t WM_PP_LAUNCHER = 0x8090;

// The simple menu to the layout window: wparam the event, lparam a heap CSimpleMenuData or 0.
inline constexpr uint32_t WM_PP_SIMPLE_MENU = 0x8091;
inline constexpr uint32_t PP_CMD_SIMPLE_REGISTER = 0x812A;
inline constexpr uint32_t PP_CMD_SIMPLE_EDIT = 0x812B;
inline constexpr uint32_t PP_CMD_SIMPLE_RELAY = 0x812F;
inline constexpr uint32_t PP_CMD_SIMPLE_ITEM = 0x8130;
