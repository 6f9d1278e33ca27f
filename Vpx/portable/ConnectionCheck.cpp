#include "Vpx/portable/ConnectionCheck.h"

namespace {
enum : uint8_t { MODE_NORMAL = 0, MODE_MAINTENANCE = 1, MODE_UPGRADE = 2 };
constexpr uint8_t kInMaintenance = 0x01;
constexpr uint8_t kInUpgrade = 0x02;
} // namespace

LauncherError StatusToError(uint8_t status, uint8_t recordFlag) {
    switch (status) {
    case 1:
        return 0x300001;
    case 2:
    case 13:
        return 0x310001;
    case 3:
    case 14:
        return 0x320001;
    case 5:
        return 0x400002;
    case 6:
        return 0x410001;
    case 7:
        return 0x450001;
    case 8:
        return ERR_PENDANT_DISCONNECTING;
    case 9:
        return recordFlag == 1 ? 0x470001 : 0x420001;
    case 10:
        return 0x430001;
    case 11:
    case 16:
        return 0x330001;
    case 128:
        return 0x300003;
    default:
        return ERR_UNKNOWN_STATUS;
    }
}

LauncherError CheckStartMode(uint8_t startMode, uint8_t controllerStatus, uint8_t* resultCode) {
    *resultCode = RESULT_CONNECT;
    if (startMode == MODE_MAINTENANCE && !(controllerStatus & kInMaintenance)) {
        *resultCode = RESULT_RESTART;
        return ERR_RESTART_MAINTENANCE;
    }
    if (startMode == MODE_UPGRADE && !(controllerStatus & kInUpgrade)) {
        *resultCode = RESULT_RESTART;
        return ERR_RESTART_UPGRADE;
    }
    return 0;
}

CheckOutcome RunConnectionCheck(const CheckSettings& settings, IConnectTransport& transport,
                                const std::function<bool()>& askVersion) {
    CheckOutcome outcome;
    const ControllerRecord& chosen = settings.chosen;
    uint8_t listed = chosen.ConnectStatus();
    bool goesOn = listed == 0 || listed == 5 || listed == 6 || (listed == 1 && settings.modelCode == 'S');
    if (!goesOn) {
        outcome.code = StatusToError(listed, chosen.Flag());
        return outcome;
    }

    ConnectReply reply{};
    LauncherError exchanged = transport.ExchangeRequest(
        BuildConnectRequest(settings.modelCode, settings.versions, settings.startMode), &reply);
    if (exchanged != 0) {
        outcome.code = exchanged;
        return outcome;
    }
    outcome.replied = true;
    outcome.controllerMode = reply.controllerMode;

    LauncherError statusError = 0, modeRequest = 0, refusal = 0;
    if (reply.status != 0) {
        outcome.resultCode = RESULT_ABANDON;
        statusError = StatusToError(reply.status, chosen.Flag());
    } else if (reply.flags & REPLY_STARTING_UP) {
        statusError = 0x400001;
    } else if (reply.flags & REPLY_UPGRADE) {
        modeRequest = ERR_RESTART_UPGRADE;
        outcome.resultCode = RESULT_RESTART;
    } else if (reply.versionMismatch && !askVersion()) {
        refusal = ERR_VERSION_DECLINED;
        outcome.resultCode = RESULT_ABANDON;
    }
    if (outcome.resultCode == RESULT_CONNECT && modeRequest == 0)
        modeRequest = CheckStartMode(settings.startMode, chosen.ControllerStatus(), &outcome.resultCode);

    LauncherError sent = transport.SendResult(outcome.resultCode);
    outcome.code = statusError ? statusError : modeRequest ? modeRequest : refusal ? refusal : sent;
    return outcome;
}
