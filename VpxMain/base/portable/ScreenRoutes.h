// The screen codes and where each goes: the one table from which the link decides what it forwards to the
// layout window (IsScreenCode) and the layout window picks the handler of a record, so the two cannot
// disagree. A new screen code is added here and nowhere else.
#pragma once
#include "VpxMain/base/portable/LinkCodes.h"

#include <cstdint>

enum class ScreenRoute : uint8_t {
    NotScreen,          // not forwarded to the screen
    Unhandled,          // forwarded; the layout window has nothing to do with it
    GeneralArea,        // the general area's window commands
    PendantStyle,       // division pattern, fonts and button sizes
    UserMenu,           // the user-defined simple menu
    View3D,             // passed to the 3D view as it is
    MainMenu,           // main-menu contents and lock
    ProgramRun,         // a built-in program asked by the controller
    FileRead,           // alarm-detail file for the general area
    StateMessage,       // the general area's state message
    RegisteredWords,    // the general area's registered words
    TextDisplay,        // the controller-drawn text screen
    InputStart,         // a data-entry request begins
    InputEnd,           // a data-entry request ends
    Pulldown,           // pull-down menu contents
    Status,             // the status area's values
    InstructionRequest, // instruction dialog, job stack, tag list
    InstructionEnd,     // the end of an instruction dialog or job stack
    ErrorDialog,        // the controller's error dialog and its end
    MessageInfo,        // the message area's contents
    ButtonInfo,         // the general area's buttons
    IfPanel,            // the interface panel's contents and value input
    LadderMonitor,      // ladder monitor lines for the general area
    Protect,            // touch and key protection
};

struct ScreenCodeRange {
    uint16_t first;
    uint16_t last;
    ScreenRoute route;
};

