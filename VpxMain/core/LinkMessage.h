// LinkMessage: the record both sides of the command channels exchange, its command codes, the length
// each code must have, and the walk over the messages of a packet payload.
//
// Layout (little-endian): u16 length L (the bytes after this field), byte code, byte sub-code, L - 2 data.
#pragma once
#include <cstddef>
#include <cstdint>

// Command codes of the link level (answered by the pendant's dispatcher) and of the screen.
enum LinkCode : uint8_t {
    LIVE1_CMD = 0x01,
    LIVE2_CMD = 0x02,
    VER_NO_CMD = 0x03,
    PP_TYPE_CMD = 0x04,
    SEND_STOP_CMD = 0x06,
    SEND_START_CMD = 0x07,
    PP_RESET_CMD = 0x08,
    VER_NKBIN_CMD = 0x09,
    WATCH_START_CMD = 0x0A,
    WATCH_STOP_CMD = 0x0B,
    VER_STR_CMD = 0x0C,
    LIVE3_CMD = 0x0E,
    LANG_CODE_CMD = 0x0F,
    CALENDAR_CMD = 0x10,
    RECONNECT_DLG_CMD = 0x31,
    VPX_WINAREA_CREATE_CODE = 0x50,
    VPX_WINAREA_DELETE_CODE = 0x51,
    VPX_WINAREA_DRAW_CODE = 0x52,
    VPX_WINAREA_UPDATE_CODE = 0x53,
    VPX_WINAREA_TEXT_CODE = 0x54,
    VPX_WINAREA_FRAME_CODE = 0x55,
    VPX_WINAREA_ATTR_CODE = 0x56,
    VPX_WINAREA_COLOR_CODE = 0x57,
    VPX_WINAREA_RESET_CODE = 0x58,
    VPX_STARTUP_PRM_CODE = 0x59,
    VPX_WINAREA_ACTIVE_CODE = 0x5A,
    VPX_WINAREA_LINE_CODE = 0x5B,
    VPX_WINAREA_DATA_CODE = 0x5C,
    VPX_UPDATE_PRM_CODE = 0x5D,
    VPX_WINAREA_BUFF_CODE = 0x5E,
    VPX_PENDANT_STYLE_CODE = 0x5F,
    USER_MENU_INFORMATION_CODE = 0x60,
    USER_MENU_INDICATION_CODE = 0x61,
    USER_MENU_OPERATION_CODE = 0x62,
    BELL_PAT_CMD = 0x65,
    VPX_3D_INIT_DATA_CODE = 0x66,
    VPX_3D_PRISM_MDL_UNDISP_CODE = 0x6F,
    EXDATA_CMD = 0x70,
    VPX_3D_APR_MDL_DISP_CODE = 0x72,
    VPX_3D_RO_PARAMETER_CODE = 0x79,
    TOUCH_SEND_STOP_CMD = 0x80,
    TOUCH_SEND_START_CMD = 0x81,
    TEXT_MODE_CMD = 0xA0,
    TEXT_BACK_COLOR_CMD = 0xA1,
    TEXT_ALL_CLEAR_CMD = 0xA2,
    TEXT_LINE_CLEAR_CMD = 0xA3,
    TEXT_LINE_DISP_CMD = 0xA4,
    TEXT_UPDATE_ALL_CMD = 0xA5,
    TEXT_MODE_END_CMD = 0xAF,
    MEDIA_CF_FREE_CMD = 0xB0,
    MEDIA_USB_FREE_CMD = 0xB1,
};

inline constexpr size_t kLinkHeaderSize = 2; // the length field
inline constexpr size_t kLinkMinLength = 2;  // code and sub-code

// What the length table says of a command code.
enum : int {
    kLinkLengthNone = -1,   // not a command
    kLinkLengthAny = -2,    // every length is accepted
    kLinkLengthExempt = -3, // EXDATA_CMD: not checked here (its parts carry their own lengths)
};

// The expected length L of a code: a fixed value, or one of the markers above.
int LinkExpectedLength(uint8_t code);

// True when a message of this code and length passes the length check of the dispatcher.
bool LinkLengthAccepted(uint8_t code, uint16_t length);

// Codes whose complete record goes to the screen (the layout window), as link codes or as the inner
// codes of EXDATA_CMD messages.
bool IsScreenCode(uint16_t code);

inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void WriteU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Checks that a payload of `size` bytes splits exactly into whole LinkMessage records, each with
// 2 <= L and lying inside the payload. Returns the number of messages, or -1 when it does not.
int CountLinkMessages(const uint8_t* payload, size_t size);
