#include "Vpx/portable/MessageTypes.h"

#include "Vpx/res/resource.h"

#include <iterator>

namespace {

constexpr int kErrorIcon = 0;
constexpr int kQuestionIcon = 1;
constexpr int kInformationIcon = 2;

#define ERROR_TITLE IDS_ERROR_TITLE_EN, IDS_ERROR_TITLE_JA
constexpr MessageType kTypes[] = {
    {MSG_WHITE_PAGE, 0, 0, 0, 0, false, -1, false},
    {MSG_VERSION_QUESTION, IDS_VERSION_TITLE_EN, IDS_VERSION_TITLE_JA, IDS_VERSION_QUESTION_EN,
     IDS_VERSION_QUESTION_JA, true, kQuestionIcon, false},
    {MSG_WORKER_FAILED, ERROR_TITLE, IDS_MAIN_START_FAILED_EN, IDS_MAIN_START_FAILED_JA, false, kErrorIcon,
     false},
    {MSG_MAIN_START_FAILED, ERROR_TITLE, IDS_MAIN_START_FAILED_EN, IDS_MAIN_START_FAILED_JA, false,
     kErrorIcon, false},
    {MSG_UPGRADE_FAILED, ERROR_TITLE, IDS_UPGRADE_FAILED_EN, IDS_UPGRADE_FAILED_JA, false, kErrorIcon, false},
    {MSG_MAIN_RUNNING, ERROR_TITLE, IDS_MAIN_RUNNING_EN, IDS_MAIN_RUNNING_JA, false, kErrorIcon, false},
    {MSG_CONNECTION_FAILED, ERROR_TITLE, IDS_CONNECTION_FAILED_EN, IDS_CONNECTION_FAILED_JA, false,
     kErrorIcon, false},
    {MSG_PENDANT_CONNECTED, ERROR_TITLE, IDS_PENDANT_CONNECTED_EN, IDS_PENDANT_CONNECTED_JA, false,
     kErrorIcon, false},
    {MSG_SAME_KIND_CONNECTED, ERROR_TITLE, IDS_SAME_KIND_CONNECTED_EN, IDS_SAME_KIND_CONNECTED_JA, false,
     kErrorIcon, false},
    {MSG_REMOTE_CONNECTED, ERROR_TITLE, IDS_REMOTE_CONNECTED_EN, IDS_REMOTE_CONNECTED_JA, false, kErrorIcon,
     false},
    {MSG_WIRELESS_CONNECTED, ERROR_TITLE, IDS_WIRELESS_CONNECTED_EN, IDS_WIRELESS_CONNECTED_JA, false,
     kErrorIcon, false},
    {MSG_STARTING_UP, IDS_STARTUP_TITLE_EN, IDS_STARTUP_TITLE_JA, IDS_STARTING_UP_EN, IDS_STARTING_UP_JA,
     false, kErrorIcon, false},
    {MSG_UPGRADING, IDS_UPGRADE_TITLE_EN, IDS_UPGRADE_TITLE_JA, IDS_UPGRADING_EN, IDS_UPGRADING_JA, false,
     kErrorIcon, false},
    {MSG_MODE_MISMATCH, ERROR_TITLE, IDS_MODE_MISMATCH_EN, IDS_MODE_MISMATCH_JA, false, kErrorIcon, false},
    {MSG_VERSION_MISMATCH, ERROR_TITLE, IDS_VERSION_MISMATCH_EN, IDS_VERSION_MISMATCH_JA, false, kErrorIcon,
     false},
    {MSG_REMOTE_PROHIBITED, ERROR_TITLE, IDS_REMOTE_PROHIBITED_EN, IDS_REMOTE_PROHIBITED_JA, false,
     kErrorIcon, false},
    {MSG_SERVO_ON, ERROR_TITLE, IDS_SERVO_ON_EN, IDS_SERVO_ON_JA, false, kErrorIcon, false},
    {MSG_REMOTE_MODE_NEEDED, ERROR_TITLE, IDS_REMOTE_MODE_NEEDED_EN, IDS_REMOTE_MODE_NEEDED_JA, false,
     kErrorIcon, false},
    {MSG_COMMUNICATION_CUT, IDS_COMMUNICATION_TITLE_EN, IDS_COMMUNICATION_TITLE_JA, IDS_COMMUNICATION_CUT_EN,
     IDS_COMMUNICATION_CUT_JA, false, kErrorIcon, false},
    {MSG_MAIN_ENDED, IDS_INFORMATION_TITLE_EN, IDS_INFORMATION_TITLE_JA, IDS_COMMUNICATION_CUT_EN,
     IDS_COMMUNICATION_CUT_JA, false, kInformationIcon, true},
    {MSG_ACK_ERROR, IDS_ACK_TITLE_EN, IDS_ACK_TITLE_JA, IDS_COMMUNICATION_CUT_EN, IDS_COMMUNICATION_CUT_JA,
     false, kErrorIcon, false},
};
#undef ERROR_TITLE

} // namespace

const MessageType* FindMessageType(int type) {
    for (const MessageType& row : kTypes)
        if (row.type == type) return &row;
    return nullptr;
}

const MessageType* AllMessageTypes(int* count) {
    *count = static_cast<int>(std::size(kTypes));
    return kTypes;
}
