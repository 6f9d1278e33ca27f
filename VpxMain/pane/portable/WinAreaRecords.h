// General-area window commands and the records of the general-area data store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "VpxMain/base/portable/LinkCodes.h"

// The window commands (VPX_WINAREA_*_CODE, VPX_UPDATE_PRM_CODE) are link command codes.

// Window kinds (the planes of a controller-drawn slot), always passed as these bit values.
enum : uint8_t {
    WINAREA_KIND_TITLE = 1,
    WINAREA_KIND_MAIN = 2,
    WINAREA_KIND_SUB = 4,
    WINAREA_KIND_JOBBUF = 8,
    WINAREA_KIND_ALL = 15, // GetLineCount only: the sum of the four kinds
};

// Edit bits of a line entry and reset bits of the reset command.
enum : uint8_t {
    WINAREA_EDIT_TEXT = 0x01,
    WINAREA_EDIT_FRAMES = 0x02,
    WINAREA_EDIT_ATTRS = 0x04,
    WINAREA_EDIT_COLORS = 0x08,
};

// VPX_UPDATE_PRM_CODE, decoded once by the data store: bytes 8 to 13 for the general area, the touch
// settings and the keyboard, and the two fields the layout window reads for its interface panel.
struct UpdateParams {
    uint8_t b8 = 0, b9 = 0;
    uint16_t v10 = 0;
    uint8_t b12 = 0, b13 = 0;
    uint8_t panelByte = 0; // offset 14: non-zero disables the interface panel's pages
    uint16_t level = 0;    // offset 38: the controller's update level
};

constexpr int WINAREA_MAX_TEXT = 200;  // bytes of controller text a line holds
constexpr int WINAREA_STORE_SLOTS = 5; // slots 0-4 are keys of the maps
constexpr int WINAREA_SLOTS = 4;       // slots 0-3 have line counts and buffer-control records

// One stored line of a general-area window.
struct WinAreaLine {
    int32_t column = 0;      // the controller's column + 1
    int32_t length = 0;      // bytes of controller text
    uint8_t firstColor = 0;  // palette index of the whole line, stored, not drawn
    uint8_t secondColor = 0; // palette index of the text, 0 = the kind's default
    char16_t wideText[WINAREA_MAX_TEXT + 1] = {};
    uint8_t text[WINAREA_MAX_TEXT + 1] = {};
    int8_t cellWidths[336] = {}; // cells (1 or 2) of wide character j
};

struct WinAreaFrameEntry {
    uint8_t column; // stored column (command column + 1)
    uint8_t line;
    uint8_t width;
    uint8_t style; // 1 raised, 2 sunken
};

struct WinAreaAttrEntry {
    uint8_t column;
    uint8_t line;
    uint8_t width;
    uint8_t bits; // 0x01 reverse, 0x02 blink, 0x04 underline, 0x08 mark, 0x10 caret position
};

struct WinAreaColorEntry {
    uint8_t column;
    uint8_t line;
    uint8_t length;
    uint8_t firstColor;
    uint8_t secondColor;
    uint8_t extra[3];
};

using WinAreaFrameList = std::vector<WinAreaFrameEntry>;
using WinAreaAttrList = std::vector<WinAreaAttrEntry>;
using WinAreaColorList = std::vector<WinAreaColorEntry>;

// Buffer control of one kind and slot: the ring of held lines and the view of the plane.
struct WinAreaBuffControl {
    uint32_t ringStart = 0;
    uint32_t ringCount = 0;
    uint32_t width = 0; // characters; 200 = as long as the longest stored text
    uint8_t windowFlags = 0;
    uint8_t viewColumn = 0;
    uint8_t viewLine = 0;
    uint8_t viewLines = 0;
};

// VPX_WINAREA_UPDATE_CODE, read alike by the layout window (for the interface panel) and the general
// area: byte 8 the entry count, byte 9 the hidden-slot mask (bit n: slot n hidden), from byte 12 entries
// of 4 bytes.
struct WinAreaUpdateEntry {
    uint8_t slot = 0;
    uint8_t updateBits = 0;
    uint8_t position = 0; // 0-3
    uint8_t activate = 0; // not 0: the slot becomes the active one
};
struct WinAreaUpdate {
    uint8_t hiddenMask = 0;
    std::vector<WinAreaUpdateEntry> entries;
};
// `end` is one past the last byte of the message that may be read; the walk takes whole entries only.
WinAreaUpdate DecodeWinAreaUpdate(const uint8_t* record, size_t end);
