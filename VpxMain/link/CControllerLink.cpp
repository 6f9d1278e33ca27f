// The controller link's start and stop, its two link threads and its flags.
#include "VpxMain/link/CControllerLink.h"

#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/link/LinkHooks.h"
#include "classlib/CWinApp.h"
#include "classlib/CWnd.h"
#include "shared/PostedMessage.h"
#include "shared/VpxMainCommandLine.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kEchoWaitMs = 20;
constexpr int kResendLimit = 5;
// Link thread 2's cycle: at most one message dispatched and one pendant packet sent (with its resends)
// per cycle, and this long between the end of a send and the next packet.
constexpr uint64_t kCycleUs = 10000;
// Datagrams of other hosts passed over in one lamp slot or receive step, before it gives the thread back.
constexpr int kForeignPerStep = 64;
// How often a stop is ordered again while the thread has not returned yet.
constexpr DWORD kStopRepeatMs = 100;
constexpr uint32_t kIdleWaitMs = 1000;
// Link thread 1 sleeps until a datagram, a key change or its next duty; this bounds a wait whose duty
// is far off (the link paused, the watchdog not armed).
constexpr uint64_t kLongestWaitUs = 100000;
// Link thread 2's cycles with an order held for a full mailbox after which the link counts as lost
// (about 60 s): the layout window has stopped taking the controller's records.
constexpr uint32_t kMailboxFullCycles = 6000;
constexpr wchar_t kDisconnectText[] = L"Programming pendant is disconnected.";
constexpr wchar_t kDisconnectTextJapanese[] = L"\u901A\u4FE1\u7570\u5E38\u72B6\u614B";

void Store(char (&field)[16], const char* address) {
    std::memset(field, 0, sizeof field);
    if (address) std::strncpy(field, address, sizeof field - 1);
}

HANDLE StartThread(LPTHREAD_START_ROUTINE body, void* link, int priority) {
    HANDLE thread = CreateThread(nullptr, 0, body, link, 0, nullptr);
    if (thread) SetThreadPriority(thread, priority);
    return thread;
}

// Ends a thread and waits until it has returned. Every wait of the link's threads ends on the stop within
// its bound (a beep at most, a second), so none is ever killed; the order is given again while the
// thread runs, for a wait that began just after it.
template <typename Order> void EndThread(HANDLE& thread, Order order) {
    if (!thread) return;
    order();
    while (WaitForSingleObject(thread, kStopRepeatMs) == WAIT_TIMEOUT) order();
    CloseHandle(thread);
    thread = nullptr;
}

// Sleeps until `due` on the link's clock, or less once `running` is cleared.
void PaceUntil(uint64_t due, const std::atomic<bool>& running) {
    for (uint64_t now; running && (now = LinkClockUs()) < due;)
        Sleep(static_cast<DWORD>((due - now + 999) / 1000)); // a link thread's cycle: at most 10 ms
}

} // namespace

CControllerLink::CControllerLink() = default;

CControllerLink::~CControllerLink() {
    if (m_thread1 || m_thread2) Stop();
    EndBell();
}

// The bell thread ends after the beep it sounds (a second at most), whatever it was to play next.
void CControllerLink::EndBell() {
    m_bellStop = true;
    EndThread(m_bellThread, [this] { m_bellWake.Signal(); });
    m_bell.Abandon();
}

const char* CControllerLink::ControllerText() const {
    return m_controller[0] ? m_controller : VpxMainCommandLine::kDefaultController;
}

const char* CControllerLink::PendantText() const {
    return m_pendant[0] ? m_pendant : VpxMainCommandLine::kDefaultPendant;
}

sockaddr_in CControllerLink::Destination(uint16_t port) const {
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = m_controllerAddress;
    return to;
}

void CControllerLink::CloseThread1Events() {
    for (HANDLE* e : {&m_thread1Wake, &m_lampReady, &m_commandReady, &m_requestSent}) {
        if (*e) CloseHandle(*e);
        *e = nullptr;
    }
}

