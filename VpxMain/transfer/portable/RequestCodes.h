// The request codes of the request channel and one wrapper per request. Wrappers without a reply answer
// the result of SendRequest (0 or -1); the others say what they answer.
#pragma once
#include <cstddef>
#include <cstdint>

// Codes named REQ_CODE_n have no meaning of their own beyond their wrapper RequestCoden.
enum RequestCode : uint16_t {
    REQ_MENU_SELECT = 1,
    REQ_CODE_3 = 3,
    REQ_INPUT_TEXT = 5,
    REQ_KEYBOARD_PAGE_END = 6,
    REQ_INPUT_NUMBER = 7,
    REQ_INPUT_SELECT = 8,
    REQ_INPUT_CONFIRM = 9,
    REQ_INPUT_LIST2 = 10,
    REQ_AREA_BUTTON = 11,
    REQ_PULLDOWN_TOP_ITEM = 13,
    REQ_PULLDOWN_SUB_ITEM = 14,
    REQ_INSTLIST_ITEM = 15,
    REQ_CODE_16 = 16,
    REQ_CODE_17 = 17,
    REQ_AREA_CLOSED = 18,
    REQ_TAG_LIST_SELECT = 19,
    REQ_CODE_20 = 20,
    REQ_AREA_UPDATE_DONE = 21,
    REQ_CODE_23 = 23,
    REQ_CODE_24 = 24,
    REQ_CODE_25 = 25,
    REQ_PENDANT_READY = 26,
    REQ_IFPANEL_SWITCH_ON = 27,
    REQ_IFPANEL_SWITCH_OFF = 28,
    REQ_IFPANEL_PAGE = 29,
    REQ_IFPANEL_VALUE = 30,
    REQ_LADDER_MONITOR_LINE = 31,
    REQ_LADDER_MONITOR_START = 32,
    REQ_LADDER_MONITOR_STOP = 33,
    REQ_LADDER_READ = 34,
    REQ_LADDER_WRITE = 35,
    REQ_LADDER_STORE = 36,
    REQ_PROGRAM_STATE = 37,
    REQ_AREA_CURSOR = 38,
    REQ_REGWORD_ADD = 39,
    REQ_REGWORD_DELETE = 40,
    REQ_REGWORD_CLEAR = 41,
    REQ_ZEROING_NOTICE = 42,
    REQ_SIMPLE_MENU = 43,
    REQ_MENU_PROGRAM = 44,
    REQ_EXTAPP_ENDED = 45,
    REQ_TOUCH_CELL = 46,
    REQ_TOUCH_SCROLL = 47,
    REQ_EXTAPP_LINK = 48,
    REQ_TOUCH_SETTINGS = 52,
    REQ_REMOTE_USERS = 110,
    REQ_USER_LEVEL = 128,
    REQ_PARAM_READ_139 = 139,
    REQ_PARAM_READ_141 = 141,
    REQ_PARAM_READ_142 = 142,
    REQ_PARAM_READ_147 = 147,
};

// The ladder image moved by REQ_LADDER_READ and REQ_LADDER_WRITE.
inline constexpr size_t kLadderImageBytes = 240640;
inline constexpr uint32_t kLadderChunks = 239;
inline constexpr size_t kLadderChunkBytes = 1011;
// Payload sizes of the remote-user records.
inline constexpr size_t kRemoteUserRecord = 40;
inline constexpr size_t kRemoteUserPage = 976;
inline constexpr size_t kTouchSettingsBytes = 32;
inline constexpr size_t kInputTextBytes = 132;
inline constexpr size_t kInputNumberBytes = 24;

