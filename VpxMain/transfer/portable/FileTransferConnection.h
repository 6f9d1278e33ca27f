// What the file-transfer commands use of the server's connection: the frame operations with the
// sequence rules, the request received last, the root and current folders and the announced language.
// The server implements them (FileTransferServer.cpp).
#pragma once
#include "VpxMain/transfer/portable/FileTransferFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Result of WaitCommand for a repeated frame: no new command.
inline constexpr int kRepeatedFrame = 36;

// Frame operations of the commands.
void SendFrame(uint8_t command, const uint8_t* data, size_t length, bool retry);
int WaitCommand();
void SendAck();
void SendError(int number, bool retry);
void EndConnection();
void CancelConnection();
void ReplyError(int key);
void ReplyFixedError(int number);

// The frame received last (command 0 and no data after a receive error).
const FileTransferFrame& ReceivedFrame();
// The root folder (the absolute ".\PC-HDD" once a connection opened) and the current folder below it.
const std::string& TransferRoot();
std::string& CurrentFolder();
int TransferLanguage();
