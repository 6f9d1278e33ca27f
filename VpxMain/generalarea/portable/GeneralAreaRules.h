// The general area's rules that need no window: slot sizes and places, what a program number shows in a
// slot, the button bar's record, the slot-font settings, the border pictures' copies and ring, the state
// message record and the files of the built-in programs. Records are read through RecordView, so that a
// count or a text the controller sends never reads past the record or its 8192-byte slot.
#pragma once
#include "VpxMain/base/portable/RecordView.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CPpAppInfo;

constexpr int GENERAL_AREA_SLOTS = 4;
constexpr int32_t BUTTON_BAR_HEIGHT = 48;
constexpr int32_t SLOT_BORDER = 4;

// Size of a slot for a size mode (0 whole area, 1 full width and half height, 2 a quarter, 3 half
// width and full height) in an area of width x height; halves round up. Another mode gives 0 x 0.
struct SlotExtent {
    int32_t width = 0;
    int32_t height = 0;
};
SlotExtent SlotSizeOf(int sizeMode, int32_t areaWidth, int32_t areaHeight);
// Top-left corner of a slot for a position (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right);
// halves round down, so that a slot of a rounded-up size reaches the area's far edge.
struct SlotPoint {
    int32_t x = 0;
    int32_t y = 0;
};
SlotPoint SlotPositionOf(int position, int32_t areaWidth, int32_t areaHeight);

// What a slot shows.
enum : uint16_t {
    SLOT_CONTENT_CONTROLLER = 1, // a window drawn from controller data
    SLOT_CONTENT_HOSTED = 2,     // a hosted program
    SLOT_CONTENT_PROGRAM = 3,    // a program of the program table or a further built-in program
    SLOT_CONTENT_FILE = 4,       // the file or alarm window
};
// The ladder editor's program number (KelvadraCE.exe); it runs under the hosted-program key mask.
inline constexpr int kLadderEditorProgram = 129;
// The content kind of a program number; for some built-in numbers the record's program path is set too.
// The record may be null.
int ProgramKindOf(int number, CPpAppInfo* record);
// The key-mask index of a slot showing a program number.
int ProgramKeyMask(int number);

// QV_BTN_INFO_DATA_CODE: bytes 8-9 the entry count, from byte 10 entries of 20 bytes {position 0-3,
// code, caption of 16 bytes}.
struct AreaButton {
    uint16_t code = 0;
    bool enabled = false;
    char caption[17] = {}; // a caption of 16 bytes without terminator is taken whole
};
using AreaButtons = std::array<AreaButton, 4>;
// Fills all four buttons from the record (a button without a caption stays disabled, a later entry for
// a position replaces an earlier one, positions above 3 are ignored); the number of enabled buttons.
int DecodeAreaButtons(const RecordView& record, AreaButtons& buttons);

// A value of "[MultiWnd]": decimal, or hexadecimal after "0x"; empty, unreadable or outside 0..maxValue
// keeps the fallback.
int ParseSlotFontValue(std::u16string_view text, int maxValue, int fallback);

// One copy (SRCCOPY) into a border picture of w x 2h: the inactive look in rows 0..h-1, the active look
// below; the source is sw x 2sh in the same arrangement.
struct BorderBlit {
    int32_t x, y, width, height, srcX, srcY;
    bool operator==(const BorderBlit&) const = default;
};
// The copies of one border picture, in order: each look's top-left part, then the source's right and
// bottom 6-pixel edges and corner again when the slot is smaller than the source.
std::vector<BorderBlit> BorderCopyPlan(int32_t w, int32_t h, int32_t sw, int32_t sh);
// The four strips of the frame's window region (left, top, right, bottom each): only the 4-pixel ring
// belongs to the frame window.
struct RingStrip {
    int32_t left, top, right, bottom;
};
std::array<RingStrip, 4> BorderRingStrips(int32_t w, int32_t h);

// QV_STATE_MSG_CODE: byte 8 the show flag (1 shows), bytes 12-139 the controller text.
struct StateMessageRecord {
    bool show = false;
    char text[129] = {}; // a text without terminator is taken whole
    size_t length = 0;
};
StateMessageRecord DecodeStateMessage(const RecordView& record);

// A built-in program whose file is looked for before it starts in a slot. Every file lies under the
// program folder's "DiskOnChip\" (the controller writes the user folder through file transfer, so no
// program is ever started from there).
struct BuiltInProgramCheck {
    std::string_view path; // the program path of the current program record
    uint32_t failedBit;
    uint32_t searchedBit;
    bool reportsSlot; // REQ_PROGRAM_STATE with the slot, else with the state byte only
};
const BuiltInProgramCheck* FindBuiltInProgram(std::string_view path);
// The file to look for, relative to the program folder.
std::u16string BuiltInProgramFile(const BuiltInProgramCheck& check, int controllerType);
