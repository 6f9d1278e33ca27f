// The private window messages of the pendant screen (WM_APP range) that reach the layout window, and
// their event codes. Heap records posted with them belong to the receiver (LayoutHeapRecords.h).
#pragma once
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <cstdint>

inline constexpr uint32_t WM_PP_SET_AREA = 0x800B; // wparam area
// WM_PP_INPUT_CANCEL (0x800C, GeneralAreaMessages.h).
// WM_PP_KEYPAD_SHOWN, WM_PP_RELAY_CLICKS_1 and _2 (GeneralAreaMessages.h).
// WM_PP_MAIN_MENU (0x8010), WM_PP_PULLDOWN (0x8020) and their events PP_CMD_ITEM_EXECUTED,
// PP_CMD_SUBMENU_CLOSED, PP_CMD_TOP_ITEM_EXECUTED and PP_CMD_FOCUS (PendantMessages.h).
// WM_PP_STATUS_AREA (0x8030), WM_PP_MESSAGE_AREA (0x8040): wparam event.
// WM_PP_COMMAND (0x8050): wparam sub-id, lparam value.
// WM_PP_EXTAPP (0x8053, GeneralAreaMessages.h): reports of the external programs.
// WM_PP_ALERT_CLOSED (0x8081, PendantMessages.h): lparam the button pressed.
// WM_PP_LAUNCHER (0x8090, PendantMessages.h).
// WM_PP_SIMPLE_MENU (0x8091) and its events PP_CMD_SIMPLE_* (PendantMessages.h).
inline constexpr uint32_t WM_PP_RAISE_MAIN = 0x8094; // wparam PP_CMD_FOCUS
// WM_PP_ERROR_DIALOG (0x8140): wparam 1 from the error dialog's OK button; (2, 0) ends a modal dialog.
inline constexpr uint32_t WM_PP_REOPEN_ERROR = 0x8142; // none
// WM_PP_CLOSE_DIALOG (0x8143).

// Event codes.
// PP_CMD_MEMORY_ALERT, PP_CMD_STATUS_ITEMS, PP_CMD_AREA_REFRESH, PP_CMD_TOGGLE_MENU (GeneralAreaMessages.h).
inline constexpr uint32_t PP_CMD_RAISE = 0x8121;
// PP_CMD_ASSIST_MENU (0x8135).
// WM_PP_BUTTON_UP (0x811C, WidgetMessages.h).
