// The connection check with the chosen controller as a decision over the chosen record, the document's
// settings, the controller's reply and the operator's answer; the datagrams go through a transport that
// the launcher implements with sockets and a test with a script.
#pragma once
#include "Vpx/portable/ControllerRecord.h"
#include "Vpx/portable/LauncherError.h"
#include "Vpx/portable/LauncherPackets.h"
#include "Vpx/portable/VersionFile.h"

#include <functional>

enum : int32_t {
    ERR_RESTART_MAINTENANCE = static_cast<int32_t>(0x80000002),
    ERR_RESTART_UPGRADE = static_cast<int32_t>(0x80000003),
};

class IConnectTransport {
public:
    virtual ~IConnectTransport() = default;
    // Sends the request until a reply arrives (then acknowledges it); ERR_NO_REPLY after 20 tries.
    virtual LauncherError ExchangeRequest(const ConnectRequest& request, ConnectReply* reply) = 0;
    // Sends the result until the controller answers (then acknowledges it); 0x210002 after 20 tries.
    virtual LauncherError SendResult(uint8_t resultCode) = 0;
};

struct CheckSettings {
    ControllerRecord chosen;
    uint8_t modelCode;
    uint8_t startMode;
    Versions versions;
};

struct CheckOutcome {
    LauncherError code = 0;
    uint8_t resultCode = RESULT_CONNECT;
    bool replied = false;
    uint8_t controllerMode = 0; // when replied
};

// askVersion: the version question to the operator; true to go on.
CheckOutcome RunConnectionCheck(const CheckSettings& settings, IConnectTransport& transport,
                                const std::function<bool()>& askVersion);
// The error of a connect status that does not let the pendant go on (recordFlag: byte 3 of the record).
LauncherError StatusToError(uint8_t status, uint8_t recordFlag);
// What the start mode asks of a controller in this status: the result code to send and 0 or a restart.
LauncherError CheckStartMode(uint8_t startMode, uint8_t controllerStatus, uint8_t* resultCode);
