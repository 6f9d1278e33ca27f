// The launcher's error codes: every operation that can fail returns a signed 32-bit code, 0 for success.
// Bits 16 to 27 hold the error class, the low 16 bits a detail number (0x230003: class 0x230000,
// detail 3). The class decides what the operator is told.
#pragma once
#include <cstdint>

using LauncherError = int32_t;

// The error class of a code; -1 counts as class 0x10000. A code of class 0 is no error.
int32_t GetErrorClass(LauncherError code);

// Codes the launcher produces.
enum : int32_t {
    ERR_DISCOVERY_THREAD_NOT_CREATED = 0x40001,
    ERR_DISCOVERY_THREAD_NOT_RESUMED = 0x40002,
    ERR_MAIN_NOT_STARTED = 0x100001,
    ERR_MAIN_RUNNING = 0x100002, // not started: one already runs, here or in another user's session
    ERR_UPGRADE_NOT_STARTED = 0x110001,
    ERR_UPGRADE_NOT_FOUND = 0x110004,
    ERR_CONNECT_SOCKETS = 0x200001,
    ERR_DISCOVERY_SOCKETS = 0x200002,
    ERR_NO_REPLY = 0x210001,
    ERR_NO_RESULT_ANSWER = 0x210002,
    ERR_UNKNOWN_STATUS = 0x210003,
    ERR_DISCOVERY_NOT_SENT = 0x220001,
    ERR_CONTROLLER_NOT_LISTED = 0x230002,
    ERR_NO_CONTROLLER = 0x230003,
    ERR_PENDANT_DISCONNECTING = 0x570001,
    ERR_MAIN_ENDED_INFORMATION = 0x510001,
    ERR_VERSION_QUESTION = 0x900001,
    ERR_VERSION_DECLINED = 0x910001,
};

// What a reported code leads to: a message window of a type, the connection check again with the same
// controller (the pendant is being disconnected automatically), or nothing but the start page.
struct ErrorReport {
    enum Action { Nothing, Message, Reconnect } action = Nothing;
    int messageType = 0;
};
ErrorReport ReportOf(LauncherError code);
