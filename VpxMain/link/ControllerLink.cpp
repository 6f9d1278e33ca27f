#include "VpxMain/link/ControllerLink.h"

#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/link/Buzzer.h"
#include "VpxMain/link/CLinkUiWnd.h"
#include "VpxMain/link/CommandChannel.h"
#include "VpxMain/link/LinkHooks.h"
#include "VpxMain/link/LinkSocket.h"
#include "VpxMain/link/PendantKeys.h"
#include "VpxMain/link/PendantLamps.h"
#include "VpxMain/link/portable/CKeyPacketTimer.h"
#include "VpxMain/link/portable/LinkMailbox.h"
#include "VpxMain/link/portable/LinkPackets.h"
#include "classlib/CWinApp.h"
#include "classlib/CWnd.h"
#include "shared/PostedMessage.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>

namespace {

constexpr uint32_t kEchoWaitMs = 20;
constexpr int kResendLimit = 5;
constexpr DWORD kThreadStopWaitMs = 500;
constexpr uint32_t kIdleWaitMs = 1000;
// Link thread 1 sleeps until a datagram, a key change or its next duty; this bounds a wait whose duty
// is far off (the link paused, the watchdog not armed).
constexpr uint64_t kLongestWaitUs = 100000;
constexpr wchar_t kDisconnectText[] = L"Programming pendant is disconnected.";
constexpr wchar_t kDisconnectTextJapanese[] = L"\u901A\u4FE1\u7570\u5E38\u72B6\u614B";

// Start-up values.
char g_controller[16] = {};
char g_pendant[16] = {};
uint8_t g_retryMode = 0;
uint8_t g_modeKeyStart = 0;
uint8_t g_pendantKind = 'S';
HWND g_launcherWindow = nullptr; // kept for the link's users; the link itself does not report to it

// Where the link's window messages go, and the link's own windows (user-interface thread).
std::atomic<HWND> g_target{nullptr};
CLinkUiWnd g_uiWindow;

uint32_t g_controllerAddress = INADDR_NONE; // network byte order
// The pendant address the link's sockets bind (network byte order).
uint32_t g_localAddress = INADDR_ANY;
sockaddr_in g_toKey = {};
sockaddr_in g_toCommand = {};
sockaddr_in g_toEcho = {};

// Link thread 1's sockets, then link thread 2's.
CLinkSocket g_lampSocket;
CLinkSocket g_keySocket;
CLinkSocket g_commandSocket;
CLinkSocket g_echoOutSocket;
CLinkSocket g_pendantSocket;
CLinkSocket g_echoInSocket;

HANDLE g_thread1 = nullptr;
HANDLE g_thread2 = nullptr;
HANDLE g_fileThread = nullptr;
std::atomic<bool> g_loop1{false};
std::atomic<bool> g_loop2{false};
bool g_winsock = false;
HANDLE g_events[2] = {};

// Link thread 1's wake-up: set when the keys or the switches change, the link pauses or resumes, the
// watchdog is armed or the mailbox stays full, and at the stop. Its sockets signal their own events.
HANDLE g_thread1Wake = nullptr;
HANDLE g_lampReady = nullptr;
HANDLE g_commandReady = nullptr;
// Set once a key packet carrying the pendant's link request went out (manual reset: SetLinkRequest).
HANDLE g_requestSent = nullptr;
// Key packets: reads started and the read of the last packet sent; the event is set after each send.
std::atomic<uint32_t> g_keyReads{0};
std::atomic<uint32_t> g_keySentRead{0};
HANDLE g_keySent = nullptr;

// Link thread 1 only.
CKeyPacketTimer g_keyTimer;
bool g_lampWaiting = false; // a lamp datagram came while the slots were skipped
uint8_t g_lampPacket[kLampPacketSize] = {};
uint32_t g_lastLampWord = 0;
uint8_t g_lastStatus = 0;
uint8_t g_lastWait = 0;

std::atomic<uint8_t> g_linkRequest{0};
std::atomic<uint8_t> g_controllerRequest{0};
std::atomic<bool> g_questionAsked{false};
CLinkWatchdog g_watchdog;
std::atomic<int> g_disconnecting{0};
std::atomic<uint8_t> g_paused{0};
std::atomic<int32_t> g_startupEchoCheck{1};
std::atomic<int32_t> g_reconnectCount{0};
std::atomic<int32_t> g_linkOption{0};
std::atomic<int32_t> g_linkOption2{0};
std::atomic<bool> g_lossReported{false};

void Store(char (&field)[16], const char* address) {
    std::memset(field, 0, sizeof field);
    if (address) std::strncpy(field, address, sizeof field - 1);
}

void Widen(const char* text, wchar_t out[16]) {
    int i = 0;
    for (; i < 15 && text[i]; ++i) out[i] = static_cast<unsigned char>(text[i]);
    out[i] = 0;
}

const char* ControllerText() { return g_controller[0] ? g_controller : "10.0.0.2"; }

sockaddr_in Destination(uint16_t port) {
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = g_controllerAddress;
    return to;
}

void CloseThread1Events() {
    for (HANDLE* e : {&g_thread1Wake, &g_lampReady, &g_commandReady, &g_requestSent, &g_keySent}) {
        if (*e) CloseHandle(*e);
        *e = nullptr;
    }
}

// The first loss report of a run: the disconnect text and the link state.
void ReportLoss(uint32_t state) {
    if (g_lossReported.exchange(true)) return;
    const wchar_t* text = LinkLanguageCode() != 0 ? kDisconnectText : kDisconnectTextJapanese;
    PostLinkEvent(LINK_EVENT_TEXT, static_cast<intptr_t>(PostedItems<LinkEventText>::Add(
                                       std::make_unique<LinkEventText>(LinkEventText{text}),
                                       reinterpret_cast<uintptr_t>(g_target.load()))));
    PostLinkEvent(LINK_EVENT_LINK_STATE, state);
}

// Reads the keys and sends the key packet when it is due. The keys are read when the user-interface
// thread said they changed, when a key slot starts, and when a packet may be due.
void KeyStep(uint64_t now, bool woken) {
    CKeyState& keys = PendantKeyState();
    bool slot = g_keyTimer.SlotDue(now, keys.KeyPulseRunning() || PcKeysHeld());
    if (slot) keys.AdvanceTimedPulses();
    if (!woken && !slot && now < g_keyTimer.NextDue()) return;
    if (!g_keySocket.IsOpen() && !g_keySocket.Open(kPortKey, g_localAddress)) return;
    uint8_t state[kKeyStateSize] = {};
    const uint32_t read = g_keyReads.fetch_add(1) + 1;
    bool sending = KeySendingOn();
    if (sending) {
        if (keys.RemoteEnabled())
            keys.ReadRemoteKeys(state);
        else
            ReadKeyBitmap(state);
        keys.ApplyKeyAdjustments(state, slot);
    }
    uint8_t* switches = state + 8;
    ReadSwitchBytes(switches);
    switches[0] = keys.AdjustSwitchByte0(switches[0], sending);
    uint8_t send[kKeyStateSize];
    if (!g_keyTimer.Decide(now, state, send)) return;
    uint8_t packet[kKeyPacketSize];
    const uint8_t request = g_linkRequest;
    BuildKeyStatusPacket(send, send + 8, keys.StatusBytes(), request, packet);
    if (!g_keySocket.SendTo(g_toKey, packet, sizeof packet))
        g_keySocket.Close();
    else if (request != 0 && request == g_linkRequest && g_requestSent)
        SetEvent(g_requestSent);
    g_keySentRead = read;
    if (g_keySent) SetEvent(g_keySent);
    g_keyTimer.Sent(LinkClockUs());
}

void HandleControllerLinkRequest(uint8_t request) {
    switch (request) {
    case 0:
        if (g_linkRequest == 2) g_linkRequest = 0;
        break;
    case 1:
        g_linkRequest = 0;
        g_watchdog.Stop();
        if (!g_disconnecting.exchange(1)) PostLinkEvent(LINK_EVENT_LINK_STATE, kLinkStateDisconnected);
        break;
    case 2:
        g_linkRequest = 0;
        break;
    case 5:
        if (g_linkRequest == 0) g_linkRequest = 5;
        break;
    case 6:
        if (g_linkRequest == 0 && !g_questionAsked) {
            g_questionAsked = true;
            PostLinkEvent(LINK_EVENT_RECONNECT_DIALOG, 0);
        }
        break;
    default:
        break;
    }
    g_controllerRequest = request;
}

// Opens a socket that link thread 1 waits on, with its event.
bool OpenWatched(CLinkSocket& socket, uint16_t port, HANDLE ready) {
    if (socket.IsOpen()) return true;
    if (!socket.Open(port, g_localAddress)) return false;
    if (socket.SignalOnReceive(ready)) return true;
    socket.Close();
    return false;
}

void LampSlot(uint64_t now) {
    if (!OpenWatched(g_lampSocket, kPortLamp, g_lampReady)) return;
    uint8_t datagram[kCommandPacketSize];
    size_t size;
    CLinkSocket::Result r = g_lampSocket.Receive(datagram, sizeof datagram, 0, g_controllerAddress, size);
    if (r == CLinkSocket::kError) g_lampSocket.Close();
    if (r != CLinkSocket::kReceived) return;
    MergeLampPacket(g_lampPacket, datagram, size);
    LampStatus s = DecodeLampPacket(g_lampPacket);
    g_watchdog.Reload(now);
    if (s.lampWord != g_lastLampWord) {
        g_lastLampWord = s.lampWord;
        DecodeLampBits(s.on, s.blink);
        PostLinkEvent(LINK_EVENT_LAMP_2000, GetLampWord() & 0x2000);
    }
    if (s.status != g_lastStatus) {
        g_lastStatus = s.status;
        PostLinkEvent(LINK_EVENT_STATUS_BYTE, s.status);
    }
    HandleControllerLinkRequest(s.linkRequest);
    if (s.wait != g_lastWait) {
        g_lastWait = s.wait;
        PostLinkEvent(LINK_EVENT_WAIT_SCREEN, s.wait);
    }
}

void CommandReceiveStep() {
    if (!OpenWatched(g_commandSocket, kPortControllerCommand, g_commandReady)) return;
    uint8_t datagram[kCommandPacketSize];
    size_t size;
    CLinkSocket::Result r = g_commandSocket.Receive(datagram, sizeof datagram, 0, g_controllerAddress, size);
    if (r == CLinkSocket::kError) g_commandSocket.Close();
    if (r != CLinkSocket::kReceived) return;
    if (!ReceiveControllerPacket(datagram, size)) return;
    // The receive buffer was cleared before the datagram came: the echo carries nothing older.
    if (!g_echoOutSocket.IsOpen() && !g_echoOutSocket.Open(kPortControllerEcho, g_localAddress)) return;
    if (!g_echoOutSocket.SendTo(g_toEcho, datagram, sizeof datagram)) g_echoOutSocket.Close();
}

// How long link thread 1 may sleep: until the next key duty (while the slots run) or the watchdog's
// deadline, whichever comes first. Rounded up, so that a duty is never looked at early.
DWORD Thread1WaitMs(uint64_t now, bool slots) {
    uint64_t until = now + kLongestWaitUs;
    if (slots) until = std::min(until, g_keyTimer.NextDue());
    if (g_watchdog.Watching()) until = std::min(until, g_watchdog.Deadline());
    return until > now ? static_cast<DWORD>((until - now + 999) / 1000) : 0;
}

DWORD WINAPI LinkThread1(void*) {
    // A bitwise & on purpose: both sockets are tried on every round (&& would skip the second while the
    // first fails); one that opened stays open.
    while (g_loop1 &&
           !(OpenWatched(g_lampSocket, kPortLamp, g_lampReady) & g_keySocket.Open(kPortKey, g_localAddress)))
        Sleep(100); // link thread 1: a socket that failed to open is tried again shortly
    while (g_loop1 && !(OpenWatched(g_commandSocket, kPortControllerCommand, g_commandReady) &
                        g_echoOutSocket.Open(kPortControllerEcho, g_localAddress)))
        Sleep(100); // link thread 1, likewise
    ClearLinkMailbox();
    g_keyTimer.Reset(LinkClockUs());
    // The key wake-up first: when several are ready, a key change goes out before anything else.
    const HANDLE waits[] = {g_thread1Wake, g_commandReady, g_lampReady};
    bool woken = true; // the first pass reads the keys
    while (g_loop1) {
        uint64_t now = LinkClockUs();
        bool slots = !g_disconnecting && !g_paused;
        bool command = false, lamp = false;
        if (!woken) {
            DWORD r = WaitForMultipleObjects(3, waits, FALSE, Thread1WaitMs(now, slots));
            woken = r == WAIT_OBJECT_0;
            command = r == WAIT_OBJECT_0 + 1;
            lamp = r == WAIT_OBJECT_0 + 2;
            now = LinkClockUs();
            slots = !g_disconnecting && !g_paused;
        }
        // A socket closed after an error signals nothing: it is opened again here, and read at once
        // for what may have come meanwhile.
        if (!g_commandSocket.IsOpen())
            command = OpenWatched(g_commandSocket, kPortControllerCommand, g_commandReady);
        if (!g_lampSocket.IsOpen() && OpenWatched(g_lampSocket, kPortLamp, g_lampReady)) lamp = true;
        // A controller packet is stored and echoed at once, whatever the slots do.
        if (command) CommandReceiveStep();
        if (lamp) g_lampWaiting = true;
        // A lamp datagram that came while the slots were skipped is read once they run again (its
        // socket signals only after a receive).
        if (slots && g_lampWaiting) {
            g_lampWaiting = false;
            LampSlot(now);
        }
        if (slots) KeyStep(now, woken);
        woken = false;
        if (uint32_t state = g_watchdog.Step(now)) ReportLoss(state);
    }
    return 0;
}

// Waits up to 20 ms for the echo of the packet with this sequence; other datagrams are passed over.
bool WaitForEcho(uint16_t sequence) {
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    uint8_t datagram[kCommandPacketSize];
    for (;;) {
        QueryPerformanceCounter(&now);
        LONGLONG elapsedMs = (now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart;
        if (elapsedMs >= kEchoWaitMs) return false;
        size_t size;
        CLinkSocket::Result r =
            g_echoInSocket.Receive(datagram, sizeof datagram, static_cast<uint32_t>(kEchoWaitMs - elapsedMs),
                                   g_controllerAddress, size);
        if (r == CLinkSocket::kError) {
            g_echoInSocket.Close();
            return false;
        }
        if (r == CLinkSocket::kReceived && IsEchoOf(datagram, size, sequence)) return true;
    }
}

void LoseLinkByEchoes() {
    g_watchdog.SetCause(kCauseNoEcho);
    g_watchdog.Stop();
    ReportLoss(LinkStateOfCause(g_watchdog.Cause()));
    g_loop1 = false;
    g_loop2 = false;
}

// One sending pass: the pending packet again or the next message of the send ring, until it is echoed,
// a new controller packet arrives, the link pauses, or too many sends went unanswered. True when a
// packet was sent.
bool SendPass(uint8_t (&packet)[kCommandPacketSize], bool& pending, uint16_t& sequence) {
    int resends = 0;
    bool sentAny = false;
    for (int pass = 0; g_loop2; ++pass) {
        // Sockets that fail to open are tried again shortly, not in a busy loop.
        while (g_loop2 && !(g_pendantSocket.Open(kPortPendantCommand, g_localAddress) &
                            g_echoInSocket.Open(kPortPendantEcho, g_localAddress)))
            Sleep(10); // link thread 2
        if (!g_loop2) return sentAny;
        if (pass == 0) {
            ClearNewPacketFlag();
        } else if (NewPacketArrived()) {
            pending = false;
            return sentAny;
        }
        if (g_paused) return sentAny;
        if (!pending) {
            if (!TakePendantPacket(packet, sequence)) return sentAny;
            pending = true;
        }
        bool sent = g_pendantSocket.SendTo(g_toCommand, packet, sizeof packet);
        sentAny = true;
        if (!sent) g_pendantSocket.Close();
        if (sent && WaitForEcho(sequence)) {
            pending = false;
            return sentAny;
        }
        if (g_watchdog.Armed() || g_startupEchoCheck) {
            if (++resends >= kResendLimit) {
                pending = false;
                LoseLinkByEchoes();
                return sentAny;
            }
        }
    }
    return sentAny;
}

DWORD WINAPI LinkThread2(void*) {
    uint8_t packet[kCommandPacketSize] = {};
    bool pending = false;
    uint16_t sequence = 0;
    while (g_loop2) {
        // The controller's messages go to their receivers in order, as many as the send ring has room to
        // answer; then the pendant's next message is sent. With nothing done the thread sleeps until a
        // message comes.
        bool busy = false;
        while (g_loop2 && DispatchOneMessage()) busy = true;
        if (SendPass(packet, pending, sequence)) busy = true;
        if (!busy) WaitForCommandWork(kIdleWaitMs);
    }
    return 0;
}

HANDLE StartThread(LPTHREAD_START_ROUTINE body, int priority) {
    HANDLE thread = CreateThread(nullptr, 0, body, nullptr, 0, nullptr);
    if (thread) SetThreadPriority(thread, priority);
    return thread;
}

// Ends a thread: woken, it sees its cleared loop flag at once; one that does not end in time (blocked
// somewhere) is terminated as a last resort.
void EndThread(HANDLE& thread) {
    if (!thread) return;
    if (WaitForSingleObject(thread, kThreadStopWaitMs) == WAIT_TIMEOUT) TerminateThread(thread, 1);
    CloseHandle(thread);
    thread = nullptr;
}

} // namespace

int StartControllerLink(HWND layoutWindow, uint8_t pendantKind, HWND launcherWindow) {
    if (g_thread1 || g_thread2) return 1;
    ResetKeyState();
    g_pendantKind = pendantKind;
    g_launcherWindow = launcherWindow;

    g_watchdog.Reset();
    g_lossReported = false;
    g_lampWaiting = false;
    std::memset(g_lampPacket, 0, sizeof g_lampPacket);
    g_lastLampWord = 0;
    g_lastStatus = 0;
    g_lastWait = 0;
    g_reconnectCount = 0;
    ResetLamps();
    ResetBell();

    BuildKeyMasks();

    WSADATA data;
    if (WSAStartup(0x202, &data) != 0) return 0;
    g_winsock = true;
    g_thread1Wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    g_lampReady = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    g_commandReady = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    g_requestSent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_keySent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!g_thread1Wake || !g_lampReady || !g_commandReady || !g_requestSent || !g_keySent) {
        CloseThread1Events();
        WSACleanup();
        g_winsock = false;
        return 0;
    }
    ResetCommandChannel(pendantKind);