// {u32 status, u32 value}: the value when the status is 0, else 0.
uint32_t RequestMenuSelect(uint16_t a, uint16_t b, uint16_t c);
int RequestCode3(uint32_t value);
// `text` is copied up to 132 bytes; the rest of the field is 0.
int RequestInputText(uint32_t a, const uint8_t* text, size_t textLength, uint16_t cancel);
int RequestKeyboardPageEnd(uint8_t lastPage);
int RequestInputNumber(uint32_t a, const uint8_t* value, size_t valueLength, uint16_t b);
int RequestInputSelect(uint32_t a, uint16_t index, uint16_t cancel);
int RequestInputConfirm(uint32_t a, uint16_t answer);
int RequestInputList2(uint16_t a);
int RequestAreaButton(uint32_t a, uint16_t buttonCode);
int RequestPulldownTopItem(uint16_t topItem, uint16_t b);
int RequestPulldownSubItem(uint16_t item, uint16_t flag);
int RequestInstListItem(uint16_t topItem, uint16_t subItem);
int RequestCode16(uint16_t item, uint16_t subItem);
int RequestCode17(uint16_t item, uint16_t subItem);
int RequestAreaClosed();
int RequestTagListSelect(uint16_t a);
// `buttonDown`: the triggering message was WM_LBUTTONDOWN.
int RequestCode20(bool buttonDown);
int RequestAreaUpdateDone(uint16_t a);
int RequestCode23();
int RequestCode24();
int RequestCode25(uint32_t value);
int RequestPendantReady(uint16_t a);
int RequestIfPanelSwitchOn(uint8_t a, uint8_t b, uint16_t c);
int RequestIfPanelSwitchOff(uint8_t a, uint8_t b, uint16_t c);
int RequestIfPanelPage(uint16_t page);
int RequestIfPanelValue(uint32_t value, uint8_t a, uint8_t b, uint16_t c);
int RequestLadderMonitorLine(uint32_t line);
int RequestLadderMonitorStart();
int RequestLadderMonitorStop();
// Reads the ladder image into `image` (kLadderImageBytes). The result of the closing request (0 on
// success), the failure result or status of a step, or -1 when a chunk is short, out of order or would
// overrun the image; `bytesRead` (optional) gets the bytes stored.
int ReceiveBulkBlock(uint8_t* image, uint32_t* bytesRead = nullptr);
// Writes the ladder image from `image` (kLadderImageBytes) in 239 chunks; the closing request's result
// or the first failure result or status.
int SendBulkBlock(const uint8_t* image);
// {u32 status, u16 result, 2 bytes}: the failure result, the status when not 0, else the result.
int RequestLadderStore();
int RequestProgramState(uint8_t state, uint8_t slot);
int RequestProgramStateByte(uint8_t state);
int RequestAreaCursor(uint8_t a, uint8_t b, uint8_t c);
// {u32 status}: the failure result or the status.
int RequestRegWordAdd(uint32_t a, uint32_t b, uint32_t c);
int RequestRegWordDelete(uint8_t index);
int RequestRegWordClear();
int RequestZeroingNotice(uint16_t a);
int RequestSimpleMenu(uint16_t action, uint16_t item);
int RequestMenuProgram(uint8_t program);
int RequestExtAppEnded(uint8_t a, uint8_t b, uint8_t c);
int RequestTouchCell(uint8_t slot, uint8_t kind, uint16_t column, uint16_t row, uint8_t flag);
// A drag over a main pane, in whole columns and lines (negative: towards the start).
int RequestTouchScroll(uint8_t slot, uint8_t kind, int16_t columns, int16_t lines);
int RequestExtAppUp();
int RequestExtAppDown();
// 32 bytes; a reply without data is awaited, its status not used: 0 or the failure result.
int RequestTouchSettings(const uint8_t settings[kTouchSettingsBytes]);
// One exchange each (no further tries): the status, -2 when the controller did not answer, or -1.
int RequestRemoteUserCount(uint32_t* count);
int RequestRemoteUserPage(uint32_t page, uint8_t records[kRemoteUserPage]);
int RequestRemoteUserSet(const uint8_t record[kRemoteUserRecord]);
// {u32 status, u16 level, 2 bytes}: `level` gets the level when the status is 0, else 0.
int RequestUserLevel(uint16_t* level);
// {u32 first, u32 count} -> {u32 status, count u32 values}: the failure result or the status; the
// values are copied only when the status is 0. At most 252 values fit in one reply.
int ReadParams139(uint32_t first, uint32_t count, uint32_t* values);
int ReadParams141(uint32_t first, uint32_t count, uint32_t* values);
int ReadParams142(uint32_t first, uint32_t count, uint32_t* values);
int ReadParams147(uint32_t first, uint32_t count, uint32_t* values);
