// Where the controller link starts and stops the request channel and the file-transfer server, which
// are modules of their own (RequestChannel, FileTransferServer).
#pragma once
#include "classlib/AfxWin.h"

#include <cstdint>

// The request channel, two-way, bounded unless /R asked for retries without limit.
void LinkStartRequestChannel(HWND layoutWindow, int bounded, const char controller[16],
                             const char pendant[16]);
void LinkStopRequestChannel();
// The request channel's link-down flag (set by RECONNECT_DLG_CMD, cleared by WATCH_START_CMD).
void LinkSetRequestLinkDown(int flag);

// The file-transfer server's addresses and language, before its thread starts; the body of that thread,
// and the order to end it.
void LinkPrepareFileTransfer(const char controller[16], const char pendant[16]);
DWORD WINAPI LinkFileTransferThread(void* parameter);
void LinkStopFileTransferThread();