    in_addr address;
    g_controllerAddress = inet_pton(AF_INET, ControllerText(), &address) == 1 ? address.s_addr : INADDR_NONE;
    g_localAddress = inet_pton(AF_INET, g_pendant[0] ? g_pendant : "10.0.0.4", &address) == 1 ? address.s_addr
                                                                                              : INADDR_ANY;
    g_toKey = Destination(kPortKey);
    g_toCommand = Destination(kPortPendantCommand);
    g_toEcho = Destination(kPortControllerEcho);

    HWND target = layoutWindow;
    g_target = target;
    g_uiWindow.Create();
    AttachLampWindow(&g_uiWindow);
    CWnd* main = AfxGetMainWnd();
    SetPendantMainWindow(main ? main->GetSafeHwnd()
                              : (layoutWindow ? GetAncestor(layoutWindow, GA_ROOT) : nullptr));

    g_loop1 = true;
    g_loop2 = true;
    g_thread1 = StartThread(LinkThread1, THREAD_PRIORITY_TIME_CRITICAL);
    g_thread2 = StartThread(LinkThread2, THREAD_PRIORITY_ABOVE_NORMAL);

    LinkStartRequestChannel(target, g_retryMode == 0 ? 1 : 0, g_controller, g_pendant);
    g_fileThread = CreateThread(nullptr, 0, LinkFileTransferThread, nullptr, 0, nullptr);
    if (g_fileThread) SetThreadPriority(g_fileThread, THREAD_PRIORITY_ABOVE_NORMAL);