// The first loss report of a run: one event with the disconnect text and the link state. One that the
// layout window's queue refuses is owed until the window takes it: without it the operator would get no
// lost-link box.
void CControllerLink::ReportLoss(uint32_t state) {
    if (m_lossReported.exchange(true)) return;
    PostLinkEvent(LINK_EVENT_LINK_STATE, static_cast<intptr_t>(state),
                  m_languageCode != 0 ? kDisconnectText : kDisconnectTextJapanese);
}

// Reads the keys and sends the key packet when it is due. The keys are read when the user-interface
// thread or the keyboard hook said they changed, when a key slot starts, and when a packet may be due.
// Without the hook nothing tells of a PC key's change: the keys are then read at every key slot.
void CControllerLink::KeyStep(uint64_t now, bool woken) {
    CKeyState& keys = m_keys;
    const bool sending = m_keySending;
    DropUnreadKeys(true, sending);
    bool slot = m_keyTimer.SlotDue(now, keys.KeyPulseRunning() || PcKeysHeld() || m_pcReadsWanted ||
                                            !m_pcHook.Running());
    if (!woken && !slot && now < m_keyTimer.NextDue()) return;
    keys.AdvanceTimedPulses(now);
    // A step that cannot send reads nothing: what it would have read is dropped as in a skipped slot, so
    // that nothing waits for the socket and goes out later together with what came after it.
    if (!m_keySocket.IsOpen() && !m_keySocket.Open(kPortKey, m_localAddress)) {
        DropUnreadKeys(false, sending);
        return;
    }
    uint8_t state[kKeyStateSize] = {};
    const uint32_t read = m_keyReads.fetch_add(1) + 1;
    if (sending) {
        if (keys.RemoteEnabled())
            keys.ReadRemoteKeys(state);
        else
            ReadKeyBitmap(state, now);
        keys.ApplyKeyAdjustments(state, slot);
    }
    uint8_t* switches = state + 8;
    ReadSwitchBytes(switches);
    switches[0] = keys.AdjustSwitchByte0(switches[0], sending);
    uint8_t send[kKeyStateSize];
    if (!m_keyTimer.Decide(now, state, send)) return;
    uint8_t packet[kKeyPacketSize];
    const uint8_t request = m_linkRequest;
    BuildKeyStatusPacket(send, send + 8, keys.StatusBytes(), request, packet);
    if (!m_keySocket.SendTo(m_toKey, packet, sizeof packet))
        m_keySocket.Close();
    else if (request != 0 && request == m_linkRequest && m_requestSent)
        SetEvent(m_requestSent);
    AcquireSRWLockExclusive(&m_keySentLock);
    m_keySentRead = read;
    ReleaseSRWLockExclusive(&m_keySentLock);
    WakeAllConditionVariable(&m_keySent);
    m_keyTimer.Sent(LinkClockUs());
}

// Link thread 1's keys in one pass: the key step where its turn has come, or, while the slots are skipped,
// nothing read.
void CControllerLink::KeysPass(uint64_t now, bool slots) {
    if (slots && now >= m_cycles.KeyFrom(m_commandWaiting || m_lampWaiting, KeyDue())) {
        const uint32_t sentBefore = m_keySentRead; // written by this thread only
        KeyStep(now, m_keyWoken);
        m_keyWoken = false;
        if (m_keySentRead != sentBefore) m_cycles.KeySent(LinkClockUs());
    } else if (!slots) {
        m_keyWoken = false;
        // Skipped slots read nothing: their taps go, and timed presses run out on the clock.
        m_keys.AdvanceTimedPulses(now);
        DropUnreadKeys(false, m_keySending);
    }
}

void CControllerLink::HandleControllerLinkRequest(uint8_t request) {
    switch (request) {
    case 0:
        if (m_linkRequest == 2) m_linkRequest = 0;
        break;
    case 1:
        m_linkRequest = 0;
        m_watchdog.Stop();
        if (!m_disconnecting.exchange(1)) PostLinkEvent(LINK_EVENT_LINK_STATE, kLinkStateDisconnected);
        break;
    case 2:
        m_linkRequest = 0;
        break;
    case 5:
        if (m_linkRequest == 0) m_linkRequest = 5;
        break;
    case 6:
        if (m_linkRequest == 0 && !m_questionAsked) {
            m_questionAsked = true;
            PostLinkEvent(LINK_EVENT_RECONNECT_DIALOG, 0);
        }
        break;
    default:
        break;
    }
    m_controllerRequest = request;
}

