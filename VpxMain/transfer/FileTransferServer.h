// The file-transfer server: the controller's framed requests on UDP port 10012, answered to its port
// 10013, against the transfer folder ".\PC-HDD" below the current directory of the server's first start
// (made absolute then). This module holds the connection, the sequence rules and the replies
// (portable/FileTransferConnection.h); the commands are in portable/FileTransferCommands.h.
#pragma once
#include "VpxMain/transfer/portable/FileTransferConnection.h"
#include "VpxMain/transfer/portable/FileTransferFrame.h"
#include "VpxMain/transfer/portable/IFrameTransport.h"

#include <windows.h>

#include <cstdint>
#include <string>

// The addresses of the two sockets (16-byte texts; empty gives "10.0.0.2" and "10.0.0.4"). Set before the
// thread starts.
void SetFileTransferAddresses(const char controller[16], const char pendant[16]);
// Where the server reads the language the controller announced, for the two-byte characters of its
// folder names (none: language 0).
void SetFileTransferLanguageSource(uint8_t (*source)());

// The thread body (started with the priority above normal) and the order to end it. The run flag is set
// before the thread starts, so that a stop ordered before the thread ran is not undone by it.
void PrepareFileTransferThread();
DWORD WINAPI FileTransferThread(void* parameter);
void StopFileTransferThread();
// Starts the thread; false when it cannot be created.
bool StartFileTransferServer();
// Ends the thread and waits until it has returned, which it does within its shortest wait: every wait of
// the server ends on the stop, however many datagrams other hosts send meanwhile.
void StopFileTransferServer();
// Non-zero while a connection is open: the main dialog refuses to close meanwhile.
int IsFileTransferBusy();

// Serves connections over `transport` until StopFileTransferThread (in-process tests).
void RunFileTransferServer(IFrameTransport& transport);