    // For other programs while the link runs; the pendant neither sets nor waits on them.
    g_events[0] = CreateEventW(nullptr, FALSE, FALSE, L"BackLightChangeEvent");
    g_events[1] = CreateEventW(nullptr, FALSE, FALSE, L"NewPendant/UserActivity_Active");
    return 1;
}

int StopControllerLink() {
    g_loop1 = false;
    g_loop2 = false;
    WakeLinkThread1();
    WakeCommandThread();
    LinkStopFileTransferThread();
    EndThread(g_thread1);
    EndThread(g_thread2);
    EndThread(g_fileThread);
    for (CLinkSocket* s :
         {&g_lampSocket, &g_keySocket, &g_commandSocket, &g_echoOutSocket, &g_pendantSocket, &g_echoInSocket})
        s->Close();
    LinkStopRequestChannel();
    CloseThread1Events();
    if (g_winsock) WSACleanup();
    g_winsock = false;
    for (HANDLE& e : g_events) {
        if (e) CloseHandle(e);
        e = nullptr;
    }
    AttachLampWindow(nullptr);
    g_uiWindow.Destroy();
    g_target = nullptr;
    EndKeyState();
    return 1;
}

void SetControllerAddress(const char address[16]) { Store(g_controller, address); }
void SetPendantAddress(const char address[16]) { Store(g_pendant, address); }
void GetControllerAddress(wchar_t out[16]) { Widen(ControllerText(), out); }
void GetPendantAddress(wchar_t out[16]) { Widen(g_pendant[0] ? g_pendant : "10.0.0.4", out); }
void GetPendantAddressText(char out[16]) { std::memcpy(out, g_pendant, 16); }
void SetRequestRetryMode(uint8_t mode) { g_retryMode = mode; }
void SetModeKeyStart(uint8_t position) { g_modeKeyStart = position; }
uint8_t GetModeKeyStart() { return g_modeKeyStart; }