// Opens a socket that link thread 1 waits on, with its event.
bool CControllerLink::OpenWatched(CLinkSocket& socket, uint16_t port, HANDLE ready) {
    if (socket.IsOpen()) return true;
    if (!socket.Open(port, m_localAddress)) return false;
    if (socket.SignalOnReceive(ready)) return true;
    socket.Close();
    return false;
}

// One lamp slot: takes the controller's next lamp datagram and handles it. Datagrams of other hosts
// before it are passed over. True when one of the controller's was taken.
bool CControllerLink::LampSlot(uint64_t now) {
    if (!OpenWatched(m_lampSocket, kPortLamp, m_lampReady)) return false;
    uint8_t datagram[kCommandPacketSize];
    size_t size;
    CLinkSocket::Result r = CLinkSocket::kDropped;
    for (int n = 0; r == CLinkSocket::kDropped && n < kForeignPerStep; ++n)
        r = m_lampSocket.Receive(datagram, sizeof datagram, 0, m_controllerAddress, size);
    if (r == CLinkSocket::kError) m_lampSocket.Close();
    if (r != CLinkSocket::kReceived) return false;
    MergeLampPacket(m_lampPacket, datagram, size);
    LampStatus s = DecodeLampPacket(m_lampPacket);
    m_watchdog.Reload(now);
    if (s.lampWord != m_lastLampWord) {
        m_lastLampWord = s.lampWord;
        DecodeLampBits(s.on, s.blink);
        PostLinkEvent(LINK_EVENT_LAMP_2000, GetLampWord() & 0x2000);
    }
    if (s.status != m_lastStatus) {
        m_lastStatus = s.status;
        PostLinkEvent(LINK_EVENT_STATUS_BYTE, s.status);
    }
    HandleControllerLinkRequest(s.linkRequest);
    if (s.wait != m_lastWait) {
        m_lastWait = s.wait;
        PostLinkEvent(LINK_EVENT_WAIT_SCREEN, s.wait);
    }
    return true;
}

// One receive step: takes the controller's next packet, stores and echoes it. Datagrams of other hosts
// before it are passed over. True when a controller packet was taken (the step counts), false when none
// was there.
bool CControllerLink::CommandReceiveStep() {
    if (!OpenWatched(m_commandSocket, kPortControllerCommand, m_commandReady)) return false;
    uint8_t datagram[kCommandPacketSize];
    size_t size;
    CLinkSocket::Result r = CLinkSocket::kDropped;
    for (int n = 0; r == CLinkSocket::kDropped && n < kForeignPerStep; ++n)
        r = m_commandSocket.Receive(datagram, sizeof datagram, 0, m_controllerAddress, size);
    if (r == CLinkSocket::kError) m_commandSocket.Close();
    if (r != CLinkSocket::kReceived) return false;
    if (!ReceiveControllerPacket(datagram, size)) return true;
    // The receive buffer was cleared before the datagram came: the echo carries nothing older.
    if (!m_echoOutSocket.IsOpen() && !m_echoOutSocket.Open(kPortControllerEcho, m_localAddress)) return true;
    if (!m_echoOutSocket.SendTo(m_toEcho, datagram, sizeof datagram)) m_echoOutSocket.Close();
    return true;
}

// When the key step next has a duty: a key change that woke the thread is due since then.
uint64_t CControllerLink::KeyDue() const { return m_keyWoken ? m_keyWokenAt : m_keyTimer.NextDue(); }

