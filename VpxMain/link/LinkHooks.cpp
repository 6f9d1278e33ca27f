// Where the controller link starts and stops the request channel and the file-transfer server.
#include "VpxMain/link/LinkHooks.h"

#include "VpxMain/link/CommandChannel.h"
#include "VpxMain/transfer/FileTransferServer.h"
#include "VpxMain/transfer/RequestChannel.h"
#include "VpxMain/transfer/portable/RequestExchange.h"

void LinkStartRequestChannel(HWND window, int bounded, const char controller[16], const char pendant[16]) {
    StartRequestChannel(window, 1, bounded, controller, pendant);
}

void LinkStopRequestChannel() { StopRequestChannel(); }

void LinkSetRequestLinkDown(int flag) { SetRequestLinkDown(flag); }

void LinkPrepareFileTransfer(const char controller[16], const char pendant[16]) {
    SetFileTransferAddresses(controller, pendant);
    // The program's link, whose dispatcher learns the language from the controller.
    SetFileTransferLanguageSource(LinkLanguageCode);
    PrepareFileTransferThread();
}

DWORD WINAPI LinkFileTransferThread(void* parameter) { return FileTransferThread(parameter); }

void LinkStopFileTransferThread() { StopFileTransferThread(); }
