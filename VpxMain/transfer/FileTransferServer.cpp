#include "VpxMain/transfer/FileTransferServer.h"

#include "VpxMain/transfer/CFileTransferSocket.h"
#include "VpxMain/transfer/FileTransferOps.h"
#include "VpxMain/transfer/portable/FileTransferCommands.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace {
constexpr uint32_t kWindowMs = 2000;
constexpr int kStartWaits = 16;
constexpr int kErrorTries = 16;
constexpr DWORD kStopRepeatMs = 100;

std::atomic<bool> g_run{false};
std::atomic<int> g_busy{0};
std::atomic<uint8_t (*)()> g_languageSource{nullptr};
bool g_connected = false;
// The transport the server runs on, read by the stop order to interrupt its wait: published and taken
// back under the lock, so that the order never reaches a transport that is gone.
IFrameTransport* g_transport = nullptr;
SRWLOCK g_transportLock = SRWLOCK_INIT;
bool g_recreate = true;

uint16_t g_ownSequence = 0;
uint16_t g_receivedSequence = 0;
uint16_t g_acceptedSequence = 0;
FileTransferFrame g_received;
uint8_t g_lastCommand = FTC_NONE;
std::vector<uint8_t> g_lastData;
uint64_t g_waitStart = 0;

std::string g_root;
// The transfer folder, fixed once when the server first starts: a later change of the current directory
// (a dialog, a hosted program's request) must not move where the controller's files land.
std::string g_fixedRoot;
std::string g_current;

char g_controller[16] = {};
char g_pendant[16] = {};
HANDLE g_thread = nullptr;
// The server thread's id while it runs: the stop answers a box the thread shows.
std::atomic<DWORD> g_threadId{0};

// Makes the sockets that failed, trying until they work or the server is stopped.
bool PrepareSockets() {
    while (g_recreate) {
        if (!g_run) return false;
        if (g_transport->Prepare() == 0)
            g_recreate = false;
        else
            Sleep(100); // the server's thread: sockets that failed to open are tried again shortly
    }
    return true;
}

// Receives one frame: 0, 2 (the 2-second window ran out), 1 (the wait failed), 3 (nothing came),
// 24 (the receive failed or the length is wrong) or 23 (the checksum is wrong).
int ReceiveFrame() {
    g_received = FileTransferFrame{};
    if (!PrepareSockets()) return 1;
    uint8_t datagram[kMaxDatagram];
    int n = 0;
    if (g_connected) {
        uint64_t spent = g_transport->NowMs() - g_waitStart;
        if (spent >= kWindowMs) return 2;
        n = g_transport->Receive(datagram, sizeof datagram, static_cast<uint32_t>(kWindowMs - spent));
    } else {
        // Outside a connection the wait has no limit: the stop order interrupts it, and an idle server
        // costs nothing (under Wine each wake-up is a few round trips through the Wine server).
        do n = g_transport->Receive(datagram, sizeof datagram, IFrameTransport::kWaitForever);
        while (n == 0 && g_run);
    }
    if (n == 0 && g_connected) {
        // A wait that runs out inside a connection counts like a receive error: the receive socket is
        // closed and made again.
        g_transport->CloseReceive();
    }
    if (n < 0 || (n == 0 && g_connected)) {
        // Made again at once, before the frame sent next goes out: the controller answers a resend
        // within a millisecond, and an answer that reaches the port while no socket is bound there is
        // lost, so a remake at the next receive lost the answer to every resend and the transfer died.
        g_recreate = true;
        PrepareSockets();
    }
    if (n == 0) return 3;
    if (n == -1) return 1;
    if (n < 0) return 24;
    FileTransferFrame frame;
    int result = DecodeFileTransferFrame(datagram, static_cast<size_t>(n), frame);
    if (result != 0) return result;
    g_received = frame;
    g_receivedSequence = frame.sequence;
    return 0;
}

bool RepeatsItsAnswer(uint8_t command) {
    return command == FTC_FRD || command == FTC_LST || command == FTC_DSZ || command == FTC_FSZ ||
           command == FTC_RDR || command == FTC_LFP;
}

// Commands that only open, end or cancel the connection: carrying one out again changes no file.
bool SteersTheConnection(uint8_t command) {
    return command == FTC_ENQ || command == FTC_EOT || command == FTC_CAN || command == FTC_FMT;
}