// How long link thread 1 may sleep: until the next key duty (while the slots run), the next receive cycle
// (while a lamp or a controller packet waits for one) or the watchdog's deadline, whichever comes first.
// Rounded up, so that a duty is never looked at early.
DWORD CControllerLink::Thread1WaitMs(uint64_t now, bool slots) const {
    uint64_t until = now + kLongestWaitUs;
    const bool receiveWaiting = m_commandWaiting || (slots && m_lampWaiting);
    if (slots) {
        const uint64_t keyDue = KeyDue();
        until = std::min(until, std::max(keyDue, m_cycles.KeyFrom(receiveWaiting, keyDue)));
    }
    if (receiveWaiting) until = std::min(until, m_cycles.ReceiveFrom());
    if (m_watchdog.Watching()) until = std::min(until, m_watchdog.Deadline());
    return until > now ? static_cast<DWORD>((until - now + 999) / 1000) : 0;
}

DWORD WINAPI CControllerLink::Thread1Entry(void* link) {
    return static_cast<CControllerLink*>(link)->RunThread1();
}

DWORD CControllerLink::RunThread1() {
    // A bitwise & on purpose: both sockets are tried on every round (&& would skip the second while the
    // first fails); one that opened stays open.
    while (m_loop1 &&
           !(OpenWatched(m_lampSocket, kPortLamp, m_lampReady) & m_keySocket.Open(kPortKey, m_localAddress)))
        Sleep(100); // link thread 1: a socket that failed to open is tried again shortly
    while (m_loop1 && !(OpenWatched(m_commandSocket, kPortControllerCommand, m_commandReady) &
                        m_echoOutSocket.Open(kPortControllerEcho, m_localAddress)))
        Sleep(100); // link thread 1, likewise
    m_mailbox.Clear();
    m_keyTimer.Reset(LinkClockUs());
    m_commandWaiting = false;
    m_cycles.Reset();
    m_keyWoken = false;
    // The key wake-up first: when several are ready, a key change goes out before anything else.
    const HANDLE waits[] = {m_thread1Wake, m_commandReady, m_lampReady};
    bool woken = true; // the first pass reads the keys
    while (m_loop1) {
        uint64_t now = LinkClockUs();
        bool slots = SlotsRun();
        bool command = false, lamp = false;
        if (!woken) {
            DWORD r = WaitForMultipleObjects(3, waits, FALSE, Thread1WaitMs(now, slots));
            woken = r == WAIT_OBJECT_0;
            command = r == WAIT_OBJECT_0 + 1;
            lamp = r == WAIT_OBJECT_0 + 2;
            now = LinkClockUs();
            slots = SlotsRun();
        }
        // A socket closed after an error signals nothing: it is opened again here, and read at once
        // for what may have come meanwhile.
        if (!m_commandSocket.IsOpen())
            command = OpenWatched(m_commandSocket, kPortControllerCommand, m_commandReady);
        if (!m_lampSocket.IsOpen() && OpenWatched(m_lampSocket, kPortLamp, m_lampReady)) lamp = true;
        // One lamp datagram and one controller packet per receive cycle; one that comes while no cycle
        // is due waits for the next, also while the slots are skipped (its socket signals only after a
        // receive, which then signals again for the next datagram). After a step that took a controller
        // packet the next cycle looks again: more may have come meanwhile.
        if (command) m_commandWaiting = true;
        if (lamp) m_lampWaiting = true;
        if ((m_commandWaiting || (slots && m_lampWaiting)) && m_cycles.ReceiveDue(now)) {
            bool took = false;
            if (slots && m_lampWaiting) {
                m_lampWaiting = false;
                took = LampSlot(now);
            }
            if (m_commandWaiting) {
                m_commandWaiting = CommandReceiveStep();
                took = took || m_commandWaiting;
            }
            // Counted from the cycle's end: its echo and the next one are 20 ms apart on the wire.
            m_cycles.ReceiveRan(LinkClockUs(), took);
        }
        // The key step waits a cycle after a receive cycle, and for a receive cycle that waits unless it
        // can go before it; a key change that woke it meanwhile is read then.
        if (woken && !m_keyWoken) {
            m_keyWoken = true;
            m_keyWokenAt = now;
        }
        KeysPass(now, slots);
        // A keyboard hook gone is put back, and one whose thread is held counts as none; until then the
        // key steps read the keys at every slot.
        m_pcHook.Keep(now / 1000);
        woken = false;
        if (uint32_t state = m_watchdog.Step(now)) ReportLoss(state);
    }
    return 0;
}

