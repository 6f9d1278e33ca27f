// The controller link's command channels: the controller's packets stored into the receive ring and
// echoed, the dispatcher taking their messages from it as they come, the pendant's messages queued in the
// send ring and sent one per packet, and the hand-over of screen records through the mailbox.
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

void CControllerLink::CLinkSink::PostEvent(uint32_t event, intptr_t value) {
    if (!m_link.m_eventGate.Offer(event, value)) return;
    if (!m_link.PostLinkEvent(event, value)) m_link.m_eventGate.Take(event, value);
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

// One try of PostLinkCommand that found no room (the mailbox full, or the layout window's queue): counted,
// and after more than 6000 (about 60 s) the link counts as lost (the watchdog step reports it); then the
// next try 10 ms later. False once the link stops.
bool CControllerLink::WaitToTryAgain(uint32_t& tries) {
    if (++tries == 6001) {
        m_watchdog.SetMailboxFull();
        WakeLinkThread1();
    }
    if (!LinkThreadsRunning()) return false;
    Sleep(10); // link thread 2 waits for the layout window to take a record or a message
    return true;
}

// Posts WM_LINK_COMMAND with the token of the slot: the message carries the token, not the slot, so that
// one another program posts names no record and each record is handled once, by the message posted for it.
// Never without a window: the post would go to this thread's queue, where no window takes it.
bool CControllerLink::PostSlot(HWND target, uint16_t code, int slot) {
    if (!target) return false;
    return PostedItems<PostedLinkCommand>::Post(std::make_unique<PostedLinkCommand>(PostedLinkCommand{slot}),
                                                reinterpret_cast<uintptr_t>(target), [&](uintptr_t token) {
                                                    return PostMessageW(target, WM_LINK_COMMAND, code,
                                                                        static_cast<LPARAM>(token)) != 0;
                                                });
}

void CControllerLink::PostLinkCommand(const uint8_t* record) {
    if (IsDisconnecting()) return;
    // A record whose message went with a layout window that was destroyed before it took it gives its slot
    // back: nobody else will.
    for (const auto& lost : TakeForDeadWindows<PostedLinkCommand>()) m_mailbox.Free(lost->slot);
    int slot;
    uint32_t tries = 0;
    while ((slot = m_mailbox.Store(record)) < 0)
        if (!WaitToTryAgain(tries)) return;
    const uint16_t code = ReadU16(record + 2);
    // The controller's order was echoed already: a post the window's queue refuses (on Windows a queue
    // takes 10,000 posted messages, and other programs' posts count) is tried again, the slot kept, under
    // the same count as a full mailbox. Only a window that is gone takes nothing more.
    for (;;) {
        HWND target = m_target;
        if (PostSlot(target, code, slot)) break;
        if (!target || !IsWindow(target) || !WaitToTryAgain(tries)) {
            m_mailbox.Free(slot);
            return;
        }
    }
    // Paired with the layout window's "handled" line: a test waits until every posted command was handled.
    TracePosted(code, slot);
}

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