// Sorted by code, without overlaps.
inline constexpr ScreenCodeRange kScreenCodes[] = {
    {VPX_WINAREA_CREATE_CODE, VPX_WINAREA_BUFF_CODE, ScreenRoute::GeneralArea},
    {VPX_PENDANT_STYLE_CODE, VPX_PENDANT_STYLE_CODE, ScreenRoute::PendantStyle},
    {USER_MENU_INFORMATION_CODE, USER_MENU_OPERATION_CODE, ScreenRoute::UserMenu},
    {VPX_3D_INIT_DATA_CODE, VPX_3D_PRISM_MDL_UNDISP_CODE, ScreenRoute::View3D},
    {VPX_3D_APR_MDL_DISP_CODE, VPX_3D_RO_PARAMETER_CODE, ScreenRoute::View3D},
    {QV_TOP_MENU_INFO_COMMAND_CODE, QV_MAIN_MENU_LOCK_COMMAND_CODE, ScreenRoute::MainMenu},
    {VPX_APP_RUN_COMMAND_CODE, VPX_APP_RUN_COMMAND_CODE, ScreenRoute::ProgramRun},
    {QV_FILE_READ_DATA_CODE, QV_FILE_READ_DATA_CODE, ScreenRoute::FileRead},
    {QV_CREATE_WINDOW_DATA_CODE, QV_CREATE_WINDOW_DATA_CODE, ScreenRoute::Unhandled},
    {QV_STATE_MSG_CODE, QV_STATE_MSG_CODE, ScreenRoute::StateMessage},
    {QV_REG_WORD_DATA_CODE, QV_REG_WORD_DATA_CODE, ScreenRoute::RegisteredWords},
    {QV_TEXT_MODE_COMMAND_CODE, QV_TEXT_UPDATE_ALL_COMMAND_CODE, ScreenRoute::TextDisplay},
    {QV_TEXT_MODE_END_COMMAND_CODE, QV_TEXT_MODE_END_COMMAND_CODE, ScreenRoute::TextDisplay},
    {QV_CHAR_CTRL_DATA_CODE, QV_CHAR_CTRL_DATA_CODE, ScreenRoute::InputStart},
    {QV_CHAR_END_DATA_CODE, QV_CHAR_END_DATA_CODE, ScreenRoute::InputEnd},
    {QV_VALUE_CTRL_DATA_CODE, QV_VALUE_CTRL_DATA_CODE, ScreenRoute::InputStart},
    {QV_VALUE_END_DATA_CODE, QV_VALUE_END_DATA_CODE, ScreenRoute::InputEnd},
    {QV_SDIALOG_DATA_CODE, QV_SDIALOG_DATA_CODE, ScreenRoute::InputStart},
    {QV_SDIALOG_END_DATA_CODE, QV_SDIALOG_END_DATA_CODE, ScreenRoute::InputEnd},
    {QV_CDIALOG_DATA_CODE, QV_CDIALOG_DATA_CODE, ScreenRoute::InputStart},
    {QV_CDIALOG_END_DATA_CODE, QV_CDIALOG_END_DATA_CODE, ScreenRoute::InputEnd},
    {QV_OMENU_DATA_CODE, QV_OMENU_DATA_CODE, ScreenRoute::Pulldown},
    {QV_OMENU_END_DATA_CODE, QV_OMENU_END_DATA_CODE, ScreenRoute::Unhandled},
    {QV_PULLDOWN_DATA_CODE, QV_PULLDOWN_END_DATA_CODE, ScreenRoute::Pulldown},
    {QV_STATUS_DATA_CODE, QV_STATUS_DATA_CODE, ScreenRoute::Status},
    {QV_INST_DIALOG_DATA_CODE, QV_INST_DIALOG_DATA_CODE, ScreenRoute::InstructionRequest},
    {QV_INST_DIALOG_END_DATA_CODE, QV_INST_DIALOG_END_DATA_CODE, ScreenRoute::InstructionEnd},
    {VPX_ERROR_DIALOG_DATA_CODE, VPX_ERROR_DIALOG_END_DATA_CODE, ScreenRoute::ErrorDialog},
    {QV_MSG_INFO_CODE, QV_MSG_INFO_CODE, ScreenRoute::MessageInfo},
    {QV_EDIALOG_DATA_CODE, QV_EDIALOG_DATA_CODE, ScreenRoute::InputStart},
    {QV_EDIALOG_END_DATA_CODE, QV_EDIALOG_END_DATA_CODE, ScreenRoute::InputEnd},
    {QV_BTN_INFO_DATA_CODE, QV_BTN_INFO_DATA_CODE, ScreenRoute::ButtonInfo},
    {QV_IFP_GRP_STATE_DATA_CODE_EX, QV_IFP_GRP_NAME_DATA_CODE_EX, ScreenRoute::IfPanel},
    {QV_JOB_STACK_DATA_CODE, QV_JOB_STACK_DATA_CODE, ScreenRoute::InstructionRequest},
    {QV_JOB_STACK_END_DATA_CODE, QV_JOB_STACK_END_DATA_CODE, ScreenRoute::InstructionEnd},
    {QV_UPDATE_WINDOW_CODE, QV_UPDATE_WINDOW_ALL_CODE, ScreenRoute::Unhandled},
    {QV_LADDER_MON_DATA_CODE, QV_LADDER_MON_DATA_CODE, ScreenRoute::LadderMonitor},
    {QV_IFP_INFO_DATA_CODE, QV_IFP_PAGE_DATA_CODE, ScreenRoute::IfPanel},
    {QV_IFP_STATE_DATA_CODE, QV_IFP_STATE_DATA_CODE, ScreenRoute::IfPanel},
    {QV_TAG_LIST_DATA_CODE, QV_TAG_LIST_DATA_CODE, ScreenRoute::InstructionRequest},
    {QV_IFP_VALUE_INPUT_DATA_CODE, QV_IFP_VALUE_INPUT_END_DATA_CODE, ScreenRoute::IfPanel},
    {QV_PROTECT_TOUCH_DATA_CODE, QV_PROTECT_KEY_DATA_CODE, ScreenRoute::Protect},
    {QV_USER_DIALOG_DATA_CODE, QV_USER_DIALOG_DATA_CODE, ScreenRoute::InputStart},
    {QV_USER_DIALOG_END_DATA_CODE, QV_USER_DIALOG_END_DATA_CODE, ScreenRoute::InputEnd},
};

constexpr bool ScreenCodesSorted() {
    uint16_t next = 0;
    for (const ScreenCodeRange& range : kScreenCodes) {
        if (range.first < next || range.last < range.first) return false;
        next = static_cast<uint16_t>(range.last + 1);
    }
    return true;
}
static_assert(ScreenCodesSorted(), "kScreenCodes: ranges out of order or overlapping");

constexpr ScreenRoute ScreenRouteOf(uint16_t code) {
    for (const ScreenCodeRange& range : kScreenCodes)
        if (code >= range.first && code <= range.last) return range.route;
    return ScreenRoute::NotScreen;
}

constexpr bool IsScreenCode(uint16_t code) { return ScreenRouteOf(code) != ScreenRoute::NotScreen; }
