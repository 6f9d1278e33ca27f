#include "VpxMain/core/link/LinkMessage.h"

int LinkExpectedLength(uint8_t code) {
    switch (code) {
    case LIVE1_CMD:
    case LIVE2_CMD:
    case WATCH_START_CMD:
    case LIVE3_CMD:
    case LANG_CODE_CMD:
        return 6;
    case VER_NO_CMD:
    case PP_TYPE_CMD:
    case SEND_STOP_CMD:
    case SEND_START_CMD:
    case PP_RESET_CMD:
    case VER_NKBIN_CMD:
    case WATCH_STOP_CMD:
    case VER_STR_CMD:
    case RECONNECT_DLG_CMD:
        return 2;
    case CALENDAR_CMD:
        return 18;
    case VPX_WINAREA_CREATE_CODE:
    case VPX_WINAREA_DELETE_CODE:
    case VPX_WINAREA_RESET_CODE:
    case VPX_WINAREA_ACTIVE_CODE:
    case USER_MENU_OPERATION_CODE:
    case BELL_PAT_CMD:
        return 6;
    case VPX_WINAREA_DRAW_CODE:
        return 26;
    case VPX_STARTUP_PRM_CODE:
        return 130;
    case VPX_UPDATE_PRM_CODE:
        return 34;
    case VPX_WINAREA_BUFF_CODE:
        return 18;
    case VPX_PENDANT_STYLE_CODE:
        return 42;
    case USER_MENU_INDICATION_CODE:
        return 22;
    case EXDATA_CMD:
        return kLinkLengthExempt;
    case TOUCH_SEND_STOP_CMD:
    case TOUCH_SEND_START_CMD:
    case TEXT_MODE_CMD:
    case TEXT_UPDATE_ALL_CMD:
    case TEXT_MODE_END_CMD:
    case MEDIA_CF_FREE_CMD:
    case MEDIA_USB_FREE_CMD:
        return 2;
    case TEXT_BACK_COLOR_CMD:
    case TEXT_ALL_CLEAR_CMD:
        return 6;
    case TEXT_LINE_CLEAR_CMD:
        return 10;
    case TEXT_LINE_DISP_CMD:
    case VPX_WINAREA_LINE_CODE:
    case VPX_WINAREA_DATA_CODE:
    case USER_MENU_INFORMATION_CODE:
        return kLinkLengthAny;
    default:
        break;
    }
    if (code >= 0x53 && code <= 0x57) return kLinkLengthAny; // update, text, frame, attribute, colour
    if (code >= 0x66 && code <= 0x6F) return kLinkLengthAny; // 3D view data
    if (code >= 0x72 && code <= 0x79) return kLinkLengthAny; // 3D view data
    return kLinkLengthNone;
}

bool LinkLengthAccepted(uint8_t code, uint16_t length) {
    int expected = LinkExpectedLength(code);
    if (expected == kLinkLengthNone) return false;
    if (expected < 0) return true;
    return length == expected;
}

bool IsScreenCode(uint16_t code) {
    if (code >= 0x50 && code <= 0x62) return true;
    if (code >= 0x66 && code <= 0x6F) return true;
    if (code >= 0x72 && code <= 0x79) return true;
    if (code >= 0xA0 && code <= 0xA9) return true;
    if (code >= 0xB0 && code <= 0xB5) return true;
    if (code == 0xBF) return true;
    if (code >= 0xC3 && code <= 0xCB) return true;
    if (code >= 0xCD && code <= 0xCF) return true;
    if (code >= 0xD1 && code <= 0xD3) return true;
    switch (code) {
    case 0xD8:
    case 0xD9:
    case 0xDC:
    case 0xDE:
    case 0xDF:
    case 0xE2:
    case 0xEF:
    case 0xF1:
    case 0xF2:
        return true;
    default:
        break;
    }
    if (code >= 0xE5 && code <= 0xE8) return true;
    if (code >= 0xEB && code <= 0xED) return true;
    if (code >= 0xF4 && code <= 0xFB) return true;
    return false;
}

int CountLinkMessages(const uint8_t* payload, size_t size) {
    size_t at = 0;
    int count = 0;
    while (at < size) {
        if (size - at < kLinkHeaderSize) return -1;
        uint16_t length = ReadU16(payload + at);
        if (length < kLinkMinLength || length > size - at - kLinkHeaderSize) return -1;
        at += kLinkHeaderSize + length;
        ++count;
    }
    return count;
}