// Acknowledges ENQ and waits for the connection's first command. When none came in 16 waits, the
// connection goes on with what the last wait left: nothing (an error reply follows), or a repetition,
// which is taken as it stands when it only steers the connection. A repeated file command was answered
// already and is never carried out twice.
void StartConnection() {
    g_root = g_fixedRoot;
    g_busy = 1;
    SendAck();
    int result = 0;
    for (int i = 0; i < kStartWaits; ++i)
        if ((result = WaitCommand()) == 0) return;
    if (result != kRepeatedFrame || !SteersTheConnection(g_received.command))
        g_received = FileTransferFrame{};
}

void Dispatch() {
    switch (g_received.command) {
    case FTC_EOT:
        EndConnection();
        break;
    case FTC_FRD:
        HandleFileRead();
        break;
    case FTC_FWT:
        HandleFileWrite();
        break;
    case FTC_LST:
        HandleList();
        break;
    case FTC_DSZ:
        HandleDiskSize();
        break;
    case FTC_FSZ:
        HandleFileSize();
        break;
    case FTC_DEL:
        HandleDelete();
        break;
    case FTC_REN:
        HandleRename();
        break;
    case FTC_RDR:
        HandleFolderList();
        break;
    case FTC_MDR:
        HandleMakeFolder();
        break;
    case FTC_CDR:
        HandleChangeFolder();
        break;
    case FTC_DDR:
        HandleRemoveFolder();
        break;
    case FTC_LFP:
        HandleKindList();
        break;
    case FTC_CAN:
        CancelConnection();
        break;
    case FTC_FMT:
        break;
    default:
        ReplyFixedError(3);
        break;
    }
}
} // namespace

void SetFileTransferAddresses(const char controller[16], const char pendant[16]) {
    std::memset(g_controller, 0, sizeof g_controller);
    std::memset(g_pendant, 0, sizeof g_pendant);
    for (int i = 0; i < 15 && controller && controller[i]; ++i) g_controller[i] = controller[i];
    for (int i = 0; i < 15 && pendant && pendant[i]; ++i) g_pendant[i] = pendant[i];
}

void SetFileTransferLanguageSource(uint8_t (*source)()) { g_languageSource = source; }
int TransferLanguage() {
    uint8_t (*source)() = g_languageSource;
    return source ? source() : 0;
}
int IsFileTransferBusy() { return g_busy; }
const FileTransferFrame& ReceivedFrame() { return g_received; }
const std::string& TransferRoot() { return g_root; }
std::string& CurrentFolder() { return g_current; }

void SendFrame(uint8_t command, const uint8_t* data, size_t length, bool retry) {
    uint16_t sequence;
    if (command == FTC_ACK) {
        sequence = g_receivedSequence;
    } else {
        if (!retry) g_ownSequence = static_cast<uint16_t>(g_ownSequence + 1);
        sequence = g_ownSequence;
        if (!retry) {
            g_lastCommand = command;
            g_lastData.assign(data, data + length);
        }
    }
    uint8_t frame[kMaxDatagram];
    size_t n =
        EncodeFileTransferFrame(sequence, FileTransferLetters(command), data, length, frame, sizeof frame);
    if (n && g_transport->Send(frame, n) != 0) g_recreate = true;
}

int WaitCommand() {
    g_waitStart = g_transport->NowMs();
    for (;;) {
        int result = ReceiveFrame();
        if (result != 0) return result;
        switch (g_received.command) {
        case FTC_ACK:
            if (g_received.sequence == g_ownSequence) return 0;
            if (!g_connected || g_transport->NowMs() - g_waitStart < kWindowMs) continue;
            return kRepeatedFrame;
        case FTC_NAK:
        case FTC_ERR:
        case FTC_FMT:
        case FTC_NONE:
            return 0;
        default:
            if (g_received.sequence == static_cast<uint16_t>(g_acceptedSequence + 1)) {
                g_acceptedSequence = g_received.sequence;
                return 0;
            }
            // A repetition: the controller missed the answer. Send it again instead of doing it twice.
            if (RepeatsItsAnswer(g_received.command) && g_lastCommand != FTC_NONE)
                SendFrame(g_lastCommand, g_lastData.data(), g_lastData.size(), true);
            else
                SendAck();
            return kRepeatedFrame;
        }
    }
}