// Waits up to 20 ms for the echo of the packet with this sequence; other datagrams are passed over.
bool CControllerLink::WaitForEcho(uint16_t sequence) {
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
            m_echoInSocket.Receive(datagram, sizeof datagram, static_cast<uint32_t>(kEchoWaitMs - elapsedMs),
                                   m_controllerAddress, size);
        if (r == CLinkSocket::kError) {
            m_echoInSocket.Close();
            return false;
        }
        if (r == CLinkSocket::kReceived && IsEchoOf(datagram, size, sequence)) return true;
    }
}

// Both link threads end; the loss report goes to the screen first (owed, should its queue refuse it).
void CControllerLink::LoseLinkByEchoes() {
    m_watchdog.SetCause(kCauseNoEcho);
    m_watchdog.Stop();
    m_loop1 = false;
    WakeLinkThread1();
    ReportLoss(LinkStateOfCause(m_watchdog.Cause()));
    m_loop2 = false;
}

// While no mailbox slot is free, the dispatcher takes no order: the controller's packets then wait in the
// receive ring and for its resend. Counted in the thread's cycles; after 6000 (about 60 s) the link counts
// as lost (the watchdog step reports it).
bool CControllerLink::MailboxHoldsOrders() {
    auto full = [this] { return m_mailbox.CountBusy() == kMailboxSlots; };
    // The slots of records whose messages went with a destroyed layout window come back first.
    if (m_receiveUsed != 0 && full())
        for (const auto& lost : TakeForDeadWindows<PostedLinkCommand>()) m_mailbox.Free(lost->slot);
    if (m_receiveUsed == 0 || IsDisconnecting() || !full()) {
        m_mailboxFullCycles = 0;
        return false;
    }
    if (++m_mailboxFullCycles == kMailboxFullCycles + 1) {
        m_watchdog.SetMailboxFull();
        WakeLinkThread1();
    }
    return true;
}

// One sending pass: the pending packet again or the next message of the send ring, until it is echoed,
// a new controller packet arrives, the link pauses, or too many sends went unanswered. A packet not
// echoed is sent again once its 20 ms wait has passed. True when a packet was sent.
bool CControllerLink::SendPass(uint8_t (&packet)[kCommandPacketSize], bool& pending, uint16_t& sequence) {
    int resends = 0;
    bool sentAny = false;
    for (int pass = 0; m_loop2; ++pass) {
        // Sockets that fail to open are tried again shortly, not in a busy loop.
        while (m_loop2 && !(m_pendantSocket.Open(kPortPendantCommand, m_localAddress) &
                            m_echoInSocket.Open(kPortPendantEcho, m_localAddress)))
            Sleep(10); // link thread 2
        if (!m_loop2) return sentAny;
        if (pass == 0) {
            m_newPacket = false;
        } else if (m_newPacket) {
            pending = false;
            return sentAny;
        }
        if (m_paused) return sentAny;
        if (!pending) {
            if (!TakePendantPacket(packet, sequence)) return sentAny;
            pending = true;
        }
        bool sent = m_pendantSocket.SendTo(m_toCommand, packet, sizeof packet);
        sentAny = true;
        if (!sent) {
            // Nothing left: the send is tried again after the wait an echo would have had.
            m_pendantSocket.Close();
            PaceUntil(LinkClockUs() + kEchoWaitMs * 1000, m_loop2);
        }
        if (sent && WaitForEcho(sequence)) {
            pending = false;
            return sentAny;
        }
        if (m_watchdog.Armed() || m_startupEchoCheck) {
            if (++resends >= kResendLimit) {
                pending = false;
                LoseLinkByEchoes();
                return sentAny;
            }
        }
    }
    return sentAny;
}

DWORD WINAPI CControllerLink::Thread2Entry(void* link) {
    return static_cast<CControllerLink*>(link)->RunThread2();
}

