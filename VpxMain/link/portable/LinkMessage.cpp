#include "VpxMain/link/portable/LinkMessage.h"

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
    if (code >= VPX_WINAREA_UPDATE_CODE && code <= VPX_WINAREA_COLOR_CODE) return kLinkLengthAny;
    if (code >= VPX_3D_INIT_DATA_CODE && code <= VPX_3D_PRISM_MDL_UNDISP_CODE) return kLinkLengthAny;
    if (code >= VPX_3D_APR_MDL_DISP_CODE && code <= VPX_3D_RO_PARAMETER_CODE) return kLinkLengthAny;
    return kLinkLengthNone;
}

bool LinkLengthAccepted(uint8_t code, uint16_t length) {
    int expected = LinkExpectedLength(code);
    if (expected == kLinkLengthNone) return false;
    if (expected < 0) return true;
    return length == expected;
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
