#include "VpxMain/link/CommandChannel.h"

#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/link/Buzzer.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/link/LinkHooks.h"
#include "VpxMain/link/portable/CLinkDispatcher.h"
#include "VpxMain/link/portable/CLinkEventGate.h"
#include "VpxMain/link/portable/LinkMailbox.h"
#include "VpxMain/link/portable/LinkMessage.h"
#include "VpxMain/link/portable/LinkRing.h"
#include "VpxMain/link/portable/LinkSendRing.h"

#include <atomic>
#include <cstring>

namespace {

// Holds a ring's lock for the scope of a copy: waiting for it, or only trying it.
class CRingLock {
public:
    enum Mode { kWait, kTry };
    CRingLock(SRWLOCK& lock, Mode mode) : m_lock(lock) {
        if (mode == kWait)
            AcquireSRWLockExclusive(&lock);
        else
            m_held = TryAcquireSRWLockExclusive(&lock) != 0;
    }
    ~CRingLock() {
        if (m_held) ReleaseSRWLockExclusive(&m_lock);
    }
    CRingLock(const CRingLock&) = delete;
    CRingLock& operator=(const CRingLock&) = delete;
    bool Held() const { return m_held; }

private:
    SRWLOCK& m_lock;
    bool m_held = true;
};

// Link thread 2's wake-up, with the behaviour of an auto-reset event: a signal given while the thread is
// busy ends its next wait at once. A slim lock and a condition variable, not an event: under Wine every
// call on an event is a round trip through the Wine server, which under machine load added milliseconds
// between a controller packet's arrival and link thread 2 taking it; these wait and wake within the
// process, as on Windows.
class CLinkWakeup {
public:
    void Signal() {
        AcquireSRWLockExclusive(&m_lock);
        m_signalled = true;
        ReleaseSRWLockExclusive(&m_lock);
        WakeConditionVariable(&m_ready);
    }
    void Wait(DWORD timeoutMs) {
        AcquireSRWLockExclusive(&m_lock);
        if (!m_signalled) SleepConditionVariableSRW(&m_ready, &m_lock, timeoutMs, 0);
        m_signalled = false;
        ReleaseSRWLockExclusive(&m_lock);
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_ready = CONDITION_VARIABLE_INIT;
    bool m_signalled = false;
};

void QueueLinkAnswer(const uint8_t* message);

class CLinkSink : public ILinkDispatchSink {
public:
    void QueueAnswer(const uint8_t* message) override { QueueLinkAnswer(message); }
    void ForwardRecord(const uint8_t* record) override { PostLinkCommand(record); }
    void PostEvent(uint32_t event, intptr_t value) override;
    void SetKeySending(bool on) override;
    void StartWatchdog(uint16_t milliseconds) override;
    void StopWatchdog() override { LinkWatchdog().Stop(); }
    void SetReconnectCount(int32_t count) override { ::SetReconnectCount(count); }
    void SetRequestLinkDown(int flag) override { LinkSetRequestLinkDown(flag); }
    void SetLanguageCode(uint8_t code) override;
    void PlayBellPattern(uint8_t pattern) override { ::PlayBellPattern(pattern); }
    uint64_t MediaFreeBytes(uint8_t code) override;
};

// The receive ring: written by link thread 1, which only tries its lock; read by link thread 2, which
// waits for it. The send ring: written by any thread, which waits; read by link thread 2, which tries;
// with room kept for the dispatcher's answers (LinkSendRing).
// Slim locks of the process, held for a copy only. Not kernel mutexes: under Wine each take and each
// release of one is a round trip through the Wine server, which under machine load stretches the time a
// ring is held, and a packet that link thread 1 finds its ring held for is left to the controller's
// resend (50 ms later). Being the process's own, no other program can take one to freeze the link.
SRWLOCK g_receiveLock = SRWLOCK_INIT;
SRWLOCK g_sendLock = SRWLOCK_INIT;
LinkRing g_receiveRing;
LinkSendRing g_sendRing;
// The bytes each ring holds, kept under its lock and read without it: link thread 2 takes a lock only
// when its ring has something, so that an idle link makes no kernel calls for them (under Wine each one
// is a round trip to the server).
std::atomic<size_t> g_receiveUsed{0};
std::atomic<size_t> g_sendUsed{0};
// Signalled when either ring gets a message, so that an idle link thread 2 sleeps until there is work
// instead of waking every 10 ms.
CLinkWakeup g_work;

// Link thread 1 only.
bool g_haveStored = false;
uint16_t g_lastStoredSequence = 0;
std::atomic<uint8_t> g_storedMark{0};
std::atomic<bool> g_newPacket{false};

// Link thread 2 only (under the send mutex).
uint16_t g_sendSequence = 0;
uint8_t g_messageCounter = 0;

std::atomic<bool> g_keySending{false};
std::atomic<uint8_t> g_languageCode{0};

CLinkSink g_sink;
CLinkDispatcher g_dispatcher(g_sink);
CLinkEventGate g_eventGate;

void CLinkSink::PostEvent(uint32_t event, intptr_t value) {
    if (!g_eventGate.Admit(event, value)) return;
    if (!PostLinkEvent(event, value)) g_eventGate.Taken(event, value);
}

// Both change what link thread 1 is to do next: it is woken to do it now.
void CLinkSink::SetKeySending(bool on) {
    g_keySending = on;
    WakeLinkThread1();
}

void CLinkSink::StartWatchdog(uint16_t milliseconds) {
    LinkWatchdog().Start(milliseconds, LinkClockUs());
    WakeLinkThread1();
}
void CLinkSink::SetLanguageCode(uint8_t code) { g_languageCode = code; }

uint64_t CLinkSink::MediaFreeBytes(uint8_t code) {
    const wchar_t* folder = code == MEDIA_CF_FREE_CMD ? L"\\Storage Card" : L"\\USB Memory";
    ULARGE_INTEGER available = {};
    if (!GetDiskFreeSpaceExW(folder, &available, nullptr, nullptr)) return 0;
    return available.QuadPart;
}

// Appends a message to the send ring by the rule of its writer (LinkSendRing), then wakes link thread 2.
void QueueSendMessage(const uint8_t* message, bool answer) {
    // A message that would not fit one pendant packet cannot be sent.
    if (kLinkHeaderSize + ReadU16(message) > kMaxPendantMessage) return;
    bool queued;
    size_t used;
    {
        CRingLock lock(g_sendLock, CRingLock::kWait);
        // A message that finds no room is dropped; the messages queued before it stay.
        queued = answer ? g_sendRing.PutAnswer(message) : g_sendRing.PutMessage(message);
        used = g_sendRing.ring.Used();
        g_sendUsed = used;
    }
    if (!queued && PendantTraceOn()) TraceUnsent(message[2], ReadU16(message), used);
    // Link thread 2 is woken only once the message is there to be seen: woken earlier, it would find
    // nothing and sleep through its idle wait with the message in the ring. Also when nothing was
    // queued: the thread may have found the ring held by this writer and be waiting for it.
    g_work.Signal();
}

// The dispatcher's answers (link thread 2), into the room the send ring keeps for them.
void QueueLinkAnswer(const uint8_t* message) { QueueSendMessage(message, true); }

} // namespace

void ResetCommandChannel(uint8_t pendantKind) {
    g_receiveRing.Clear();
    g_sendRing.ring.Clear();
    g_receiveUsed = 0;
    g_sendUsed = 0;
    g_haveStored = false;
    g_lastStoredSequence = 0;
    g_storedMark = 0;
    g_newPacket = false;
    g_sendSequence = 0;
    g_messageCounter = 0;
    g_keySending = false;
    g_dispatcher.Reset(pendantKind);
    g_eventGate.Reset();
}

void QueueLinkMessage(const uint8_t* message) { QueueSendMessage(message, false); }

void QueueLinkCode(uint8_t code) {
    const uint8_t message[4] = {2, 0, code, 0};
    QueueLinkMessage(message);
}

void QueueReconnectAnswer() { QueueLinkCode(RECONNECT_DLG_CMD); }

void PostLinkCommand(const uint8_t* record) {
    if (IsDisconnecting()) return;
    int slot;
    uint32_t tries = 0;
    while ((slot = StoreLinkMailbox(record)) < 0) {
        if (++tries == 6001) {
            LinkWatchdog().SetMailboxFull();
            WakeLinkThread1();
        }
        if (!LinkThreadsRunning()) return;
        Sleep(10); // link thread 2 waits for the layout window to free a mailbox slot
    }
    HWND target = LinkTargetWindow();
    uint16_t code = ReadU16(record + 2);
    if (!target || !PostMessageW(target, WM_LINK_COMMAND, code, slot)) {
        FreeLinkMailbox(slot);
        return;
    }
    // Paired with the layout window's "handled" line: a test waits until every posted command was handled.
    TracePosted(code, slot);
}

void LinkEventTaken(uint32_t event, intptr_t value) { g_eventGate.Taken(event, value); }

void GetNkbinVersion(char out[9]) { std::memcpy(out, "********", 9); }

bool ReceiveControllerPacket(const uint8_t* datagram, size_t size) {
    ControllerPacketHeader header;
    // A packet whose lengths do not add up is neither stored nor echoed: the controller sends it again.
    if (!ParseControllerPacket(datagram, size, header)) return false;
    uint8_t pendingMark = header.mark;
    LinkWatchdog().Reload(LinkClockUs());
    LinkWatchdog().NoteSequence(header.sequence);
    {
        CRingLock lock(g_receiveLock, CRingLock::kTry);
        if (!lock.Held()) return false;
        if (header.payload > g_receiveRing.freeCount) return false;
        if (g_haveStored && header.sequence == g_lastStoredSequence) return true;
        g_haveStored = true;
        g_lastStoredSequence = header.sequence;
        g_receiveRing.Put(datagram + kCommandHeaderSize, header.payload);
        g_receiveUsed = g_receiveRing.Used();
        g_storedMark = pendingMark;
        g_newPacket = true;
    }
    // Woken once the lock is free: woken inside it, link thread 2 would at once wait for the lock.
    g_work.Signal();
    return true;
}

bool DispatchOneMessage() {
    uint8_t message[LinkRing::kSize];
    size_t taken;
    if (g_receiveUsed == 0) return false;
    // The next message waits while the send ring is half full (LinkSendRing): the receive ring then
    // fills, and the controller's packets are neither stored nor echoed until answers have gone out.
    if (!LinkSendRing::MayTakeOrder(g_sendUsed)) return false;
    {
        CRingLock lock(g_receiveLock, CRingLock::kWait);
        if (g_receiveRing.Empty()) return false;
        taken = g_receiveRing.TakeMessage(message, sizeof message);
        g_receiveUsed = g_receiveRing.Used();
    }
    g_dispatcher.Dispatch(message, taken);
    return true;
}

bool TakePendantPacket(uint8_t packet[kCommandPacketSize], uint16_t& sequence) {
    if (g_sendUsed == 0) return false;
    CRingLock lock(g_sendLock, CRingLock::kTry);
    if (!lock.Held() || g_sendRing.ring.Empty()) return false;
    uint8_t message[LinkRing::kSize] = {};
    size_t taken = g_sendRing.ring.TakeMessage(message, sizeof message);
    g_sendUsed = g_sendRing.ring.Used();
    if (taken < kLinkHeaderSize) return false;
    sequence = g_sendSequence++;
    ++g_messageCounter;
    BuildPendantPacket(sequence, g_messageCounter, g_storedMark, message, packet);
    return true;
}

bool CommandWorkPending() { return g_receiveUsed != 0 || g_sendUsed != 0; }

void WaitForCommandWork(uint32_t timeoutMs) { g_work.Wait(timeoutMs); }

void WakeCommandThread() { g_work.Signal(); }

bool NewPacketArrived() { return g_newPacket; }
void ClearNewPacketFlag() { g_newPacket = false; }
bool KeySendingOn() { return g_keySending; }
uint8_t LinkLanguageCode() { return g_languageCode; }