void SendAck() { SendFrame(FTC_ACK, nullptr, 0, false); }

void SendError(int number, bool retry) {
    uint8_t digits[2] = {static_cast<uint8_t>('0' + number / 10 % 10),
                         static_cast<uint8_t>('0' + number % 10)};
    SendFrame(FTC_ERR, digits, sizeof digits, retry);
}

void EndConnection() {
    g_busy = 0;
    SendAck();
}

void CancelConnection() {
    SendAck();
    while (WaitCommand() == kRepeatedFrame && g_run) {
    }
    EndConnection();
}

void ReplyFixedError(int number) {
    for (int i = 0; i < kErrorTries && g_run; ++i) {
        SendError(number, i > 0);
        if (WaitCommand() != 0) continue;
        if (g_received.command == FTC_CAN) return CancelConnection();
        if (g_received.command == FTC_EOT) return EndConnection();
    }
}

void ReplyError(int key) { ReplyFixedError(FileTransferErrorNumber(key)); }

static void FixTransferRoot() {
    if (g_fixedRoot.empty()) g_fixedRoot = AbsoluteFolder(".\\PC-HDD");
}

static void Serve(IFrameTransport& transport) {
    FixTransferRoot();
    AcquireSRWLockExclusive(&g_transportLock);
    g_transport = &transport;
    ReleaseSRWLockExclusive(&g_transportLock);
    // A stop ordered before the transport was published is seen here.
    if (!g_run) transport.Interrupt();
    g_recreate = true;
    g_current.clear();
    while (g_run) {
        if (!PrepareSockets()) break;
        g_connected = false;
        // Back to waiting for ENQ: whatever way the last connection ended, none is open now.
        g_busy = 0;
        if (WaitCommand() != 0 || g_received.command != FTC_ENQ) continue;
        g_connected = true;
        do {
            StartConnection();
        } while (g_received.command == FTC_ENQ && g_run);
        if (g_run) Dispatch();
    }
    g_connected = false;
    g_busy = 0;
    AcquireSRWLockExclusive(&g_transportLock);
    g_transport = nullptr;
    ReleaseSRWLockExclusive(&g_transportLock);
}

static DWORD WINAPI ServerThread(void*) {
    g_threadId = GetCurrentThreadId();
    WSADATA data;
    bool started;
    while (!(started = WSAStartup(MAKEWORD(2, 2), &data) == 0) && g_run)
        MessageBoxW(nullptr, L"WSA Startup initialize error.", L"ZE vozorure", MB_ICONERROR);
    if (started) {
        CFileTransferSocket socket(g_controller, g_pendant);
        Serve(socket);
        socket.Close();
        WSACleanup();
    }
    g_threadId = 0;
    return 0;
}

static BOOL CALLBACK AnswerBox(HWND window, LPARAM) {
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

void PrepareFileTransferThread() { g_run = true; }

DWORD WINAPI FileTransferThread(void* parameter) { return ServerThread(parameter); }

void RunFileTransferServer(IFrameTransport& transport) {
    g_run = true;
    Serve(transport);
}

void StopFileTransferThread() {
    g_run = false;
    AcquireSRWLockShared(&g_transportLock);
    if (g_transport) g_transport->Interrupt();
    ReleaseSRWLockShared(&g_transportLock);
    // The box about a failed Winsock start waits for the operator: the stop answers it.
    if (DWORD thread = g_threadId) EnumThreadWindows(thread, AnswerBox, 0);
}

bool StartFileTransferServer() {
    if (g_thread) return true;
    g_run = true;
    g_thread = CreateThread(nullptr, 0, ServerThread, nullptr, 0, nullptr);
    if (!g_thread) return false;
    SetThreadPriority(g_thread, THREAD_PRIORITY_ABOVE_NORMAL);
    return true;
}

void StopFileTransferServer() {
    StopFileTransferThread();
    if (!g_thread) return;
    // Every wait of the thread ends on the stop; the order is given again while it runs, for a box
    // shown just after the last one.
    while (WaitForSingleObject(g_thread, kStopRepeatMs) == WAIT_TIMEOUT) StopFileTransferThread();
    CloseHandle(g_thread);
    g_thread = nullptr;
    g_busy = 0;
}
