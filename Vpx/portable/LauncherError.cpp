#include "Vpx/portable/LauncherError.h"

#include "Vpx/portable/MessageTypes.h"

namespace {

struct ClassMessage {
    int32_t errorClass;
    int messageType;
};

// Error class to message type; classes not listed show nothing.
constexpr ClassMessage kClassMessages[] = {
    {0x40000, MSG_WORKER_FAILED},       {0x100000, MSG_MAIN_START_FAILED},
    {0x110000, MSG_UPGRADE_FAILED},     {0x200000, MSG_CONNECTION_FAILED},
    {0x210000, MSG_CONNECTION_FAILED},  {0x220000, MSG_CONNECTION_FAILED},
    {0x230000, MSG_CONNECTION_FAILED},  {0x240000, MSG_CONNECTION_FAILED},
    {0x300000, MSG_PENDANT_CONNECTED},  {0x310000, MSG_SAME_KIND_CONNECTED},
    {0x320000, MSG_REMOTE_CONNECTED},   {0x330000, MSG_WIRELESS_CONNECTED},
    {0x400000, MSG_STARTING_UP},        {0x410000, MSG_UPGRADING},
    {0x420000, MSG_MODE_MISMATCH},      {0x430000, MSG_VERSION_MISMATCH},
    {0x450000, MSG_REMOTE_PROHIBITED},  {0x460000, MSG_SERVO_ON},
    {0x470000, MSG_REMOTE_MODE_NEEDED}, {0x500000, MSG_COMMUNICATION_CUT},
    {0x510000, MSG_MAIN_ENDED},         {0x530000, MSG_COMMUNICATION_CUT},
    {0x550000, MSG_ACK_ERROR},
};

// Codes whose message is not their class's.
struct CodeMessage {
    LauncherError code;
    int messageType;
};
constexpr CodeMessage kCodeMessages[] = {{ERR_MAIN_RUNNING, MSG_MAIN_RUNNING}};

} // namespace

int32_t GetErrorClass(LauncherError code) { return code == -1 ? 0x10000 : (code & 0x0FFF0000); }

ErrorReport ReportOf(LauncherError code) {
    if (code <= 0) return {};
    int32_t errorClass = GetErrorClass(code);
    if (errorClass == GetErrorClass(ERR_PENDANT_DISCONNECTING)) return {ErrorReport::Reconnect, 0};
    for (const CodeMessage& row : kCodeMessages)
        if (row.code == code) return {ErrorReport::Message, row.messageType};
    for (const ClassMessage& row : kClassMessages)
        if (row.errorClass == errorClass) return {ErrorReport::Message, row.messageType};
    return {};
}
