// The controller records that the layout window reads itself, and the small rules about their codes.
//
// Records are read through RecordView: a field past the data reads as 0, a walk stops at the last whole
// entry, a text at its field's width.
#pragma once
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/pane/portable/WinAreaRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The controller's start-up parameters (VPX_STARTUP_PRM_CODE and VPX_UPDATE_PRM_CODE).
struct StartupParams {
    uint16_t level = 0; // the controller's parameter-record level
    uint8_t p[17] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    uint16_t w1 = 30;
    uint16_t w2 = 0; // controller parameter 1058, handed to the link
    uint8_t b3 = 0;  // controller parameter 360: the robot-move switches' permission
    uint16_t updateLevel = 0;
    uint8_t updateByte = 0; // U
};
// The defaults, except B3, which is not defaulted.
void ResetStartupParams(StartupParams& params);
// Level from offset 134 when it is 24 or more (else 24, with update level 7); P0-P16 from offsets
// 8-24, W1 and W2 from 28 and 30, B3 from 33.
void ApplyStartupParamRecord(StartupParams& params, const RecordView& record);
// The update level of the data store's last update parameters when it is higher; U from their panel byte.
void ApplyUpdateParams(StartupParams& params, const UpdateParams& update);
// Tests of the start-up record (Pn is the record's payload byte n). The manual flags: P1 when its bit 0
// or 1 is set, else 0. A program-menu mode (1, 4 or 8): 0 unless P4 bit 0 is set or P7 is 1; then 1 when
// P4 has a bit of the mode, else P7, P10 or P11 is 1 for mode 1, 8 or 4. A controller-defined item
// (mask 1 one-touch, 2 auto-run): P5 non-zero and P12 holding a bit of the mask.
int StartupManualFlags(const StartupParams& params);
int StartupModeEnabled(const StartupParams& params, int mode);
int StartupItemDefined(const StartupParams& params, uint32_t mask);

// VPX_PENDANT_STYLE_CODE.
struct PendantStyle {
    uint32_t pattern = 0;
    uint32_t fonts[5] = {}; // bit 7 bold, bits 0-6 the controller's font code
    uint32_t mainMenuSize = 0;
    uint32_t pulldownSize = 0;
    uint32_t mainMenuShown = 0;
    uint32_t instListSize = 0;
};
PendantStyle DecodePendantStyle(const RecordView& record);
// A button size code of the pendant style (bit 7 bold): 0 -> size 2, 1 -> 3, 2 -> 1; other codes keep
// the current size.
int ButtonSizeFromStyleCode(uint32_t code, int current);

// USER_MENU_INFORMATION_CODE: entries of 28 bytes from offset 12 (24 bytes of text, 3 not read, the
// item number); item n belongs to tab n / 8 + 1.
struct UserMenuItem {
    char text[25] = {};
    uint8_t item = 0;
    int tab = 1;
};
struct UserMenuInfo {
    uint8_t menuValue = 0;
    std::vector<UserMenuItem> items;
};
UserMenuInfo DecodeUserMenuInfo(const RecordView& record);

// USER_MENU_INDICATION_CODE: one byte per tab from offset 12, bit k = item 8 x tab index + k shown.
struct UserMenuIndication {
    uint8_t captionSelector = 0;
    std::vector<uint8_t> tabBits;
};
UserMenuIndication DecodeUserMenuIndication(const RecordView& record);

// The input type of an input request's start or end code (text 1, numeric 2, selection 3,
// confirmation 4, type 6, user dialog 10), -1 for any other code.
int InputTypeOfCode(uint16_t code);
bool IsInputStartCode(uint16_t code);
bool IsInputEndCode(uint16_t code);
// An end matches the running input of its own type; the numeric end also types 5, 7, 9 and 11, the
// selection end also type 8.
bool InputEndMatches(int endType, int activeType);

// The code reported to the launcher for a link state: the state itself for 0x1004 or when P13 is set,
// else the lost-link form (0x1001 -> 0x2001, 0x1005 -> 0x2005, ...).
int32_t LostLinkReportCode(int32_t state, uint8_t p13);

// The main-menu packets. An entry is 32 bytes from offset 16: 24 bytes of text, the item id, the icon key
// and (sub-items) the data. Counts are the controller's: a walk stops at the data's end, and a count past
// what one slot can hold is clamped to it.
struct MenuEntry {
    char text[25] = {};
    uint16_t id = 0;
    uint16_t iconKey = 0;
    uint16_t data = 0;
};
// QV_TOP_MENU_INFO_COMMAND_CODE and QV_SUB_MENU_INFO_COMMAND_CODE (the top item only in the latter).
struct MenuInfo {
    uint16_t captionSlot = 0;
    uint16_t style = 0;   // top items: 1 the reduced main menu
    uint16_t topItem = 0; // sub-items: whose sub-menu
    std::vector<MenuEntry> entries;
};
MenuInfo ReadTopMenuInfo(const RecordView& record);
MenuInfo ReadSubMenuInfo(const RecordView& record);
// QV_TOP_MENU_DISP_COMMAND_CODE (ids from offset 12) and QV_SUB_MENU_DISP_COMMAND_CODE (from 16).
struct MenuDisplay {
    uint16_t captionSlot = 0;
    uint16_t topItem = 0;
    std::vector<uint16_t> ids;
};
MenuDisplay ReadTopMenuDisplay(const RecordView& record);
MenuDisplay ReadSubMenuDisplay(const RecordView& record);

// QV_OMENU_DATA_CODE: the bar's captions, a count at 8 and from 10 one text of captions separated by
// ",". The text ends at its zero, or at the data's end when the controller sent none; at most count
// captions are taken, each cut at 16 bytes. Empty captions stay in their place (a blank first caption
// means the bar takes no focus).
struct PulldownCaptions {
    uint16_t count = 0;
    std::vector<std::string> captions; // code page 932 bytes
};
PulldownCaptions ReadPulldownCaptions(const RecordView& record);

// QV_PULLDOWN_DATA_CODE: a count at 8, the 1-based top index at 10, from 12 entries of 24 bytes of text.
struct PulldownItems {
    uint16_t topIndex = 0;
    std::vector<std::string> items;
};
PulldownItems ReadPulldownItems(const RecordView& record);
