#include "VpxMain/link/portable/CLinkWatchdog.h"

namespace {
constexpr auto kRelaxed = std::memory_order_relaxed;
}

uint32_t LinkStateOfCause(int cause) {
    switch (cause) {
    case kCauseRequest:
        return 0x1002;
    case kCauseWatchdog:
        return 0x1005;
    case kCauseMailbox:
        return 0x1006;
    case kCauseRepeats:
        return 0x1007;
    case kCauseNoEcho:
        return 0x1008;
    default:
        return kLinkStateLost;
    }
}

void CLinkWatchdog::Reset() {
    m_reload.store(kWatchdogInitialReload, kRelaxed);
    m_deadline.store(0, kRelaxed);
    m_armed.store(false, kRelaxed);
    m_lossCheck.store(true, kRelaxed);
    m_repeatCheck.store(true, kRelaxed);
    m_repeats.store(0, kRelaxed);
    m_lastSequence.store(-1, kRelaxed);
    m_mailboxFull.store(0, kRelaxed);
    m_cause.store(kCauseNone, kRelaxed);
}

void CLinkWatchdog::Start(uint16_t milliseconds, uint64_t now) {
    m_reload.store(milliseconds / 10u + 1u, kRelaxed);
    Reload(now);
    m_armed.store(true, kRelaxed);
}

void CLinkWatchdog::NoteSequence(uint16_t sequence) {
    int32_t last = m_lastSequence.exchange(sequence, kRelaxed);
    if (!m_repeatCheck.load(kRelaxed)) return;
    if (last == sequence)
        m_repeats.fetch_add(1, kRelaxed);
    else
        m_repeats.store(0, kRelaxed);
}

int CLinkWatchdog::SetCause(int cause) {
    int expected = kCauseNone;
    m_cause.compare_exchange_strong(expected, cause, kRelaxed);
    return m_cause.load(kRelaxed);
}

uint32_t CLinkWatchdog::Step(uint64_t now) {
    bool armed = m_armed.load(kRelaxed);
    if (!m_lossCheck.load(kRelaxed)) return 0;
    bool mailbox = m_mailboxFull.load(kRelaxed) == 1;
    bool repeats = m_repeatCheck.load(kRelaxed) && m_repeats.load(kRelaxed) > kRepeatLimit;
    bool ranOut = armed && now >= m_deadline.load(kRelaxed);
    if (!mailbox && !repeats && !ranOut) return 0;
    SetCause(mailbox ? kCauseMailbox : repeats ? kCauseRepeats : kCauseWatchdog);
    m_mailboxFull.store(2, kRelaxed);
    m_lossCheck.store(false, kRelaxed);
    m_armed.store(false, kRelaxed);
    m_repeatCheck.store(false, kRelaxed);
    return LinkStateOfCause(Cause());
}