void SetLinkRequest(uint8_t request) {
    if (g_requestSent) ResetEvent(g_requestSent);
    g_linkRequest = request;
    g_questionAsked = false;
    WakeLinkThread1();
}

bool WaitForNextKeyPacket(uint32_t timeoutMs) {
    if (!g_loop1 || !g_keySent) return false;
    const uint32_t after = g_keyReads.load();
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    WakeLinkThread1();
    // A packet read before the call may be on its way: only one read after it counts.
    while (static_cast<int32_t>(g_keySentRead.load() - after) <= 0) {
        ULONGLONG now = GetTickCount64();
        if (now >= end || WaitForSingleObject(g_keySent, static_cast<DWORD>(end - now)) != WAIT_OBJECT_0)
            return false;
    }
    return true;
}

bool WaitForLinkRequestSent(uint32_t timeoutMs) {
    if (!g_loop1 || !g_requestSent) return false;
    return WaitForSingleObject(g_requestSent, timeoutMs) == WAIT_OBJECT_0;
}

uint8_t GetLinkRequest() { return g_linkRequest; }

void SetDisconnecting(int value, int causeFlag) {
    g_disconnecting = value;
    if (causeFlag) g_watchdog.SetCause(kCauseRequest);
}

int IsDisconnecting() { return g_disconnecting; }
void SetLinkPaused(uint8_t paused) {
    g_paused = paused;
    WakeLinkThread1();
    WakeCommandThread();
}
void SetStartupEchoCheck(int32_t on) { g_startupEchoCheck = on; }
void SetReconnectCount(int32_t count) { g_reconnectCount = count; }
int32_t GetReconnectCount() { return g_reconnectCount; }
void SetLinkOption(int32_t value) { g_linkOption = value; }
void SetLinkOption2(int32_t value) { g_linkOption2 = value; }

void FreeLinkEventText(LPARAM value) { DropPosted<LinkEventText>(static_cast<uintptr_t>(value)); }
std::unique_ptr<LinkEventText> TakeLinkEventText(LPARAM value) {
    return TakePosted<LinkEventText>(WM_LINK_EVENT, static_cast<uintptr_t>(value));
}

bool PostLinkEvent(uint32_t event, intptr_t value) {
    HWND target = g_target;
    if (target && PostMessageW(target, WM_LINK_EVENT, event, value)) return true;
    if (event == LINK_EVENT_TEXT) FreeLinkEventText(value);
    return false;
}

HWND LinkTargetWindow() { return g_target; }

void WakeLinkThread1() {
    if (HANDLE wake = g_thread1Wake) SetEvent(wake);
}

uint64_t LinkClockUs() {
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<uint64_t>(now.QuadPart / frequency * 1000000 +
                                 now.QuadPart % frequency * 1000000 / frequency);
}
bool LinkThreadsRunning() { return g_loop2; }
CLinkWatchdog& LinkWatchdog() { return g_watchdog; }