DWORD CControllerLink::RunThread2() {
    uint8_t packet[kCommandPacketSize] = {};
    bool pending = false;
    uint16_t sequence = 0;
    while (m_loop2) {
        // A cycle: the controller's next message goes to its receiver (while the send ring has room for
        // its answer), then the pendant's next message is sent, then the cycle's 10 ms pass. With nothing
        // done the thread sleeps until a message comes: the cycles only run while there is work.
        // An order held for a full mailbox keeps the cycles running: a slot may come free at any time.
        bool busy = MailboxHoldsOrders() || DispatchOneMessage();
        if (SendPass(packet, pending, sequence)) busy = true;
        if (busy)
            PaceUntil(LinkClockUs() + kCycleUs, m_loop2);
        else
            WaitForCommandWork(kIdleWaitMs);
    }
    return 0;
}

int CControllerLink::Start(HWND layoutWindow, uint8_t pendantKind, HWND launcherWindow) {
    if (m_thread1 || m_thread2) return 1;
    ResetKeyState();
    m_launcherWindow = launcherWindow;

    m_watchdog.Reset();
    m_lossReported = false;
    m_lampChanges.Reset();
    m_mailboxFullCycles = 0;
    m_lampWaiting = false;
    std::memset(m_lampPacket, 0, sizeof m_lampPacket);
    m_lastLampWord = 0;
    m_lastStatus = 0;
    m_lastWait = 0;
    m_reconnectCount = 0;
    m_lamps.Reset();
    m_bell.Reset();
    m_bellStop = false;

    BuildKeyMasks();

    WSADATA data;
    if (WSAStartup(0x202, &data) != 0) return 0;
    m_winsock = true;
    m_thread1Wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_lampReady = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_commandReady = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_requestSent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_thread1Wake || !m_lampReady || !m_commandReady || !m_requestSent) {
        CloseThread1Events();
        WSACleanup();
        m_winsock = false;
        return 0;
    }
    ResetCommandChannel(pendantKind);

    in_addr address;
    m_controllerAddress = inet_pton(AF_INET, ControllerText(), &address) == 1 ? address.s_addr : INADDR_NONE;
    m_localAddress = inet_pton(AF_INET, PendantText(), &address) == 1 ? address.s_addr : INADDR_ANY;
    m_toKey = Destination(kPortKey);
    m_toCommand = Destination(kPortPendantCommand);
    m_toEcho = Destination(kPortControllerEcho);

    HWND target = layoutWindow;
    m_target = target;
    m_uiWindow.Create(this);
    m_lampWindow = &m_uiWindow;
    CWnd* main = AfxGetMainWnd();
    SetPendantMainWindow(main ? main->GetSafeHwnd()
                              : (layoutWindow ? GetAncestor(layoutWindow, GA_ROOT) : nullptr));
    // Without the hook, the keys are read at the key slots.
    m_pcLatch.Clear();
    m_pcHook.Start(m_pcLatch, m_mainRoot, m_thread1Wake);

    StartPostDriver();
    m_loop1 = true;
    m_loop2 = true;
    m_thread1 = StartThread(Thread1Entry, this, THREAD_PRIORITY_TIME_CRITICAL);
    m_thread2 = StartThread(Thread2Entry, this, THREAD_PRIORITY_ABOVE_NORMAL);

    LinkStartRequestChannel(target, m_retryMode == 0 ? 1 : 0, m_controller, m_pendant);
    LinkPrepareFileTransfer(ControllerText(), m_pendant);
    m_fileThread = CreateThread(nullptr, 0, LinkFileTransferThread, nullptr, 0, nullptr);
    if (m_fileThread) SetThreadPriority(m_fileThread, THREAD_PRIORITY_ABOVE_NORMAL);

    // For other programs while the link runs; the pendant neither sets nor waits on them.
    m_events[0] = CreateEventW(nullptr, FALSE, FALSE, L"BackLightChangeEvent");
    m_events[1] = CreateEventW(nullptr, FALSE, FALSE, L"NewPendant/UserActivity_Active");
    return 1;
}

