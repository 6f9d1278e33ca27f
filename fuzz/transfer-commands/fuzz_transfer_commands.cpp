// The file-transfer commands as a controller drives them. Byte 0 sets the language of the folder names;
// then each wait of a command for the controller takes the next step of the input: a frame (a command
// number, a length and that many data bytes) or one of the other outcomes of the wait (the two-second
// window ran out, nothing came, a repetition, a broken frame). The first frame of a request picks the
// command, as the server does. Every path reaches the file system confined below the root, every frame
// sent fits a frame, the current folder stays a confined folder path, and a run leaves no file or
// search open.
#include "TransferFolder.h"
#include "VpxMain/transfer/portable/FileTransferCommands.h"
#include "VpxMain/transfer/portable/FileTransferConnection.h"
#include "VpxMain/transfer/portable/TransferPath.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
const uint8_t* g_input = nullptr;
size_t g_size = 0;
size_t g_at = 0;
FileTransferFrame g_received;
int g_language = 0;
std::string g_root = ".\\PC-HDD";
std::string g_current;
bool g_open = false;
size_t g_sends = 0;

void Require(bool ok) {
    if (!ok) std::abort();
}

bool More() { return g_at < g_size; }
uint8_t Next() { return More() ? g_input[g_at++] : 0; }

void CheckCurrentFolder() {
    if (g_current.empty()) return;
    Require(g_current[0] == '\\' && g_current.size() <= kMaxFolderChars);
    Require(IsConfinedName(g_current, g_language));
}
} // namespace

void SendFrame(uint8_t command, const uint8_t* data, size_t length, bool retry) {
    Require(FileTransferLetters(command) != nullptr);
    Require(length <= kMaxFrameData);
    Require(length == 0 || data != nullptr);
    // Touches every byte, so that a frame built from memory past its source is caught.
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < length; ++i) sum = static_cast<uint8_t>(sum + data[i]);
    ++g_sends;
}

int WaitCommand() {
    CheckCurrentFolder();
    g_received = FileTransferFrame{};
    if (!More()) return 3;
    uint8_t step = Next();
    switch (step % 16) {
    case 12:
        return 2;
    case 13:
        return 3;
    case 14:
        return kRepeatedFrame;
    case 15:
        return step & 0x10 ? kFrameBadChecksum : kFrameBadLength;
    default:
        break;
    }
    // Most steps are the frames a transfer is made of; the step's high bits widen the choice to every
    // command number.
    static const uint8_t kCommon[12] = {FTC_ACK, FTC_ACK, FTC_ACK, FTC_EOF, FTC_EOT, FTC_CAN,
                                        FTC_FWT, FTC_FRD, FTC_LST, FTC_RDR, FTC_CDR, FTC_NAK};
    uint8_t command = step & 0x80 ? static_cast<uint8_t>((step >> 4) % 21 ? (step >> 4) % 21 : FTC_LFP)
                                  : kCommon[step % 12];
    if (step & 0x40) command = static_cast<uint8_t>(Next() % 21);
    size_t length = Next();
    if (step & 0x20) length += 27; // reaches the longest frame
    if (length > kMaxFrameData) length = kMaxFrameData;
    if (length > g_size - g_at) length = g_size - g_at;
    g_received.command = command;
    const char* letters = FileTransferLetters(command);
    if (letters) std::memcpy(g_received.letters, letters, 3);
    g_received.dataLength = static_cast<uint16_t>(length);
    std::memcpy(g_received.data, g_input + g_at, length);
    g_at += length;
    return 0;
}

void SendAck() { SendFrame(FTC_ACK, nullptr, 0, false); }

void SendError(int number, bool retry) {
    uint8_t digits[2] = {static_cast<uint8_t>('0' + number / 10 % 10),
                         static_cast<uint8_t>('0' + number % 10)};
    SendFrame(FTC_ERR, digits, sizeof digits, retry);
}

void EndConnection() {
    g_open = false;
    SendAck();
}

void CancelConnection() {
    SendAck();
    while (WaitCommand() == kRepeatedFrame) {
    }
    EndConnection();
}

void ReplyFixedError(int number) {
    for (int i = 0; i < 16; ++i) {
        SendError(number, i > 0);
        if (WaitCommand() != 0) continue;
        if (g_received.command == FTC_CAN) return CancelConnection();
        if (g_received.command == FTC_EOT) return EndConnection();
    }
}

void ReplyError(int key) { ReplyFixedError(FileTransferErrorNumber(key)); }

const FileTransferFrame& ReceivedFrame() { return g_received; }
const std::string& TransferRoot() { return g_root; }
std::string& CurrentFolder() { return g_current; }
int TransferLanguage() { return g_language; }

namespace {
// The request of the frame received last, as the server hands it to its command.
void Dispatch() {
    switch (g_received.command) {
    case FTC_FRD:
        return HandleFileRead();
    case FTC_FWT:
        return HandleFileWrite();
    case FTC_LST:
        return HandleList();
    case FTC_DSZ:
        return HandleDiskSize();
    case FTC_FSZ:
        return HandleFileSize();
    case FTC_DEL:
        return HandleDelete();
    case FTC_REN:
        return HandleRename();
    case FTC_RDR:
        return HandleFolderList();
    case FTC_MDR:
        return HandleMakeFolder();
    case FTC_CDR:
        return HandleChangeFolder();
    case FTC_DDR:
        return HandleRemoveFolder();
    case FTC_LFP:
        return HandleKindList();
    default:
        return;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    g_input = data;
    g_size = size;
    g_at = 1;
    g_language = data[0] % 24;
    SetTransferFolderLanguage(g_language);
    ResetTransferFolder();
    g_current.clear();
    g_open = true;
    // Each request is served from its first frame until its command returns; the controller's next
    // request follows.
    while (More()) {
        if (WaitCommand() != 0) continue;
        Dispatch();
        CheckCurrentFolder();
        RequireAllClosed();
    }
    RequireAllClosed();
    return 0;
}
