// The kinds of message the launcher's message window shows: title, body and buttons of each, in English
// and Japanese (string numbers of the launcher's string table).
#pragma once
#include <cstdint>

enum : int {
    MSG_WHITE_PAGE = 2, // the spare type: a white page with the buttons only
    MSG_VERSION_QUESTION = 3,
    MSG_WORKER_FAILED = 4,
    MSG_MAIN_START_FAILED = 5,
    MSG_UPGRADE_FAILED = 6,
    MSG_MAIN_RUNNING = 7, // the main program already runs, here or in another session
    MSG_CONNECTION_FAILED = 13,
    MSG_PENDANT_CONNECTED = 16,
    MSG_SAME_KIND_CONNECTED = 17,
    MSG_REMOTE_CONNECTED = 18,
    MSG_WIRELESS_CONNECTED = 19,
    MSG_STARTING_UP = 20,
    MSG_UPGRADING = 21,
    MSG_MODE_MISMATCH = 22,
    MSG_VERSION_MISMATCH = 23,
    MSG_REMOTE_PROHIBITED = 25,
    MSG_SERVO_ON = 26,
    MSG_REMOTE_MODE_NEEDED = 27,
    MSG_COMMUNICATION_CUT = 28,
    MSG_MAIN_ENDED = 29,
    MSG_ACK_ERROR = 31,
};

struct MessageType {
    int type;
    unsigned titleEnglish, titleJapanese;
    unsigned bodyEnglish, bodyJapanese;
    bool withCancel; // OK and Cancel, else OK alone
    int icon;        // image of the message icons: 0 error, 1 question, 2 information; -1 none
    bool closesItself;
};

// The description of a type, or nullptr for a type the launcher does not use.
const MessageType* FindMessageType(int type);
// Every type the launcher shows, in type order (count in *count).
const MessageType* AllMessageTypes(int* count);
