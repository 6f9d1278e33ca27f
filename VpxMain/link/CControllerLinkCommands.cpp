// The controller link's command channels: the controller's packets stored into the receive ring and
// echoed, the dispatcher taking their messages from it as they come, the pendant's messages queued in the
// send ring and sent one per packet (the hand-over of screen records: CControllerLinkPosts.cpp).
#include "VpxMain/link/CControllerLink.h"

#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/link/LinkHooks.h"
#include "VpxMain/link/portable/LinkMessage.h"
#include "shared/PostedMessage.h"

#include <cstring>
#include <memory>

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

} // namespace

// An order's event waits in the queue once per kind (CLinkEventGate); one the queue refuses is owed, and one
// given up (no window) opens the gate again (CScreenPoster::GiveUp).
void CControllerLink::CLinkSink::PostEvent(uint32_t event, intptr_t value) {
    if (m_link.m_eventGate.Offer(event, value)) m_link.PostLinkEvent(event, value);
}

// Both change what link thread 1 is to do next: it is woken to do it now.
void CControllerLink::CLinkSink::SetKeySending(bool on) {
    m_link.m_keySending = on;
    m_link.WakeLinkThread1();
}

void CControllerLink::CLinkSink::StartWatchdog(uint16_t milliseconds) {
    m_link.m_watchdog.Start(milliseconds, LinkClockUs());
    m_link.WakeLinkThread1();
}

void CControllerLink::CLinkSink::SetRequestLinkDown(int flag) { LinkSetRequestLinkDown(flag); }

uint64_t CControllerLink::CLinkSink::MediaFreeBytes(uint8_t code) {
    const wchar_t* folder = code == MEDIA_CF_FREE_CMD ? L"\\Storage Card" : L"\\USB Memory";
    ULARGE_INTEGER available = {};
    if (!GetDiskFreeSpaceExW(folder, &available, nullptr, nullptr)) return 0;
    return available.QuadPart;
}

// Appends a message to the send ring by the rule of its writer (LinkSendRing), then wakes link thread 2.
void CControllerLink::QueueSendMessage(const uint8_t* message, bool answer) {
    // A message that would not fit one pendant packet cannot be sent.
    if (kLinkHeaderSize + ReadU16(message) > kMaxPendantMessage) return;
    bool queued;
    size_t used;
    {
        CRingLock lock(m_sendLock, CRingLock::kWait);
        // A message that finds no room is dropped; the messages queued before it stay.
        queued = answer ? m_sendRing.PutAnswer(message) : m_sendRing.PutMessage(message);
        used = m_sendRing.ring.Used();
        m_sendUsed = used;
    }
    if (!queued && PendantTraceOn()) TraceUnsent(message[2], ReadU16(message), used);
    // Link thread 2 is woken only once the message is there to be seen: woken earlier, it would find
    // nothing and sleep through its idle wait with the message in the ring. Also when nothing was
    // queued: the thread may have found the ring held by this writer and be waiting for it.
    m_work.Signal();
}

void CControllerLink::ResetCommandChannel(uint8_t pendantKind) {
    m_receiveRing.Clear();
    m_sendRing.ring.Clear();
    m_receiveUsed = 0;
    m_sendUsed = 0;
    m_haveStored = false;
    m_lastStoredSequence = 0;
    m_storedMark = 0;
    m_newPacket = false;
    m_sendSequence = 0;
    m_messageCounter = 0;
    m_keySending = false;
    m_dispatcher.Reset(pendantKind);
    m_eventGate.Reset();
}

void CControllerLink::QueueLinkMessage(const uint8_t* message) { QueueSendMessage(message, false); }

void CControllerLink::QueueLinkCode(uint8_t code) {
    const uint8_t message[4] = {2, 0, code, 0};
    QueueLinkMessage(message);
}

void CControllerLink::QueueReconnectAnswer() { QueueLinkCode(RECONNECT_DLG_CMD); }

bool CControllerLink::ReceiveControllerPacket(const uint8_t* datagram, size_t size) {
    ControllerPacketHeader header;
    // A packet whose lengths do not add up is neither stored nor echoed: the controller sends it again.
    if (!ParseControllerPacket(datagram, size, header)) return false;
    uint8_t pendingMark = header.mark;
    m_watchdog.Reload(LinkClockUs());
    m_watchdog.NoteSequence(header.sequence);
    {
        CRingLock lock(m_receiveLock, CRingLock::kTry);
        if (!lock.Held()) return false;
        if (header.payload > m_receiveRing.freeCount) return false;
        if (m_haveStored && header.sequence == m_lastStoredSequence) return true;
        m_haveStored = true;
        m_lastStoredSequence = header.sequence;
        m_receiveRing.Put(datagram + kCommandHeaderSize, header.payload);
        m_receiveUsed = m_receiveRing.Used();
        m_storedMark = pendingMark;
        m_newPacket = true;
    }
    // Woken once the lock is free: woken inside it, link thread 2 would at once wait for the lock.
    m_work.Signal();
    return true;
}

bool CControllerLink::DispatchOneMessage() {
    uint8_t message[LinkRing::kSize];
    size_t taken;
    if (m_receiveUsed == 0) return false;
    // The next message waits while the send ring is half full (LinkSendRing): the receive ring then
    // fills, and the controller's packets are neither stored nor echoed until answers have gone out.
    if (!LinkSendRing::MayTakeOrder(m_sendUsed)) return false;
    {
        CRingLock lock(m_receiveLock, CRingLock::kWait);
        if (m_receiveRing.Empty()) return false;
        taken = m_receiveRing.TakeMessage(message, sizeof message);
        m_receiveUsed = m_receiveRing.Used();
    }
    m_dispatcher.Dispatch(message, taken);
    return true;
}

bool CControllerLink::TakePendantPacket(uint8_t packet[kCommandPacketSize], uint16_t& sequence) {
    if (m_sendUsed == 0) return false;
    CRingLock lock(m_sendLock, CRingLock::kTry);
    if (!lock.Held() || m_sendRing.ring.Empty()) return false;
    uint8_t message[LinkRing::kSize] = {};
    size_t taken = m_sendRing.ring.TakeMessage(message, sizeof message);
    m_sendUsed = m_sendRing.ring.Used();
    if (taken < kLinkHeaderSize) return false;
    sequence = m_sendSequence++;
    ++m_messageCounter;
    BuildPendantPacket(sequence, m_messageCounter, m_storedMark, message, packet);
    return true;
}
