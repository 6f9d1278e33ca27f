// Where the controller link starts and stops the request channel and the file-transfer server.
#include "VpxMain/link/LinkHooks.h"

#include "VpxMain/link/CommandChannel.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/transfer/FileTransferServer.h"
#include "VpxMain/transfer/RequestChannel.h"
#include "VpxMain/transfer/portable/RequestExchange.h"

void LinkStartRequestChannel(HWND window, int bounded, const char controller[16], const char pendant[16]) {
    StartRequestChannel(window, 1, bounded, controller, pendant);
}

void LinkStopRequestChannel() { StopRequestChannel(); }

void LinkSetRequestLinkDown(int flag) { SetRequestLinkDown(flag); }

DWORD WINAPI LinkFileTransferThread(void* parameter) {
    wchar_t wide[16] = {};
    char controller[16] = {};
    char pendant[16] = {};
    GetControllerAddress(wide);
    for (int i = 0; i < 15 && wide[i]; ++i) controller[i] = static_cast<char>(wide[i]);
    GetPendantAddressText(pendant);
    SetFileTransferAddresses(controller, pendant);
    SetFileTransferLanguageSource(LinkLanguageCode);
    return FileTransferThread(parameter);
}

void LinkStopFileTransferThread() { StopFileTransferThread(); }