int CControllerLink::Stop() {
    m_loop1 = false;
    m_loop2 = false;
    // All three are told first, so that they end side by side.
    WakeLinkThread1();
    WakeCommandThread();
    LinkStopFileTransferThread();
    EndThread(m_thread1, [this] { WakeLinkThread1(); });
    EndThread(m_thread2, [this] { WakeCommandThread(); });
    EndThread(m_fileThread, LinkStopFileTransferThread);
    // Before the windows go: the driver posts nothing to a window being destroyed.
    StopPostDriver();
    m_pcHook.Stop();
    // A wait for the next key packet ends now: none will come. Taking the lock first, a waiter either
    // saw the cleared loop flag or is asleep when woken.
    AcquireSRWLockExclusive(&m_keySentLock);
    ReleaseSRWLockExclusive(&m_keySentLock);
    WakeAllConditionVariable(&m_keySent);
    // The dispatcher has ended: no pattern is handed to the bell any more.
    EndBell();
    for (CLinkSocket* s :
         {&m_lampSocket, &m_keySocket, &m_commandSocket, &m_echoOutSocket, &m_pendantSocket, &m_echoInSocket})
        s->Close();
    LinkStopRequestChannel();
    CloseThread1Events();
    if (m_winsock) WSACleanup();
    m_winsock = false;
    for (HANDLE& e : m_events) {
        if (e) CloseHandle(e);
        e = nullptr;
    }
    m_lampWindow = nullptr;
    m_uiWindow.Destroy();
    m_target = nullptr;
    // What the user-interface thread handed since is given up: no window is left to take it.
    m_owedPosts.GiveUpAll();
    EndKeyState();
    return 1;
}

void CControllerLink::SetControllerAddress(const char address[16]) { Store(m_controller, address); }
void CControllerLink::SetPendantAddress(const char address[16]) { Store(m_pendant, address); }
void CControllerLink::GetControllerAddress(wchar_t out[16]) const { WidenLinkAddress(ControllerText(), out); }
void CControllerLink::GetPendantAddress(wchar_t out[16]) const { WidenLinkAddress(PendantText(), out); }
void CControllerLink::GetPendantAddressText(char out[16]) const { std::memcpy(out, m_pendant, 16); }

void CControllerLink::SetLinkRequest(uint8_t request) {
    if (m_requestSent) ResetEvent(m_requestSent);
    m_linkRequest = request;
    m_questionAsked = false;
    WakeLinkThread1();
}

bool CControllerLink::WaitForNextKeyPacket(uint32_t timeoutMs) {
    if (!m_loop1) return false;
    const uint32_t after = m_keyReads.load();
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    WakeLinkThread1();
    AcquireSRWLockExclusive(&m_keySentLock);
    // A packet read before the call may be on its way: only one read after it counts.
    auto sent = [&] { return static_cast<int32_t>(m_keySentRead - after) > 0; };
    while (!sent() && m_loop1) {
        ULONGLONG now = GetTickCount64();
        if (now >= end ||
            !SleepConditionVariableSRW(&m_keySent, &m_keySentLock, static_cast<DWORD>(end - now), 0))
            break;
    }
    const bool result = sent();
    ReleaseSRWLockExclusive(&m_keySentLock);
    return result;
}

bool CControllerLink::WaitForLinkRequestSent(uint32_t timeoutMs) {
    if (!m_loop1 || !m_requestSent) return false;
    return WaitForSingleObject(m_requestSent, timeoutMs) == WAIT_OBJECT_0;
}

void CControllerLink::SetDisconnecting(int value, int causeFlag) {
    m_disconnecting = value;
    if (causeFlag) m_watchdog.SetCause(kCauseRequest);
}

void CControllerLink::SetLinkPaused(uint8_t paused) {
    m_paused = paused;
    WakeLinkThread1();
    WakeCommandThread();
}

void CControllerLink::WakeLinkThread1() {
    if (HANDLE wake = m_thread1Wake) SetEvent(wake);
}
